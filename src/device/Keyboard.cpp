// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Keyboard.h"

#include "device/Platform.h"

namespace vorb {

void Keyboard::takePendingEvents() {
    while (auto event = platform_.pollKeyEvent()) {
        if (event->kind == KeyEvent::Kind::key) queue_.push_back(event->code);
    }
}

void Keyboard::waitForEvent() {
    // The program is idle from here on, so this is the moment to show the
    // frame it has drawn.
    platform_.present(screen_);
    const KeyEvent event = platform_.waitKeyEvent();
    if (event.kind == KeyEvent::Kind::key) queue_.push_back(event.code);
    takePendingEvents();
}

KeyCode Keyboard::readKey() {
    takePendingEvents();
    if (queue_.empty()) return KeyCode::none();
    const KeyCode key = queue_.front();
    queue_.pop_front();
    return key;
}

KeyCode Keyboard::nextKey() {
    takePendingEvents();
    while (queue_.empty())
        waitForEvent();
    return readKey();
}

void Keyboard::waitForKey() {
    // Keys already pressed belong to the time before the call.
    takePendingEvents();
    waitForEvent();
}

void Keyboard::bell() {
    platform_.bell();
}

} // namespace vorb
