// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/Display.h"

#include "device/ScreenDevice.h"

#include <string>

namespace vorb {

using namespace look;

// Sets up and clears the screen and writes or wipes the main screen's two passing texts, with
// places, colours and widths taken from the look constants. No state is kept here:
// showPromptMessage returns the columns it printed, and a caller hands that to blankPromptLine
// when a message ran past the line's default width.
void setUpDisplay(ScreenDevice& device) {
    const ViewportSetting& v = kDisplayViewport;
    device.setScreenMode();
    device.setViewport(v.x1, v.y1, v.x2, v.y2, v.fillColour, v.borderColour);
    device.setWorldWindow(static_cast<float>(v.x1), static_cast<float>(v.y1),
                          static_cast<float>(v.x2), static_cast<float>(v.y2));
}

void clearMainScreen(ScreenDevice& device) {
    device.clearScreen(ClearMode::viewport);
    device.clearScreen(ClearMode::screen);
    for (const PaletteSetting& p : kMainPalette)
        device.setPalette(p.index, p.red, p.green, p.blue);
}

void placePrompt(ScreenDevice& device) {
    device.setTextColour(kPromptColour);
    device.setCursor(kPromptLine.row, kPromptLine.column);
}

int showPromptMessage(ScreenDevice& device, std::string_view text) {
    // The limit is 79 - 35 + 1 = 45 columns; substr leaves shorter text whole.
    const std::string_view shown = text.substr(0, kPromptMessageWidth);
    placePrompt(device);
    device.printLine(shown);
    return static_cast<int>(shown.size());
}

// The width must not be negative, as it is cast to an unsigned length.
void blankPromptLine(ScreenDevice& device, int width) {
    device.setCursor(kPromptLine.row, kPromptLine.column);
    device.printLine(std::string(static_cast<std::size_t>(width), ' '));
}

void showMinQMark(ScreenDevice& device) {
    device.setTextColour(kPromptColour);
    device.setCursor(kMinQMark.row, kMinQMark.column);
    device.printLine(kMinQMarkText);
}

void eraseMinQMark(ScreenDevice& device) {
    device.setCursor(kMinQMark.row, kMinQMark.column);
    device.printLine(std::string(kMinQMarkText.size(), ' '));
}

} // namespace vorb
