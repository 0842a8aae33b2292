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
#include "core/App.h"
#include "core/NumberText.h"
#include "core/SavedInputs.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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

class Directory {
public:
    Directory() {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "vorb-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        path = pattern;
        file = path / "vorb1.dat";
    }
    ~Directory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    void clear() const {
        for (const auto& entry : fs::directory_iterator(path))
            fs::remove_all(entry.path());
    }
    std::optional<std::string> read() const {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }

    fs::path path, file;
};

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

std::string recordOf(const Inputs& in) {
    return numberText(in.fo) + "," + numberText(in.fx) + "," + numberText(in.R1) + "," +
           numberText(in.R2) + "," + numberText(in.Q1) + "\r\n";
}

void checkState(const ProgramState& state) {
    const Inputs& in = state.inputs;
    for (float v : {in.fo, in.fx, in.R1, in.R2, in.Q1})
        check(std::isfinite(v), "an input is not finite");
    check(state.steps.fxStep >= 0.001f && state.steps.fxStep <= 100.0f, "fx step out of range");
    check(state.steps.qStep >= 0.001f && state.steps.qStep <= 10.0f, "Q step out of range");
    check(state.minQMode == 0 || state.minQMode == 1, "min-Q mode neither on nor off");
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
    static const Directory dir;
    dir.clear();
    fuzz::Bytes bytes(data, size);
    const std::uint8_t length = bytes.byte();
    std::optional<std::string> before;
    if (length != 255) {
        before = std::string(bytes.take(length));
        std::ofstream(dir.file, std::ios::binary) << *before;
    }

    HeadlessPlatform platform(scriptFrom(bytes), nowhere());
    auto app = std::make_unique<App>(platform, AppOptions{dir.file});
    bool exited = false;
    try {
        check(app->startUp() == 0, "the exit status is not 0");
        exited = true;
    } catch (const ScriptFinished&) {
    }

    checkState(app->state);
    checkScreen(app->device().screen());
    if (exited) {
        check(dir.read() == recordOf(app->state.inputs), "the saved record is not the inputs");
        check(dir.entries() == 1, "files left beside vorb1.dat");
    } else {
        check(dir.read() == before, "vorb1.dat changed without an exit");
        check(dir.entries() == (before ? 1u : 0u), "files left in the directory");
    }
    return 0;
}
