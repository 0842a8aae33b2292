#include "platform/web/WebPlatform.h"

#include "device/Screen.h"
#include "platform/web/BrowserKeys.h"

#include <emscripten.h>

namespace vorb {

namespace {

constexpr int kKeyTextSize = 64;
constexpr int kNoKey = -1;

// The page's side. Key events wait in the page's queue until the program
// takes them, with the name and code of the key copied into the two buffers
// and the modifiers as bits; the wait resolves when a key is queued.

// clang-format off
EM_JS(int, takePageKey, (char* key, char* code, int size), {
    const next = Module.vorbPage.takeKey();
    if (!next) return -1;
    stringToUTF8(next.key, key, size);
    stringToUTF8(next.code, code, size);
    return next.bits;
});
EM_ASYNC_JS(void, waitForPageKey, (), {
    await Module.vorbPage.keyQueued();
});
EM_JS(void, showFrame, (const std::uint8_t* rgba, int size), {
    Module.vorbPage.showFrame(HEAPU8.subarray(rgba, rgba + size));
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
    presentedGeneration_ = screen.generation();

    std::uint8_t colours[Screen::kColours][4];
    for (int i = 0; i < Screen::kColours; ++i) {
        const Rgb8 c = eightBitColour(screen.paletteEntry(i));
        colours[i][0] = c.red;
        colours[i][1] = c.green;
        colours[i][2] = c.blue;
        colours[i][3] = 255;
    }
    const std::uint8_t* pixels = screen.pixels();
    std::uint8_t* out = rgba_.data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(Screen::kWidth) * Screen::kHeight; ++i) {
        const std::uint8_t* colour = colours[pixels[i] & 0x0F];
        out[4 * i] = colour[0];
        out[4 * i + 1] = colour[1];
        out[4 * i + 2] = colour[2];
        out[4 * i + 3] = colour[3];
    }
    showFrame(rgba_.data(), static_cast<int>(rgba_.size()));
}

void WebPlatform::takePageKeys() {
    char key[kKeyTextSize];
    char code[kKeyTextSize];
    for (;;) {
        const int bits = takePageKey(key, code, kKeyTextSize);
        if (bits == kNoKey) return;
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
