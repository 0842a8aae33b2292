// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The window on SDL's dummy video driver: key events pushed into SDL's queue,
// the frame read back from the window's pixels.
#include "platform/sdl/SdlPlatform.h"

#include "device/Screen.h"
#include "platform/sdl/QuitSignals.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace vorb {
namespace {

// SDL forgets its hints when it ends, so each window is told again.
struct DummyVideo {
    DummyVideo() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
};

class SdlPlatformTest : public ::testing::Test {
protected:
    static void pushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                        Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    static void pushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }

    static void pushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }

    // Every key event waiting, described as "c97" (a character), "x59" (NUL and
    // a scan code) or "bare".
    std::string drain() {
        std::string seen;
        while (const std::optional<KeyEvent> e = platform.pollKeyEvent()) {
            if (!seen.empty()) seen += ' ';
            if (e->kind == KeyEvent::Kind::barePress) {
                seen += "bare";
            } else if (e->code.length == 1) {
                seen += 'c';
                seen += std::to_string(e->code.bytes[0]);
            } else {
                seen += 'x';
                seen += std::to_string(e->code.bytes[1]);
            }
        }
        return seen;
    }

    // Waits for F1, pressed on another thread after the delay, and checks
    // that the wait lasted that long.
    KeyEvent waitForKeyTypedAfter(std::chrono::milliseconds delay) {
        std::thread typist([delay] {
            std::this_thread::sleep_for(delay);
            pushKey(SDLK_F1, SDL_SCANCODE_F1);
        });
        const auto start = std::chrono::steady_clock::now();
        const KeyEvent e = platform.waitKeyEvent();
        typist.join();
        EXPECT_GE(std::chrono::steady_clock::now() - start, delay - std::chrono::milliseconds(10));
        return e;
    }

    Rgb6 windowPixel(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(platform.window());
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        Uint32 p = 0;
        std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return {r, g, b}; // the 8-bit components, in the same struct
    }

    DummyVideo dummyVideo;
    SdlPlatform platform;
};

TEST_F(SdlPlatformTest, EachKeyGivesOneEvent) {
    pushKey(SDLK_a, SDL_SCANCODE_A);
    pushText("a");
    pushKey(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 1); // key repeat
    pushText("a");
    pushKey(SDLK_F7, SDL_SCANCODE_F7);
    pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    // Alt+a types "a" besides on some systems; only the combination counts.
    pushKey(SDLK_a, SDL_SCANCODE_A, KMOD_LALT);
    pushText("a");
    pushKey(SDLK_k, SDL_SCANCODE_K, KMOD_LCTRL);
    pushKey(SDLK_KP_4, SDL_SCANCODE_KP_4);
    EXPECT_EQ(drain(), "c97 c97 x65 c13 x30 c11 x75");
}

TEST_F(SdlPlatformTest, KeysThatQueueNothingAreBarePresses) {
    pushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    pushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 1); // held down: still one press
    pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    pushKey(SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL);  // Ctrl+1 has no code ...
    pushText("1");                                // ... and types nothing
    pushKey(SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE); // a dead key: no text yet
    pushKey(SDLK_e, SDL_SCANCODE_E);              // the key after it ...
    pushText("\xC3\xA9");                         // ... types e acute
    pushText("\xE2\x82\xAC");                     // the euro sign: not in the code page
    pushText("a\xE2\x82\xAC"
             "b");
    EXPECT_EQ(drain(), "bare bare bare bare c130 bare c97 c98");
}

TEST_F(SdlPlatformTest, PollNeverWaits) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(platform.pollKeyEvent());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(SdlPlatformTest, WaitSleepsUntilAKeyComesFromAnotherThread) {
    const KeyEvent e = waitForKeyTypedAfter(std::chrono::milliseconds(100));
    EXPECT_TRUE(e.code.isExtended(59));
}

TEST_F(SdlPlatformTest, QuitComesAfterTheKeysBeforeItAndStays) {
    pushKey(SDLK_F2, SDL_SCANCODE_F2);
    pushQuit();
    pushKey(SDLK_F3, SDL_SCANCODE_F3);
    EXPECT_TRUE(platform.pollKeyEvent()->code.isExtended(60));
    EXPECT_THROW(platform.pollKeyEvent(), QuitRequested);
    EXPECT_THROW(platform.waitKeyEvent(), QuitRequested);
    EXPECT_THROW(platform.pollKeyEvent(), QuitRequested);
}

