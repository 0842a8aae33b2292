#include "ui/Schematics.h"

#include "device/ScreenDevice.h"

namespace vorb {

// Filled in with the symbol routines.
void drawSchematics(ScreenDevice&, std::int16_t&, std::int16_t&) {}

} // namespace vorb
