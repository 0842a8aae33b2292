// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/Bell.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorb {

namespace {

constexpr double kFrequency = 800;         // Hz
constexpr double kDuration = 0.2;          // s
constexpr double kFade = 0.005;            // s
constexpr double kAmplitude = 8000;        // of 32767: a bell, not an alarm
constexpr std::uint64_t kDrainMargin = 50; // ms the device gets to play out its buffer

} // namespace

std::vector<std::int16_t> bellTone(int sampleRate) {
    const auto count = static_cast<std::size_t>(std::lround(sampleRate * kDuration));
    const double fadeSamples = sampleRate * kFade;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double edge = static_cast<double>(std::min(i, count - 1 - i));
        const double envelope = std::min(1.0, edge / fadeSamples);
        samples[i] = static_cast<std::int16_t>(
            std::lround(kAmplitude * envelope * std::sin(2 * std::numbers::pi * kFrequency * t)));
    }
    return samples;
}

Bell::~Bell() {
    close();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Bell::open() {
    if (device_ != 0) return true;
    if (unavailable_) return false;
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            unavailable_ = true;
            return false;
        }
        audioStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // No device now: give up for this run rather than retry on every bell.
        unavailable_ = true;
        return false;
    }
    sampleRate_ = have.freq;
    return true;
}

void Bell::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Bell::ring() {
    if (!open()) return;
    // A bell rung while one sounds starts the tone again instead of piling up.
    SDL_ClearQueuedAudio(device_);
    const std::vector<std::int16_t> tone = bellTone(sampleRate_);
    const auto bytes = static_cast<Uint32>(tone.size() * sizeof tone[0]);
    if (SDL_QueueAudio(device_, tone.data(), bytes) != 0) {
        close();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    playedAt_ = SDL_GetTicks64() + static_cast<std::uint64_t>(kDuration * 1000) + kDrainMargin;
}

std::uint32_t Bell::closeWhenPlayed() {
    if (device_ == 0) return 0;
    const std::uint64_t now = SDL_GetTicks64();
    if (now >= playedAt_ && SDL_GetQueuedAudioSize(device_) == 0) {
        close();
        return 0;
    }
    return static_cast<std::uint32_t>(
        std::max<std::uint64_t>(playedAt_ - std::min(now, playedAt_), 10));
}

} // namespace vorb
