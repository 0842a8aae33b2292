// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The display set-up, the clearing of the main screen before a redraw, and
// the two places of the main screen that come and go between redraws: the
// prompt line and the min-Q mark.
#include "ui/Look.h"

#include <string_view>

namespace vorb {

class ScreenDevice;

// The screen mode, the viewport and the world window.
void setUpDisplay(ScreenDevice& device);
// Clears the viewport and the screen and sets the main screen's palette.
void clearMainScreen(ScreenDevice& device);

// Puts the cursor at the start of the prompt line in the prompt colour.
void placePrompt(ScreenDevice& device);
// A line of text in the prompt line's place and colour, cut where it would
// reach the last column; returns the columns it takes.
int showPromptMessage(ScreenDevice& device, std::string_view text);
// Blanks the prompt line, where prompts and messages stand; `width` columns
// when a message took more than the line's own.
void blankPromptLine(ScreenDevice& device, int width = look::kPromptLineWidth);

void showMinQMark(ScreenDevice& device);
void eraseMinQMark(ScreenDevice& device);

} // namespace vorb
