// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/MenuFrame.h"

#include "device/ScreenDevice.h"
#include "ui/Look.h"

#include <array>
#include <string>
#include <string_view>

namespace vorb {

namespace {

constexpr int kMenuRow = 30;
constexpr int kUnderlineRow = 29;
constexpr int kTitleRow = 1;
constexpr int kTitleColumn = 24;

constexpr std::string_view kMenuLine =
    "    < F1 > info   < F2 > keys                          < F7 > exit      QUARV";
static_assert(kMenuLine.size() == 77);

constexpr std::string_view kTitle = "Vorb";
constexpr std::string_view kUnderlineChar = "_";
constexpr std::string_view kLightShade = "\xB0"; // code page 437 light shade

using namespace look;

struct Marker {
    int row;
    int column;
    std::string_view text;
};

// Each sits beside the label or field of the key it names.
constexpr std::array kKeyMarkers = {
    Marker{8, 5, "<1>"},  Marker{8, 36, "<2>"}, Marker{11, 5, "<q>"},
    Marker{14, 2, "<f>"}, Marker{18, 2, "<x>"},
};

// One character per printLine, so each line feed only steps down a row:
// neither row scrolls.
void printAcrossRow(ScreenDevice& device, int row, std::string_view character) {
    for (int column = 1; column <= 80; ++column) {
        device.setCursor(row, column);
        device.printLine(character);
    }
}

// The underline row needs the window down to row 30 to be addressed, the top
// row the main screen's window; in colour 0 the same strokes blank both rows.
void drawRules(ScreenDevice& device, int colour) {
    device.setTextWindow(kWindowTop, kFullWindowBottom);
    device.setTextColour(colour);
    printAcrossRow(device, kUnderlineRow, kUnderlineChar);
    device.setTextWindow(kWindowTop, kMainWindowBottom);
    printAcrossRow(device, kTitleRow, kLightShade);
}

void printAt(ScreenDevice& device, int row, int column, int colour, std::string_view text) {
    device.setCursor(row, column);
    device.setTextColour(colour);
    device.printLine(text);
}

// The title on its row and its underline below, each with a blank either side.
std::string framed(std::string_view text) {
    std::string line(1, ' ');
    line.append(text);
    line.push_back(' ');
    return line;
}

} // namespace

void drawMenuFrame(ScreenDevice& device) {
    // Row 30 is below the window, so the closing line feed scrolls the window;
    // the screen has just been cleared and only blank rows move.
    printAt(device, kMenuRow, 1, kFrameColour, kMenuLine);
    drawRules(device, kRuleColour);
    printAt(device, kTitleRow, kTitleColumn, kFrameColour, framed(kTitle));
    printAt(device, kTitleRow + 1, kTitleColumn, kValueColour,
            framed(std::string(kTitle.size(), '-')));
}

void showKeyMarkers(ScreenDevice& device) {
    device.setTextColour(kMarkerColour);
    for (const Marker& marker : kKeyMarkers) {
        device.setCursor(marker.row, marker.column);
        device.printLine(marker.text);
    }
    device.setTextColour(kValueColour);
}

void cleanScreen(ScreenDevice& device) {
    const PaletteSetting& black = kCleanScreenBackground;
    device.setPalette(black.index, black.red, black.green, black.blue);
    // Blanking the menu line ends in a line feed below the window, which
    // scrolls the main screen up a row: the title row goes, the rest follows.
    printAt(device, kMenuRow, 1, 0, std::string(kMenuLine.size(), ' '));
    drawRules(device, 0);
    device.setTextColour(kValueColour);
    device.waitForKey();
}

} // namespace vorb
