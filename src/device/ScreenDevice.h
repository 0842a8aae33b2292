// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The screen and keyboard device as the program uses it: the display mode
// and palette, the text console, the viewport and world window, graphics,
// number pictures and number input, and the keyboard.
#include "device/Console.h"
#include "device/Font.h"
#include "device/Graphics.h"
#include "device/Keyboard.h"
#include "device/NumberFormat.h"
#include "device/NumberInput.h"
#include "device/Screen.h"
#include "device/Viewport.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace vorb {

class Platform;

enum class ClearMode { screen, viewport, textWindow, automatic };

class ScreenDevice {
public:
    explicit ScreenDevice(Platform& platform);
    ScreenDevice(const ScreenDevice&) = delete;
    ScreenDevice& operator=(const ScreenDevice&) = delete;

    // The 640 x 480, 16-colour mode: all pixels 0, default palette, text
    // state reset, viewport the whole screen and no world window.
    void setScreenMode();

    void setPalette(int index, int red, int green, int blue) {
        console_.setPalette(index, red, green, blue);
    }
    void setTextColour(int colour) { console_.setTextColour(colour); }
    void clearScreen(ClearMode mode);
    void setTextWindow(int top, int bottom) { console_.setTextWindow(top, bottom); }
    void setCursor(int row, int column) { console_.setCursor(row, column); }
    void printLine(std::string_view text) { console_.printLine(text); }

    void printFormatted(std::string_view picture, std::initializer_list<float> values) {
        vorb::printFormatted(console_, picture,
                             std::span<const float>(values.begin(), values.size()));
    }
    float inputNumber(std::string_view prompt) {
        return vorb::inputNumber(console_, keyboard_, screen_, prompt);
    }

    KeyCode readKey() { return keyboard_.readKey(); }
    KeyCode nextKey() { return keyboard_.nextKey(); }
    void waitForKey() { keyboard_.waitForKey(); }

    void setViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) {
        viewport_.setViewport(x1, y1, x2, y2, fillColour, borderColour);
    }
    void setWorldWindow(float wx1, float wy1, float wx2, float wy2) {
        viewport_.setWorldWindow(wx1, wy1, wx2, wy2);
    }

    // Colour -1 is the foreground colour, the console's text colour.
    void plotPoint(GraphicsPoint point, int colour) {
        graphics_.plotPoint(point, colour, console_.textColour());
    }
    void drawLine(GraphicsPoint from, GraphicsPoint to, int colour) {
        graphics_.drawLine(from, to, colour, console_.textColour());
    }
    void drawArc(GraphicsPoint centre, float radius, int colour,
                 std::optional<ArcAngles> angles = std::nullopt) {
        graphics_.drawArc(centre, radius, colour, console_.textColour(), angles);
    }
    void drawMacro(std::string_view text, MacroVariables variables = {}) {
        graphics_.drawMacro(text, variables);
    }

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Console& console() { return console_; }
    Keyboard& keyboard() { return keyboard_; }
    Viewport& viewport() { return viewport_; }
    Graphics& graphics() { return graphics_; }

private:
    Screen screen_;
    Viewport viewport_;
    Graphics graphics_;
    Console console_;
    Keyboard keyboard_;
};

} // namespace vorb
