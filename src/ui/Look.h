// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The look of the main screen, named once: its colour roles, the palette and
// viewport the display is set up with, the text window rows, and the places
// of the prompt line and the min-Q mark.
#include <cstdint>
#include <string_view>

namespace vorb::look {

// Colour roles.
inline constexpr int kValueColour = 7;   // values, and the colour the screen returns to
inline constexpr int kLabelColour = 3;   // labels and captions
inline constexpr int kFrameColour = 3;   // the menu line and the title
inline constexpr int kRuleColour = 14;   // the rules of the frame
inline constexpr int kMarkerColour = 5;  // the key markers of F2
inline constexpr int kPromptColour = 14; // prompts, messages and the min-Q mark
inline constexpr std::int16_t kSchematicColour = 3;
inline constexpr std::int16_t kGridScale = 16; // pixels per schematic grid unit

struct PaletteSetting {
    int index, red, green, blue; // components 0..63
};

// Set by every redraw of the main screen, in this order.
inline constexpr PaletteSetting kMainPalette[] = {{0, 0, 0, 40}, {14, 50, 50, 0}, {3, 0, 50, 40}};
// The clean screen of F9 stands on black.
inline constexpr PaletteSetting kCleanScreenBackground = {0, 0, 0, 0};

struct ViewportSetting {
    int x1, y1, x2, y2, fillColour, borderColour;
};

// The display set-up: the viewport covers the whole screen, and the world
// window matches it pixel for pixel.
inline constexpr ViewportSetting kDisplayViewport = {0, 0, 639, 479, 7, 15};

// Text window rows. The main screen runs in rows 1 to 28, so that the frame
// rows 29 and 30 never scroll; whatever addresses those rows opens the window
// to the whole screen and closes it again.
inline constexpr int kWindowTop = 1;
inline constexpr int kMainWindowBottom = 28;
inline constexpr int kFullWindowBottom = 30;

struct TextPlace {
    int row, column;
};

// The prompt line, where the prompts, the termination message and the
// messages of the exit key stand.
inline constexpr TextPlace kPromptLine = {15, 35};
inline constexpr int kPromptLineWidth = 33;
// A message there may run on to the column before the last.
inline constexpr int kPromptMessageWidth = 79 - kPromptLine.column + 1;

inline constexpr TextPlace kMinQMark = {6, 37};
inline constexpr std::string_view kMinQMarkText = "min Q";

} // namespace vorb::look
