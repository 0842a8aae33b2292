#include "ui/MainScreen.h"

#include "device/ScreenDevice.h"

namespace vorb {

// Filled in with the main screen's layout.
void printStaticLabels(ScreenDevice& device) {
    device.setTextColour(3);
}
void printCaptions(ScreenDevice&) {}
void printInputFields(ScreenDevice& device, const Inputs&) {
    device.setTextColour(7);
}
void showFo(ScreenDevice&, const Inputs&) {}
void showR1(ScreenDevice&, const Inputs&) {}
void showR2(ScreenDevice&, const Inputs&) {}
void showQ1Tuned(ScreenDevice&, const Inputs&) {}
void showDesign(ScreenDevice&, const Inputs&, const SectionDesign&) {}
void showResponse(ScreenDevice&, Network, const ResponseTable&) {}

} // namespace vorb
