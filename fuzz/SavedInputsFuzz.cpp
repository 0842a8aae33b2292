// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The saved-inputs reader on any file: it reads five finite values or fails
// with the inputs untouched, and what it reads is saved as a record that
// reads back to the same values, to seven digits. The input's first twenty
// bytes, taken as five floats, go through the same round trip.
#include "FuzzSupport.h"
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "calc/Inputs.h"

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace vorb;
using fuzz::check;

// The file lives in memory; the reader opens it by name like any other.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("vorb1.dat", 0)) {
        check(fd_ >= 0, "memfd_create");
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    void write(std::string_view bytes) const {
        check(::ftruncate(fd_, 0) == 0, "ftruncate");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            check(n > 0, "pwrite");
            done += static_cast<std::size_t>(n);
        }
    }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

std::array<float, 5> valuesOf(const Inputs& in) {
    return {in.fo, in.fx, in.R1, in.R2, in.Q1};
}

bool sameBits(const Inputs& a, const Inputs& b) {
    const auto x = valuesOf(a), y = valuesOf(b);
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::bit_cast<std::uint32_t>(x[i]) != std::bit_cast<std::uint32_t>(y[i])) return false;
    return true;
}

// Seven significant digits, then the nearest float.
bool readsBackNear(float written, float read) {
    const double tolerance = 5.6e-7 * std::fabs(double{written}) + std::ldexp(1.0, -149);
    return std::fabs(double{read} - double{written}) <= tolerance;
}

constexpr Inputs kUntouched{-7.0f, -7.0f, -7.0f, -7.0f, -7.0f};

void roundTrip(const MemoryFile& file, const Inputs& written) {
    std::string record;
    for (float v : valuesOf(written))
        record += (record.empty() ? "" : ",") + numberText(v);
    record += "\r\n";
    file.write(record);
    Inputs read = kUntouched;
    try {
        read = inputsFromRecord(readSavedRecord(file.path()));
    } catch (const RuntimeFailure& failure) {
        fuzz::fail("a saved record does not read back: " + record + failure.what());
    }
    const auto w = valuesOf(written), r = valuesOf(read);
    for (std::size_t i = 0; i < w.size(); ++i)
        if (!readsBackNear(w[i], r[i]))
            fuzz::fail("value " + std::to_string(i + 1) + " drifts: " + record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MemoryFile file;
    fuzz::Bytes bytes(data, size);
    file.write(bytes.take(size));

    Inputs inputs = kUntouched;
    try {
        inputs = inputsFromRecord(readSavedRecord(file.path()));
    } catch (const RuntimeFailure&) {
        check(sameBits(inputs, kUntouched), "a failed read changed the inputs");
        inputs = DefaultInputs;
    }
    for (float v : valuesOf(inputs))
        check(std::isfinite(v), "a value read is not finite");
    roundTrip(file, inputs);

    fuzz::Bytes floats(data, size);
    if (size >= 20) {
        Inputs raw{floats.floatBits(), floats.floatBits(), floats.floatBits(), floats.floatBits(),
                   floats.floatBits()};
        bool finite = true;
        for (float v : valuesOf(raw))
            finite = finite && std::isfinite(v);
        if (finite) roundTrip(file, raw);
    }
    return 0;
}
