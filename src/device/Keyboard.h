// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The keyboard queue. Keys are queued in arrival order; readKey never waits,
// nextKey sleeps until a key is there (the program's loops use it instead of
// spinning on readKey), waitForKey waits for a key press after the call.
#include "device/KeyCode.h"

#include <deque>

namespace vorb {

class Platform;
class Screen;

class Keyboard {
public:
    Keyboard(Platform& platform, const Screen& screen) : platform_(platform), screen_(screen) {}

    KeyCode readKey();
    KeyCode nextKey();
    void waitForKey();
    void bell();

private:
    void takePendingEvents();
    void waitForEvent();

    Platform& platform_;
    const Screen& screen_;
    std::deque<KeyCode> queue_;
};

} // namespace vorb
