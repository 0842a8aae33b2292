// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The drawing-macro interpreter on any text, in any viewport: it refuses a
// text exactly when a second reader written from the macro rules refuses it
// (with the same error, after the same commands), leaves the pen and the
// drawing colour where that reader says, never draws outside the viewport,
// and draws the last move in the drawing colour.
#include "FuzzSupport.h"
#include "base/RuntimeFailure.h"
#include "device/ScreenDevice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vorb;
using fuzz::check;

// Changes only the ASCII letters a to z and leaves every other byte as it is, whatever the locale.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameCharacter(char c) {
    return isDigit(c) || (upper(c) >= 'A' && upper(c) <= 'Z') || c == '_';
}

// Keeps the colour in force when the move was made, since a later C changes colour_ without
// drawing.
struct Move {
    int fromX, fromY, toX, toY;
    int colour;
};

// The macro rules, read straight: blanks and tabs are ignored everywhere, so
// they go first.
class ReferenceMacro {
public:
    ReferenceMacro(std::string_view text, std::array<std::pair<std::string, std::int16_t>, 2> vars,
                   int penX, int penY, int colour)
        : x_(penX), y_(penY), colour_(colour), vars_(std::move(vars)) {
        // Dropping blanks first joins what they split: "R1 2" is read as R12, and a variable name
        // may have blanks inside it.
        for (char c : text)
            if (c != ' ' && c != '\t') text_ += c;
    }

    // The error the text ends with, or nothing.
    std::optional<std::string> run() {
        // The first error ends the run, but position and colour keep what the earlier commands
        // did, so they can be compared with the device after a refusal too.
        try {
            while (i_ < text_.size())
                command();
        } catch (const std::string& error) {
            return error;
        }
        return std::nullopt;
    }

    int x_, y_, colour_;
    // Empty when no move was made or the latest one was blank.
    std::optional<Move> lastDrawn;

private:
    [[noreturn]] static void illegal() { throw std::string(kIllegalFunctionCall); }

    void command() {
        switch (upper(text_[i_++])) {
        case 'U':
            moveBy(0, -countOrOne());
            return;
        case 'D':
            moveBy(0, countOrOne());
            return;
        case 'L':
            moveBy(-countOrOne(), 0);
            return;
        case 'R':
            moveBy(countOrOne(), 0);
            return;
        case 'M': {
            // The sign of x alone decides, before number() consumes it: from (10,10), M+5,3 ends
            // at (15,13), while M5,-3 goes to the absolute point (5,-3).
            const bool relative = i_ < text_.size() && (text_[i_] == '+' || text_[i_] == '-');
            const int x = number();
            if (i_ == text_.size() || text_[i_] != ',') illegal();
            ++i_;
            const int y = number();
            if (relative) {
                moveBy(x, y);
            } else {
                moveTo(x, y);
            }
            return;
        }
        case 'B':
            // Only sets a flag, which lasts through commands that don't move: in BC4R5 the R5 is
            // still blank.
            blank_ = true;
            return;
        case 'C': {
            const int c = number();
            if (c < 0 || c > 15) illegal();
            colour_ = c;
            return;
        }
        default:
            illegal();
        }
    }
    bool numberFollows() const {
        if (i_ == text_.size()) return false;
        const char c = text_[i_];
        return isDigit(c) || c == '+' || c == '-' || c == '=';
    }
    // A bare letter moves by one, and a negative count turns the direction round, so U-3 goes down
    // 3.
    int countOrOne() { return numberFollows() ? number() : 1; }
    int number() {
        if (!numberFollows()) illegal();
        int sign = 1;
        // The sign may be the last character, so the position is tested again before the next
        // read.
        if (text_[i_] == '+' || text_[i_] == '-') sign = text_[i_++] == '-' ? -1 : 1;
        if (i_ < text_.size() && text_[i_] == '=') {
            ++i_;
            const std::size_t start = i_;
            while (i_ < text_.size() && isNameCharacter(text_[i_]))
                ++i_;
            const std::string name = text_.substr(start, i_ - start);
            // The semicolon is required even when the name ends the text.
            if (name.empty() || i_ == text_.size() || text_[i_] != ';') illegal();
            ++i_;
            for (const auto& [known, value] : vars_) {
                // The sizes are compared first because std::equal takes its length from `name`
                // alone and would otherwise read past a shorter `known`.
                if (name.size() == known.size() &&
                    std::equal(name.begin(), name.end(), known.begin(),
                               [](char a, char b) { return upper(a) == upper(b); }))
                    return sign * value;
            }
            illegal();
        }
        const std::size_t start = i_;
        int value = 0;
        while (i_ < text_.size() && isDigit(text_[i_])) {
            // Digits after the fifth are counted but not added, so the value stays at most 99999
            // and a long run of digits cannot overflow the int.
            if (i_ - start < 5) value = value * 10 + (text_[i_] - '0');
            ++i_;
        }
        const std::size_t digits = i_ - start;
        // Five digits pass only at the very end of the text: R12345 is a number, R12345U is
        // illegal, and so is a five-digit x, which a comma must follow.
        if (digits == 0 || digits > 5 || (digits == 5 && i_ != text_.size())) illegal();
        return sign * value;
    }
    void moveBy(int dx, int dy) { moveTo(x_ + dx, y_ + dy); }
    void moveTo(int x, int y) {
        // The sums are made in int, so they arrive here unwrapped: R32767 from x = 639 gives 33406
        // and is an overflow. The throw comes before any change, so the pen stays put.
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767) throw std::string(kOverflow);
        if (blank_) {
            lastDrawn.reset();
        } else {
            lastDrawn = Move{x_, y_, x, y, colour_};
        }
        // B covers one completed move only.
        blank_ = false;
        x_ = x;
        y_ = y;
    }

    std::string text_;
    std::size_t i_ = 0;
    std::array<std::pair<std::string, std::int16_t>, 2> vars_;
    bool blank_ = false;
};

