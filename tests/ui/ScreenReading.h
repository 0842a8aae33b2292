#pragma once
// Reading the screen back as text and colours, and running the whole program
// on a key script, for the tests of the screens around the main screen.
#include "core/App.h"
#include "device/FakePlatform.h"
#include "device/Font.h"
#include "device/Screen.h"
#include "support/ScreenText.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorb::test {

inline KeyEvent extendedKey(std::uint8_t scanCode) {
    return KeyEvent::extended(scanCode);
}
inline KeyEvent charKey(char c) {
    return KeyEvent::character(static_cast<std::uint8_t>(c));
}

// Whole rows come from support/ScreenText.h; this is the part of a row.
inline std::string rowText(const Screen& screen, int row, int column, int length) {
    return textAt(screen, row, column, length);
}

inline bool rowBlank(const Screen& screen, int row) {
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (screen.pixel(x, y) != 0) return false;
        }
    }
    return true;
}

// True when every lit pixel of the cells has the colour (blank cells pass).
inline bool cellsInColour(const Screen& screen, int row, int column, int length, int colour) {
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
        for (int x = (column - 1) * 8; x < (column - 1 + length) * 8; ++x) {
            const int p = screen.pixel(x, y);
            if (p != 0 && p != colour) return false;
        }
    }
    return true;
}

inline bool samePixels(const Screen& a, const Screen& b) {
    return std::equal(a.pixels(), a.pixels() + Screen::kWidth * Screen::kHeight, b.pixels());
}

// The whole program on a key script: it runs until it ends or waits with no
// key left, and the screen is then as the program left it at that point.
class ScriptedRun {
public:
    explicit ScriptedRun(const std::vector<KeyEvent>& keys)
        : dir_(makeDirectory()), app_(platform_, AppOptions{dir_ / "vorb1.dat"}) {
        for (const KeyEvent& key : keys)
            platform_.type(key);
        try {
            exitStatus_ = app_.startUp();
        } catch (const NoMoreKeys&) {
        }
    }
    ~ScriptedRun() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    const Screen& screen() { return app_.device().screen(); }
    ScreenDevice& device() { return app_.device(); }
    // Set when the program ended; empty while it still waits for a key.
    std::optional<int> exitStatus() const { return exitStatus_; }

private:
    static std::filesystem::path makeDirectory() {
        std::string name = (std::filesystem::temp_directory_path() / "vorb-ui-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary directory");
        return name;
    }

    FakePlatform platform_;
    std::filesystem::path dir_;
    App app_;
    std::optional<int> exitStatus_;
};

// Runs are large (they hold the whole screen), so they live on the heap.
inline std::unique_ptr<ScriptedRun> run(const std::vector<KeyEvent>& keys) {
    return std::make_unique<ScriptedRun>(keys);
}

} // namespace vorb::test
