#include "platform/sdl/SdlPlatform.h"

#include "device/Screen.h"
#include "platform/sdl/KeyMapping.h"
#include "platform/sdl/WindowIcon.h"

#include <algorithm>
#include <cstdlib>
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

std::uint32_t argbOf(const Rgb6& entry) {
    const Rgb8 c = eightBitColour(entry);
    return 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

} // namespace

SdlPlatform::SdlSession::SdlSession() {
    // The program handles SIGINT and SIGTERM itself (see main).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A calculator left open should not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Scaling by whole numbers needs no graphics card, and the software
    // renderer keeps the program small; SDL_RENDER_DRIVER can still choose.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vorb");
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

SdlPlatform::SdlPlatform() : frame_(static_cast<std::size_t>(kWidth) * kHeight, 0xFF000000u) {
    const int scale = scaleForDesktop();
    window_.reset(SDL_CreateWindow("Vorb", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE));
    if (!window_) throw WindowUnavailable(sdlError("cannot open the window"));
    setWindowIcon(window_.get());
    SDL_SetWindowMinimumSize(window_.get(), kWidth, kHeight);

    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw WindowUnavailable(sdlError("cannot draw in the window"));
    // Whole-number scaling, centred, the rest of the window black.
    SDL_RenderSetLogicalSize(renderer_.get(), kWidth, kHeight);
    SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
    createTexture();
    SDL_StartTextInput();
    showFrame();
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::createTexture() {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight));
    if (!texture_) throw WindowUnavailable(sdlError("cannot draw in the window"));
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(), kWidth * 4);
}

void SdlPlatform::present(const Screen& screen) {
    if (presentedGeneration_ == screen.generation()) return;
    presentedGeneration_ = screen.generation();

    std::uint32_t colours[Screen::kColours];
    for (int i = 0; i < Screen::kColours; ++i)
        colours[i] = argbOf(screen.paletteEntry(i));
    const std::uint8_t* pixels = screen.pixels();
    std::transform(pixels, pixels + frame_.size(), frame_.begin(),
                   [&](std::uint8_t index) { return colours[index & 0x0F]; });
    SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(), kWidth * 4);
    showFrame();
}

void SdlPlatform::showFrame() {
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            showFrame();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        createTexture();
        showFrame();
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
