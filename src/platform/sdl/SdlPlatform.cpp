// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlPlatform.h"

#include "device/Screen.h"
#include "platform/sdl/ComposeCache.h"
#include "platform/sdl/KeyMapping.h"
#include "platform/sdl/WindowIcon.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorb {

namespace {

constexpr int kWidth = Screen::kWidth;
constexpr int kHeight = Screen::kHeight;
// Room left on the desktop for the window's title bar and frame.
constexpr int kDecorationRoom = 48;

std::string sdlError(const std::string& what) {
    return what + " (" + SDL_GetError() + ")";
}

// Twice the size where the desktop has room for it.
int scaleForDesktop() {
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return 1;
    return desktop.w >= 2 * kWidth && desktop.h >= 2 * kHeight + kDecorationRoom ? 2 : 1;
}

// libwayland finds the compositor's socket in XDG_RUNTIME_DIR unless told an
// absolute socket path or handed a socket; without either it cannot connect,
// and says so on standard error before SDL moves on to the next driver.
bool waylandUnreachable() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (std::getenv("WAYLAND_SOCKET") != nullptr) return false;
    if (display != nullptr && display[0] == '/') return false;
    return runtimeDir == nullptr || runtimeDir[0] != '/';
}

// Every video driver of this SDL but Wayland, in SDL's own order.
std::string driversWithoutWayland() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "wayland") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    return drivers;
}

// Where a whole-number scaling of the picture sits, centred in the window:
// the largest scale that fits, at least 1.
struct Placement {
    int scale, left, top;
};

Placement placementIn(const SDL_Surface& window) {
    const int scale = std::max(1, std::min(window.w / kWidth, window.h / kHeight));
    return {scale, (window.w - kWidth * scale) / 2, (window.h - kHeight * scale) / 2};
}

} // namespace

SdlPlatform::SdlSession::SdlSession() {
    // The program handles SIGINT and SIGTERM itself (see main).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A calculator left open should not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The program scales the picture into the window's own pixels itself, by
    // whole numbers and only where it changed; no renderer stands between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vorb");
    // Read by Xlib when SDL opens the input method, at SDL_Init.
    keepComposeTableCached();
    const bool driverChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    const bool skipWayland = !driverChosen && waylandUnreachable();
    if (skipWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, driversWithoutWayland().c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // The drivers' own complaint is only that none of the list is there.
        if (skipWayland) throw WindowUnavailable("no display to open the window on");
        throw WindowUnavailable(sdlError("no display to open the window on"));
    }
    // Without a display SDL falls back on drivers that draw into memory; they
    // are fine when asked for by name, as the tests do, and useless otherwise.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_Quit();
        throw WindowUnavailable("no display to open the window on");
    }
}

SdlPlatform::SdlSession::~SdlSession() {
    SDL_Quit();
}

