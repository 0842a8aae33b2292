// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/ScreenDevice.h"

#include "base/RuntimeFailure.h"

namespace vorb {

// Members are built in the order the class declares them, so screen_ already exists when viewport_
// binds its reference to it, and the later members receive finished objects.
ScreenDevice::ScreenDevice(Platform& platform)
    : viewport_(screen_), graphics_(screen_, viewport_), console_(screen_, Font::vga()),
      keyboard_(platform, screen_) {}

void ScreenDevice::setScreenMode() {
    screen_.reset();
    viewport_.reset();
    graphics_.reset();
    console_.reset();
}

void ScreenDevice::clearScreen(ClearMode mode) {
    switch (mode) {
    case ClearMode::screen:
        screen_.fillRect(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, 0);
        // The pixels are already 0 by now; this call matters for its moveToViewportCentre step.
        clearScreen(ClearMode::viewport);
        console_.homeCursor();
        return;
    case ClearMode::viewport:
        screen_.fillRect(viewport_.left(), viewport_.top(), viewport_.right(), viewport_.bottom(),
                         0);
        graphics_.moveToViewportCentre();
        return;
    case ClearMode::textWindow:
        console_.clearTextWindow();
        return;
    case ClearMode::automatic:
        // A viewport is always set in this program, so this is the viewport
        // clear.
        clearScreen(ClearMode::viewport);
        return;
    }
    // Each enumerator returns above, so only a value cast from outside ClearMode gets here.
    throw RuntimeFailure(kIllegalFunctionCall);
}

} // namespace vorb
