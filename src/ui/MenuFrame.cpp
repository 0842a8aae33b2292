#include "ui/MenuFrame.h"

#include "device/ScreenDevice.h"

namespace vorb {

// Filled in with the frame, the markers and the pages; until then they keep
// the text window and colour the main screen relies on.
void drawMenuFrame(ScreenDevice& device) {
    device.setTextWindow(1, 28);
    device.setTextColour(7);
}
void showKeyMarkers(ScreenDevice& device) {
    device.setTextColour(7);
}
void showInformationPages(ScreenDevice& device) {
    device.clearScreen(ClearMode::automatic);
    device.setTextWindow(1, 28);
}
void cleanScreen(ScreenDevice& device) {
    device.setTextColour(7);
    device.waitForKey();
}

} // namespace vorb
