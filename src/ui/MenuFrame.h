#pragma once
// The frame around the main screen and the screens beside it. The main
// screen runs with the text window at rows 1 to 28, so that the frame rows 29
// and 30 never scroll; these are the only routines that change the window.
#include "ui/InfoPages.h"

namespace vorb {

class ScreenDevice;

// Menu line on row 30, rules on rows 1 and 29, the title on rows 1 and 2.
// Leaves the text window at rows 1 to 28 and the text colour 7.
void drawMenuFrame(ScreenDevice& device);
// The marks of the input keys beside their fields, until the next redraw.
void showKeyMarkers(ScreenDevice& device);
// Hides the menu line and the frame rows, the rest of the main screen moved
// up one row, and returns at the next key press, which stays queued for the
// key loop. Expects palette entry 0 to be black already.
void cleanScreen(ScreenDevice& device);

} // namespace vorb
