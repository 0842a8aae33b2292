// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The frame around the main screen, the key markers of F2 and the clean
// screen of F9. The main screen runs with the text window at rows 1 to 28, so
// that the frame rows 29 and 30 never scroll; the frame opens the window to
// row 30 for its rules and closes it again, as the information pages do.

namespace vorb {

class ScreenDevice;

// Menu line on row 30, rules on rows 1 and 29, the title on rows 1 and 2.
// Leaves the text window at rows 1 to 28 and the text colour 7.
void drawMenuFrame(ScreenDevice& device);
// The marks of the input keys beside their fields, until the next redraw.
void showKeyMarkers(ScreenDevice& device);
// Hides the menu line and the frame rows, the rest of the main screen moved
// up one row, and returns at the next key press, which stays queued for the
// key loop. Turns palette entry 0 black for it; the next redraw restores it.
void cleanScreen(ScreenDevice& device);

} // namespace vorb