SdlPlatform::SdlPlatform() : shown_(static_cast<std::size_t>(kWidth) * kHeight, 0) {
    const int scale = scaleForDesktop();
    window_.reset(SDL_CreateWindow("Vorb", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE));
    if (!window_) throw WindowUnavailable(sdlError("cannot open the window"));
    setWindowIcon(window_.get());
    SDL_SetWindowMinimumSize(window_.get(), kWidth, kHeight);
    if (SDL_GetWindowSurface(window_.get()) == nullptr)
        throw WindowUnavailable(sdlError("cannot draw in the window"));
    SDL_StartTextInput();
    // The first frame is the program's first present, straight after.
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::present(const Screen& screen) {
    if (presentedGeneration_ == screen.generation()) return;
    const ChangedArea changed =
        presentedGeneration_ ? screen.changedSince(*presentedGeneration_)
                             : ChangedArea{{PixelRect{0, 0, kWidth - 1, kHeight - 1}}, 1, true};
    presentedGeneration_ = screen.generation();
    palette_ = screen.palette();
    for (const PixelRect& r : changed) {
        for (int y = r.y1; y <= r.y2; ++y) {
            const std::size_t at =
                static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(r.x1);
            std::copy_n(screen.pixels() + at, r.x2 - r.x1 + 1,
                        shown_.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return; // shown again when the window comes back
    // A new surface (the window was resized) holds nothing of the old picture.
    if (changed.whole || DrawnSurface{surface, surface->w, surface->h} != drawn_) {
        showFrame();
        return;
    }
    std::array<SDL_Rect, ChangedArea::kMaxRects> updated{};
    int count = 0;
    for (const PixelRect& r : changed) {
        const SDL_Rect drawn = drawScaled(*surface, r);
        if (drawn.w > 0 && drawn.h > 0) updated[static_cast<std::size_t>(count++)] = drawn;
    }
    if (count > 0) SDL_UpdateWindowSurfaceRects(window_.get(), updated.data(), count);
}

namespace {

// One row of the picture through the palette, each pixel `scale` times.
void expandRow(int scale, const std::uint8_t* __restrict source, int count,
               const std::array<std::uint32_t, Screen::kColours>& colours,
               std::uint8_t* __restrict out) {
    if (scale == 2) { // the usual window: both copies of a pixel in one store
        std::array<std::uint64_t, Screen::kColours> twice{};
        for (std::size_t i = 0; i < twice.size(); ++i)
            twice[i] = std::uint64_t{colours[i]} << 32 | colours[i];
        for (int x = 0; x < count; ++x, out += 8)
            std::memcpy(out, &twice[source[x] & 0x0F], 8);
        return;
    }
    for (int x = 0; x < count; ++x) {
        for (int k = 0; k < scale; ++k, out += 4)
            std::memcpy(out, &colours[source[x] & 0x0F], 4);
    }
}

// The part of a rectangle of the picture that lands inside the window; empty
// (x1 > x2 or y1 > y2) where none does. Only a window smaller than the
// picture, at scale 1, cuts any of it: a window manager may make it so.
PixelRect insideWindow(const PixelRect& r, const Placement& p, const SDL_Surface& window) {
    const auto firstInside = [&](int offset) {
        return offset >= 0 ? 0 : (-offset + p.scale - 1) / p.scale;
    };
    const auto lastInside = [&](int offset, int size) { return (size - offset) / p.scale - 1; };
    return PixelRect{std::max(r.x1, firstInside(p.left)), std::max(r.y1, firstInside(p.top)),
                     std::min(r.x2, lastInside(p.left, window.w)),
                     std::min(r.y2, lastInside(p.top, window.h))};
}

} // namespace

// The rectangle of the picture, through the palette, scaled into the window;
// gives the window's pixels it drew.
SDL_Rect SdlPlatform::drawScaled(SDL_Surface& surface, const PixelRect& whole) {
    const Placement p = placementIn(surface);
    const PixelRect r = insideWindow(whole, p, surface);
    if (r.x1 > r.x2 || r.y1 > r.y2) return SDL_Rect{0, 0, 0, 0};
    const SDL_Rect drawn{p.left + r.x1 * p.scale, p.top + r.y1 * p.scale,
                         (r.x2 - r.x1 + 1) * p.scale, (r.y2 - r.y1 + 1) * p.scale};
    std::array<std::uint32_t, Screen::kColours> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb8 c = eightBitColour(palette_[i]);
        colours[i] = SDL_MapRGB(surface.format, c.red, c.green, c.blue);
    }
    const int count = r.x2 - r.x1 + 1;
    if (surface.format->BytesPerPixel != 4) {
        // Rare window formats: a block at a time, through SDL.
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) {
                SDL_Rect block{p.left + x * p.scale, p.top + y * p.scale, p.scale, p.scale};
                SDL_FillRect(&surface, &block,
                             colours[shown_[static_cast<std::size_t>(y * kWidth + x)] & 0x0F]);
            }
        return drawn;
    }
    // Each row of the picture expanded once, into the first of its window
    // rows, and copied from there into the others.
    auto* base = static_cast<std::uint8_t*>(surface.pixels);
    const auto bytes = static_cast<std::size_t>(count * p.scale) * 4;
    for (int y = r.y1; y <= r.y2; ++y) {
        std::uint8_t* first = base +
                              static_cast<std::ptrdiff_t>(p.top + y * p.scale) * surface.pitch +
                              static_cast<std::ptrdiff_t>(p.left + r.x1 * p.scale) * 4;
        expandRow(p.scale, &shown_[static_cast<std::size_t>(y * kWidth + r.x1)], count, colours,
                  first);
        for (int k = 1; k < p.scale; ++k)
            std::memcpy(first + static_cast<std::ptrdiff_t>(k) * surface.pitch, first, bytes);
    }
    return drawn;
}

// The whole window again: black around the picture, the picture scaled.
void SdlPlatform::showFrame() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    // Only the margins: the picture covers the rest.
    const Placement p = placementIn(*surface);
    const int pictureWidth = kWidth * p.scale, pictureHeight = kHeight * p.scale;
    const std::array<SDL_Rect, 4> margins{{
        {0, 0, surface->w, p.top},
        {0, p.top + pictureHeight, surface->w, surface->h - p.top - pictureHeight},
        {0, p.top, p.left, pictureHeight},
        {p.left + pictureWidth, p.top, surface->w - p.left - pictureWidth, pictureHeight},
    }};
    const std::uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& margin : margins)
        if (margin.w > 0 && margin.h > 0) SDL_FillRect(surface, &margin, black);
    drawScaled(*surface, PixelRect{0, 0, kWidth - 1, kHeight - 1});
    SDL_UpdateWindowSurface(window_.get());
    drawn_ = {surface, surface->w, surface->h};
}

