// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program's window: the 640 x 480 frame scaled by whole numbers, the
// keyboard as KeyCodes, and the bell through the sound card.
#include "device/Platform.h"
#include "device/Screen.h"
#include "platform/sdl/Bell.h"

#include <SDL.h>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vorb {

// There is no display to open the window on.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user closed the window, or the program got SIGINT or SIGTERM. Thrown out
// of the key reads, past everything the program was doing, to main, which
// saves the inputs and ends the program. On purpose no std::exception, so
// nothing on the way mistakes it for a failure.
struct QuitRequested {};

class SdlPlatform final : public Platform {
public:
    // Opens the window on the default display; throws WindowUnavailable.
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void present(const Screen& screen) override;
    // Both throw QuitRequested once the window is closed or a quit signal came;
    // the keys that came before it are delivered first.
    std::optional<KeyEvent> pollKeyEvent() override;
    KeyEvent waitKeyEvent() override;
    void bell() override;

    SDL_Window* window() const { return window_.get(); }

private:
    struct SdlDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };

    void handle(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void handleText(const char* text);
    bool textInputIsNext() const;
    void showFrame();
    void showAgain();
    SDL_Rect drawScaled(SDL_Surface& surface, const PixelRect& rect);
    std::optional<KeyEvent> takePending();

    // Starts SDL's video and events first and ends SDL last.
    struct SdlSession {
        SdlSession();
        ~SdlSession();
        SdlSession(const SdlSession&) = delete;
        SdlSession& operator=(const SdlSession&) = delete;
    };

    SdlSession session_;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    // The last frame presented, as colour indices with its palette, to draw
    // the window anew from when it is resized or shown again.
    std::vector<std::uint8_t> shown_;
    Screen::Palette palette_ = Screen::defaultPalette();
    std::optional<std::uint64_t> presentedGeneration_;
    // The window surface the whole picture was last drawn into.
    struct DrawnSurface {
        SDL_Surface* surface = nullptr;
        int w = 0, h = 0;
        friend bool operator==(const DrawnSurface&, const DrawnSurface&) = default;
    };
    DrawnSurface drawn_;
    std::deque<KeyEvent> pending_;
    bool quitRequested_ = false;
    Bell bell_;
};

} // namespace vorb
