// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Small helpers shared by the fuzz targets: taking typed values from the
// fuzzer's bytes, a failed check that stops the run as a finding, and the
// scripted platform for the device-level targets.
#include "support/ScriptedPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// For the targets' own checks over whole screens: left out of the coverage
// the fuzzer steers by, which they would only slow down and blur. Such a
// function cannot take inlined calls, so it works on raw pixels.
#define VORB_FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))

namespace vorb::fuzz {

// A broken property: libFuzzer keeps the input that led here.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

// Takes a plain text, so a check in a hot loop builds no string.
inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// The keys the target presses, one each time the program waits; waiting with
// them used up is a finding.
inline void failAfterTheScript(test::ScriptedPlatform& platform) {
    platform.afterScript = []() -> KeyEvent {
        fail("the program waits for a key after the last one");
    };
}

// Reads values off the front of the input; past its end everything is 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ == size_; }
    std::size_t left() const { return size_ - pos_; }

    std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return v;
    }
    // A value in [low, high].
    int inRange(int low, int high) {
        const auto span = static_cast<std::uint32_t>(high - low) + 1;
        return low + static_cast<int>(u16() % span);
    }
    float floatBits() {
        const std::uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string_view rest() {
        const std::string_view r(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return r;
    }
    std::string_view take(std::size_t n) {
        if (n > left()) n = left();
        const std::string_view r(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return r;
    }

private:
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace vorb::fuzz
