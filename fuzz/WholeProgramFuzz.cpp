// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The whole program on the headless platform, from any saved-inputs file and
// with any keys: it never crashes or hangs (libFuzzer's timeout), it keeps
// its state in range and its screen in the palette, an exit leaves exactly
// the record of the inputs in vorb1.dat and nothing else beside it, and a
// run that does not exit leaves the file as it was.
//
// Input: a length byte L, then L bytes of vorb1.dat (L = 255: no file); then
// keys, one per byte: 0x00-0x7F that character; 0x80-0xBF an extended key
// of the table below; 0xC0-0xDF the next 2 to 9 keys pressed together;
// 0xE0-0xEF the character of the next byte; 0xF0-0xFF a bare Shift.
#include "FuzzSupport.h"
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace vorb;
using fuzz::check;
namespace fs = std::filesystem;

constexpr std::uint8_t kExtendedKeys[] = {
    scan::F1,        scan::F2,      scan::F3,       scan::F7,       scan::F9,       scan::F10,
    scan::F12,       scan::Up,      scan::Down,     scan::Left,     scan::Right,    scan::PgUp,
    scan::PgDn,      scan::Ins,     scan::Del,      scan::Home,     scan::End,      scan::CtrlLeft,
    scan::CtrlRight, scan::CtrlEnd, scan::CtrlHome, 16 /* Alt+Q */, 50 /* Alt+M */,
};

constexpr const char* kSavedInputs = kSavedRecordName;

// The directory of every run, in memory where the system has a RAM disk.
const test::TempDir& runDirectory() {
    static const test::TempDir dir(fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                          : fs::temp_directory_path());
    return dir;
}

KeyEvent keyFor(std::uint8_t b, fuzz::Bytes& bytes) {
    if (b < 0x80) return KeyEvent::key(KeyCode::character(b));
    if (b < 0xC0)
        return KeyEvent::key(
            KeyCode::extended(kExtendedKeys[(b - 0x80) % std::size(kExtendedKeys)]));
    if (b < 0xF0) return KeyEvent::key(KeyCode::character(bytes.byte()));
    return KeyEvent::bare();
}

KeyScript scriptFrom(fuzz::Bytes& bytes) {
    KeyScript script;
    while (!bytes.empty()) {
        const std::uint8_t b = bytes.byte();
        if (b >= 0xC0 && b < 0xE0) {
            KeyDelivery group;
            for (int n = (b & 7) + 2; n > 0 && !bytes.empty(); --n) {
                const std::uint8_t k = bytes.byte();
                if (k >= 0xC0 && k < 0xE0) continue; // no group inside a group
                group.push_back(keyFor(k, bytes));
            }
            if (!group.empty()) script.push_back(group);
        } else {
            script.push_back({keyFor(b, bytes)});
        }
    }
    return script;
}

std::string recordTextOf(const Inputs& in) {
    return numberText(in.fo) + "," + numberText(in.fx) + "," + numberText(in.R1) + "," +
           numberText(in.R2) + "," + numberText(in.Q1) + "\r\n";
}

void checkState(const ProgramState& state) {
    const Inputs& in = state.inputs;
    for (float v : {in.fo, in.fx, in.R1, in.R2, in.Q1})
        check(std::isfinite(v), "an input is not finite");
    check(state.steps.fxStep >= 0.001f && state.steps.fxStep <= 100.0f, "fx step out of range");
    check(state.steps.qStep >= 0.001f && state.steps.qStep <= 10.0f, "Q step out of range");
}

VORB_FUZZ_UNTRACED void checkScreen(const Screen& screen) {
    const std::uint8_t* pixels = screen.pixels();
    for (int i = 0; i < Screen::kWidth * Screen::kHeight; ++i)
        check(pixels[i] < Screen::kColours, "a pixel beyond the palette");
    for (const Rgb6& c : screen.palette())
        check(c.red <= 63 && c.green <= 63 && c.blue <= 63, "a palette entry beyond 6 bits");
}

std::ostream& nowhere() {
    static std::ostringstream sink;
    sink.str({});
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    const test::TempDir& dir = runDirectory();
    for (const std::string& name : dir.names())
        fs::remove_all(dir / name);
    fuzz::Bytes bytes(data, size);
    const std::uint8_t length = bytes.byte();
    std::optional<std::string> before;
    if (length != 255) {
        before = std::string(bytes.take(length));
        dir.write(kSavedInputs, *before);
    }

    HeadlessPlatform platform(scriptFrom(bytes), nowhere());
    auto app = std::make_unique<App>(platform, AppOptions{dir / kSavedInputs});
    bool exited = false;
    try {
        check(app->startUp() == 0, "the exit status is not 0");
        exited = true;
    } catch (const ScriptFinished&) {
    }

    checkState(app->state);
    checkScreen(app->device().screen());
    if (exited) {
        check(dir.read(kSavedInputs) == recordTextOf(app->state.inputs),
              "the saved record is not the inputs");
        check(dir.names().size() == 1, "files left beside vorb1.dat");
    } else {
        check(dir.read(kSavedInputs) == before, "vorb1.dat changed without an exit");
        check(dir.names().size() == (before ? 1u : 0u), "files left in the directory");
    }
    return 0;
}
