#pragma once
// The two circuit drawings of the main screen.
#include <cstdint>

namespace vorb {

class ScreenDevice;

// Draws both networks; the symbols read the scale when they start and the
// colour when their macros run.
void drawSchematics(ScreenDevice& device, std::int16_t& gridScale, std::int16_t& schematicColour);

} // namespace vorb
