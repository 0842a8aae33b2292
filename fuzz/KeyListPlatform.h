// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A platform for the device-level fuzz targets: the keys of a list, one each
// time the program waits; waiting with the list used up is a finding.
#include "FuzzSupport.h"
#include "device/Platform.h"

#include <deque>

namespace vorb::fuzz {

class KeyListPlatform final : public Platform {
public:
    void present(const Screen&) override {}
    std::optional<KeyEvent> pollKeyEvent() override { return std::nullopt; }
    KeyEvent waitKeyEvent() override {
        check(!keys.empty(), "the program waits for a key after the last one");
        const KeyEvent e = keys.front();
        keys.pop_front();
        return e;
    }
    void bell() override { ++bells; }

    void press(KeyCode code) { keys.push_back(KeyEvent::key(code)); }

    std::deque<KeyEvent> keys;
    int bells = 0;
};

} // namespace vorb::fuzz
