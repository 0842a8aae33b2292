// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The line editor's bell: a short tone through the sound card. Without a
// sound device the bell is silent; it never stops the program.
#include <SDL_audio.h>
#include <cstdint>
#include <vector>

namespace vorb {

// The bell's samples: a sine of 800 Hz for 0.2 s, faded in and out over a few
// milliseconds so that it starts and stops without a click; mono, signed 16 bit.
std::vector<std::int16_t> bellTone(int sampleRate);

class Bell {
public:
    Bell() = default;
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;
    ~Bell();

    void ring();
    // The sound device is opened for each tone and closed when it has played,
    // so that no audio thread runs while the program waits for keys. Returns how
    // many milliseconds the tone still needs before it can be closed, 0 when
    // nothing is playing.
    std::uint32_t closeWhenPlayed();

private:
    bool open();
    void close();

    bool unavailable_ = false;
    bool audioStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    std::uint64_t playedAt_ = 0; // SDL ticks when the queued tone is over
};

} // namespace vorb
