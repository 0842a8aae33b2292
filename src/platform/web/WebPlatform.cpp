// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/WebPlatform.h"

#include "device/Screen.h"
#include "platform/web/BrowserKeys.h"

#include <array>
#include <emscripten.h>

namespace vorb {

namespace {

constexpr int kKeyTextSize = 64;
constexpr int kNoKey = -1;
constexpr int kAddressChanged = -2;

// The page's side. Key events wait in the page's queue until the program
// takes them, with the name and code of the key copied into the two buffers
// and the modifiers as bits; the wait resolves when a key is queued.

// clang-format off
EM_JS(int, takePageKey, (char* key, char* code, int size), {
    const next = Module.vorbPage.takeKey();
    if (!next) return -1;
    if (next.restart) return -2;
    stringToUTF8(next.key, key, size);
    stringToUTF8(next.code, code, size);
    return next.bits;
});
EM_ASYNC_JS(void, waitForPageKey, (), {
    await Module.vorbPage.keyQueued();
});
// The rectangles are four ints each, x1 y1 x2 y2 with both corners included.
EM_JS(void, showFrame, (const std::uint8_t* rgba, int size, const int* rects, int count), {
    Module.vorbPage.showFrame(HEAPU8.subarray(rgba, rgba + size),
                              Array.from(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count)));
});
EM_JS(void, ringBell, (), {
    Module.vorbPage.bell();
});
// clang-format on

enum ModifierBit { shiftBit = 1, ctrlBit = 2, altBit = 4, altGrBit = 8, repeatBit = 16 };

} // namespace

WebPlatform::WebPlatform(KeyScript script)
    : script_(std::move(script)),
      rgba_(static_cast<std::size_t>(Screen::kWidth) * Screen::kHeight * 4, 0) {}

void WebPlatform::present(const Screen& screen) {
    if (presentedGeneration_ == screen.generation()) return;
    // Only the bands that changed since the frame shown last are converted
    // and drawn; the first frame and a palette change are drawn whole.
    ChangedArea changed;
    if (presentedGeneration_) changed = screen.changedSince(*presentedGeneration_);
    if (!presentedGeneration_ || changed.whole) {
        changed.count = 1;
        changed.rects[0] = {0, 0, Screen::kWidth - 1, Screen::kHeight - 1};
    }
    presentedGeneration_ = screen.generation();

    std::array<Rgb8, Screen::kColours> colours;
    for (int i = 0; i < Screen::kColours; ++i)
        colours[static_cast<std::size_t>(i)] = eightBitColour(screen.paletteEntry(i));
    std::vector<int> rects;
    for (const PixelRect& r : changed) {
        convert(screen, r, colours);
        rects.insert(rects.end(), {r.x1, r.y1, r.x2, r.y2});
    }
    showFrame(rgba_.data(), static_cast<int>(rgba_.size()), rects.data(), changed.count);
}

void WebPlatform::convert(const Screen& screen, const PixelRect& r,
                          const std::array<Rgb8, Screen::kColours>& colours) {
    for (int y = r.y1; y <= r.y2; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * Screen::kWidth;
        for (int x = r.x1; x <= r.x2; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x);
            const Rgb8& c = colours[screen.pixels()[at] & 0x0F];
            std::uint8_t* out = rgba_.data() + 4 * at;
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
            out[3] = 255;
        }
    }
}

void WebPlatform::takePageKeys() {
    char key[kKeyTextSize];
    char code[kKeyTextSize];
    for (;;) {
        const int bits = takePageKey(key, code, kKeyTextSize);
        if (bits == kNoKey) return;
        if (bits == kAddressChanged) throw AddressChanged{};
        const BrowserKey browserKey{key,
                                    code,
                                    (bits & shiftBit) != 0,
                                    (bits & ctrlBit) != 0,
                                    (bits & altBit) != 0,
                                    (bits & altGrBit) != 0,
                                    (bits & repeatBit) != 0};
        if (const std::optional<KeyEvent> event = keyEventOf(browserKey)) {
            pending_.push_back(*event);
        }
    }
}

std::optional<KeyEvent> WebPlatform::takePending() {
    if (pending_.empty()) return std::nullopt;
    const KeyEvent event = pending_.front();
    pending_.pop_front();
    return event;
}

std::optional<KeyEvent> WebPlatform::pollKeyEvent() {
    // While a scripted delivery is under way, only its own keys have come.
    if (!pending_.empty() || nextDelivery_ < script_.size()) return takePending();
    takePageKeys();
    return takePending();
}

KeyEvent WebPlatform::waitKeyEvent() {
    if (pending_.empty() && nextDelivery_ < script_.size()) {
        const KeyDelivery& delivery = script_[nextDelivery_++];
        pending_.insert(pending_.end(), delivery.begin(), delivery.end());
    }
    while (pending_.empty()) {
        takePageKeys();
        if (pending_.empty()) waitForPageKey();
    }
    return *takePending();
}

void WebPlatform::bell() {
    ringBell();
}

void WebPlatform::waitForAnyKeyPress() {
    pending_.clear();
    takePageKeys();
    pending_.clear();
    while (pending_.empty()) {
        waitForPageKey();
        takePageKeys();
    }
    pending_.clear();
}

} // namespace vorb
