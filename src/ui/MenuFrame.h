#pragma once
// The frame around the main screen and the screens beside it.

namespace vorb {

class ScreenDevice;

void drawMenuFrame(ScreenDevice& device);
void showKeyMarkers(ScreenDevice& device);
// Returns when the user leaves the pages.
void showInformationPages(ScreenDevice& device);
// Returns at the next key press, which stays queued for the key loop.
void cleanScreen(ScreenDevice& device);

} // namespace vorb