TEST_F(SdlPlatformTest, ClosingTheWindowIsAQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(platform.window());
    SDL_PushEvent(&e);
    EXPECT_THROW(platform.waitKeyEvent(), QuitRequested);
}

TEST_F(SdlPlatformTest, QuitSignalWakesTheWait) {
    blockQuitSignals();
    const QuitSignalWatcher watcher;
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(getpid(), SIGTERM);
    });
    EXPECT_THROW(platform.waitKeyEvent(), QuitRequested);
    sender.join();
}

TEST_F(SdlPlatformTest, WaitGoesOnSleepingWhileTheBellSounds) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    platform.bell();
    const KeyEvent e = waitForKeyTypedAfter(std::chrono::milliseconds(400));
    EXPECT_TRUE(e.code.isExtended(59));
}

// Frame shows through the palette and scales by whole numbers.
TEST_F(SdlPlatformTest, FrameScalesByWholeNumbers) {
    Screen screen;
    screen.setPixel(0, 0, 1);
    screen.setPixel(639, 479, 15);
    screen.setPaletteEntry(1, {63, 0, 21});
    platform.present(screen);
    EXPECT_EQ(windowPixel(0, 0), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(1, 0), (Rgb6{0, 0, 0}));
    EXPECT_EQ(windowPixel(639, 479), (Rgb6{255, 255, 255}));

    // A palette change alone shows at once.
    screen.setPaletteEntry(0, {0, 0, 40});
    platform.present(screen);
    EXPECT_EQ(windowPixel(1, 0), (Rgb6{0, 0, 162}));

    // An unchanged frame is not drawn again.
    SDL_Surface* surface = SDL_GetWindowSurface(platform.window());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 9, 9, 9));
    platform.present(screen);
    EXPECT_EQ(windowPixel(1, 0), (Rgb6{9, 9, 9}));

    // A larger window shows the last frame again, twice the size, centred,
    // with black around it.
    SDL_SetWindowSize(platform.window(), 1300, 1000);
    EXPECT_FALSE(platform.pollKeyEvent());
    EXPECT_EQ(windowPixel(10, 20), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(11, 21), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(12, 20), (Rgb6{0, 0, 162}));
    EXPECT_EQ(windowPixel(9, 20), (Rgb6{0, 0, 0}));
    EXPECT_EQ(windowPixel(10, 19), (Rgb6{0, 0, 0}));
    EXPECT_EQ(windowPixel(1289, 979), (Rgb6{255, 255, 255}));
    EXPECT_EQ(windowPixel(1290, 979), (Rgb6{0, 0, 0}));
    // Between two whole numbers, the smaller one.
    SDL_SetWindowSize(platform.window(), 1200, 900);
    EXPECT_FALSE(platform.pollKeyEvent());
    EXPECT_EQ(windowPixel(280, 210), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(281, 210), (Rgb6{0, 0, 162}));
}

// A window manager may make the window smaller than its least size; the
// picture is then cut to the window, still centred, and nothing is drawn
// outside the window's pixels.
TEST_F(SdlPlatformTest, WindowSmallerThanThePictureShowsItsMiddle) {
    Screen screen;
    screen.setPixel(0, 0, 15);
    screen.setPixel(320, 240, 1);
    screen.setPaletteEntry(1, {63, 0, 21});
    platform.present(screen);
    SDL_SetWindowMinimumSize(platform.window(), 1, 1);
    SDL_SetWindowSize(platform.window(), 300, 200);
    EXPECT_FALSE(platform.pollKeyEvent());
    // Left (300 - 640) / 2 = -170 and top (200 - 480) / 2 = -140.
    EXPECT_EQ(windowPixel(150, 100), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(0, 0), (Rgb6{0, 0, 0}));

    // Changes inside, across and outside the part shown.
    screen.setPixel(171, 141, 15);
    screen.setPixel(639, 479, 1);
    for (int x = 0; x < 640; ++x) screen.setPixel(x, 300, 1);
    platform.present(screen);
    EXPECT_EQ(windowPixel(1, 1), (Rgb6{255, 255, 255}));
    EXPECT_EQ(windowPixel(0, 160), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(299, 160), (Rgb6{255, 0, 85}));
    EXPECT_EQ(windowPixel(299, 199), (Rgb6{0, 0, 0}));
}

} // namespace
} // namespace vorb