// The palette limit holds for every pixel, inside the viewport or out; the comparison with the
// earlier picture is for those outside, the edges counting as inside.
VORB_FUZZ_UNTRACED void checkOutside(const std::uint8_t* now, const std::uint8_t* before, int left,
                                     int top, int right, int bottom) {
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const int i = y * Screen::kWidth + x;
            if (now[i] >= 16) fuzz::fail("a pixel beyond the palette");
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            if (!inside && now[i] != before[i]) fuzz::fail("drawn outside the viewport");
        }
    }
}

} // namespace

// The first 26 bytes give the viewport, fill, border, pen, colour and the two variables, in that
// order; the rest is the macro text. Changing the order or number of reads gives saved inputs
// another meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // For libFuzzer, -1 keeps the input out of the corpus.
    if (size > 4096) return -1;
    fuzz::Bytes bytes(data, size);
    test::ScriptedPlatform platform;
    fuzz::failAfterTheScript(platform);
    ScreenDevice device(platform);
    device.setScreenMode();
    const int x1 = bytes.inRange(0, 639), y1 = bytes.inRange(0, 479);
    const int x2 = bytes.inRange(0, 639), y2 = bytes.inRange(0, 479);
    const int fill = bytes.inRange(-1, 15), border = bytes.inRange(-1, 15);
    try {
        device.setViewport(x1, y1, x2, y2, fill, border);
    } catch (const RuntimeFailure&) {
        return 0; // corners on one line: no viewport, nothing to draw in
    }
    const int penX = bytes.inRange(0, 639), penY = bytes.inRange(0, 479);
    const int colour = bytes.inRange(0, 15);
    // The starting state is set by a macro too, such as BM320,240C7, where B keeps the set-up move
    // from drawing.
    device.drawMacro("BM" + std::to_string(penX) + "," + std::to_string(penY) + "C" +
                     std::to_string(colour));
    check(device.graphics().pen() ==
              PixelPoint{static_cast<std::int16_t>(penX), static_cast<std::int16_t>(penY)},
          "the pen is not where the set-up put it");

    // The low 16 bits are kept, so a variable can have any int16 value, negative ones included.
    const std::int16_t a = static_cast<std::int16_t>(bytes.u32());
    const std::int16_t b = static_cast<std::int16_t>(bytes.u32());
    const MacroVariable variables[] = {{"colour", &a}, {"Scale_2", &b}};
    const std::string_view text = bytes.rest();

    const Screen& screen = device.screen();
    // Copied after the viewport and pen are set up, so that the fill and border don't count as
    // drawing by the macro under test.
    const std::vector<std::uint8_t> before(screen.pixels(),
                                           screen.pixels() + Screen::kWidth * Screen::kHeight);
    std::optional<std::string> error;
    try {
        device.drawMacro(text, variables);
    } catch (const RuntimeFailure& failure) {
        error = failure.what();
    }

    ReferenceMacro reference(text, {{{"colour", a}, {"Scale_2", b}}}, penX, penY, colour);
    // Two empty optionals mean that both accepted the text; otherwise the error texts must be
    // equal.
    check(error == reference.run(), "the outcome differs");
    const PixelPoint pen = device.graphics().pen();
    check(pen.x == reference.x_ && pen.y == reference.y_, "the pen differs");
    check(device.graphics().drawingColour() == reference.colour_, "the colour differs");

    const Viewport& view = device.viewport();
    checkOutside(screen.pixels(), before.data(), view.left(), view.top(), view.right(),
                 view.bottom());
    if (const auto& m = reference.lastDrawn) {
        const auto expect = [&](int x, int y) {
            if (view.contains(x, y))
                check(screen.pixel(x, y) == m->colour, "the last move is not drawn");
        };
        // Both ends are checked for any move, but the pixels between them only for horizontal and
        // vertical ones, where the path is plain. Points outside the viewport are passed over.
        expect(m->toX, m->toY);
        expect(m->fromX, m->fromY);
        if (m->fromX == m->toX)
            for (int y = std::min(m->fromY, m->toY); y <= std::max(m->fromY, m->toY); ++y)
                expect(m->fromX, y);
        if (m->fromY == m->toY)
            for (int x = std::min(m->fromX, m->toX); x <= std::max(m->fromX, m->toX); ++x)
                expect(x, m->fromY);
    }
    return 0;
}