// The window shown again, uncovered or resized: the surface still holds the
// picture unless SDL made a new one (a new size), so it only goes to the
// display once more.
void SdlPlatform::showAgain() {
    // Before the first frame there is nothing to show again: the first
    // present draws the whole window.
    if (!presentedGeneration_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    if (DrawnSurface{surface, surface->w, surface->h} != drawn_) {
        showFrame();
        return;
    }
    SDL_UpdateWindowSurface(window_.get());
}

std::optional<KeyEvent> SdlPlatform::takePending() {
    if (pending_.empty()) {
        if (quitRequested_) throw QuitRequested{};
        return std::nullopt;
    }
    const KeyEvent event = pending_.front();
    pending_.pop_front();
    return event;
}

std::optional<KeyEvent> SdlPlatform::pollKeyEvent() {
    bell_.closeWhenPlayed();
    SDL_Event event;
    while (pending_.empty() && !quitRequested_ && SDL_PollEvent(&event))
        handle(event);
    return takePending();
}

KeyEvent SdlPlatform::waitKeyEvent() {
    SDL_Event event;
    while (pending_.empty() && !quitRequested_) {
        // Sleeps until an event comes; only while a bell tone plays does it wake
        // once more, to close the sound device after the tone.
        const std::uint32_t toneLeft = bell_.closeWhenPlayed();
        const int got = toneLeft > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(toneLeft))
                                     : SDL_WaitEvent(&event);
        if (got) {
            handle(event);
        } else if (toneLeft == 0) {
            // The event queue itself failed: nothing more will come.
            quitRequested_ = true;
        }
    }
    return *takePending();
}

void SdlPlatform::bell() {
    bell_.ring();
}

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quitRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            showAgain();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        handleKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        handleText(event.text.text);
        break;
    default:
        break;
    }
}

// SDL follows the key-down event of a key that types something with a text
// input event at once, so the next event in the queue tells whether the key
// typed anything.
bool SdlPlatform::textInputIsNext() const {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT;
}

void SdlPlatform::handleKeyDown(const SDL_KeyboardEvent& key) {
    const KeyDownMeaning meaning = meaningOfKeyDown(key.keysym);
    switch (meaning.kind) {
    case KeyDownMeaning::Kind::code:
        pending_.push_back(KeyEvent::key(meaning.code));
        break;
    case KeyDownMeaning::Kind::text:
        // The character comes with the text input event; a key that types
        // nothing is still a key press.
        if (!textInputIsNext()) pending_.push_back(KeyEvent::bare());
        return;
    case KeyDownMeaning::Kind::press:
        // A modifier held down repeats, but it is one press.
        if (!key.repeat) pending_.push_back(KeyEvent::bare());
        break;
    }
    // What the key typed besides (Alt+a types "a" on some systems) is not taken.
    if (textInputIsNext()) {
        SDL_Event text;
        SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    }
}

void SdlPlatform::handleText(const char* text) {
    const std::vector<KeyCode> codes = keyCodesOfText(text);
    for (const KeyCode& code : codes)
        pending_.push_back(KeyEvent::key(code));
    // A character the code page lacks still was a key press.
    if (codes.empty()) pending_.push_back(KeyEvent::bare());
}

} // namespace vorb
