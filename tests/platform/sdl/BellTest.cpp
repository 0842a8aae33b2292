// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/Bell.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace vorb {
namespace {

TEST(BellTone, IsAShortClicklessToneAtAnySampleRate) {
    for (const int rate : {22050, 44100, 48000}) {
        const std::vector<std::int16_t> tone = bellTone(rate);
        ASSERT_EQ(tone.size(), static_cast<std::size_t>(rate / 5)) << rate;
        // Starts and ends near silence.
        EXPECT_LT(std::abs(tone.front()), 50) << rate;
        EXPECT_LT(std::abs(tone.back()), 50) << rate;
        const auto [low, high] = std::minmax_element(tone.begin(), tone.end());
        EXPECT_GT(*high, 7000) << rate;
        EXPECT_LT(*low, -7000) << rate;
        // 800 Hz for 0.2 s crosses zero upwards 160 times.
        int rising = 0;
        for (std::size_t i = 1; i < tone.size(); ++i)
            rising += tone[i - 1] < 0 && tone[i] >= 0;
        EXPECT_NEAR(rising, 160, 2) << rate;
    }
}

// SDL's dummy sound driver plays in real time, into nothing.
TEST(Bell, ClosesTheSoundDeviceOnceTheToneHasPlayed) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Bell bell;
    bell.ring();
    const std::uint32_t left = bell.closeWhenPlayed();
    EXPECT_GT(left, 150u);
    EXPECT_LE(left, 300u);
    std::this_thread::sleep_for(std::chrono::milliseconds(left + 100));
    EXPECT_EQ(bell.closeWhenPlayed(), 0u);
    // And it rings again after that.
    bell.ring();
    EXPECT_GT(bell.closeWhenPlayed(), 0u);
}

TEST(Bell, IsSilentWithoutASoundDevice) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "none-here", SDL_HINT_OVERRIDE);
    Bell bell;
    bell.ring();
    bell.ring();
    EXPECT_EQ(bell.closeWhenPlayed(), 0u);
}

} // namespace
} // namespace vorb
