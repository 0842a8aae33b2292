// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program in a web page: the frame on a canvas, the page's keyboard as
// KeyCodes, the bell through Web Audio. The page's script (site/vorb-page.js)
// holds the browser's side; this class reaches it through a few JavaScript
// functions.
//
// The program reads its keys by waiting for them, which a page cannot do: it
// must return to the browser for the key events to come at all. The wait
// therefore suspends the whole program's stack (asyncify) and resumes it
// when the page has a key, so nothing above this class knows it runs in a
// browser.
#include "device/Platform.h"
#include "device/Screen.h"
#include "platform/keyscript/KeyScript.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace vorb {

// Thrown from a key wait when the page's address has a new #keys= or
// #design=: the program starts again from it. It is no failure the program
// recovers from, so nothing but the page's main loop catches it.
struct AddressChanged {};

class WebPlatform final : public Platform {
public:
    // The key script is played as the headless driver plays it: one delivery
    // each time the program waits for a key, before any key typed on the page.
    explicit WebPlatform(KeyScript script = {});

    void present(const Screen& screen) override;
    std::optional<KeyEvent> pollKeyEvent() override;
    KeyEvent waitKeyEvent() override;
    void bell() override;

    // Waits for one key press on the page and drops it, for a new start.
    void waitForAnyKeyPress();

private:
    void convert(const Screen& screen, const PixelRect& r,
                 const std::array<Rgb8, Screen::kColours>& colours);
    void takePageKeys();
    std::optional<KeyEvent> takePending();

    KeyScript script_;
    std::size_t nextDelivery_ = 0;
    std::deque<KeyEvent> pending_;
    std::vector<std::uint8_t> rgba_;
    std::optional<std::uint64_t> presentedGeneration_;
};

} // namespace vorb
