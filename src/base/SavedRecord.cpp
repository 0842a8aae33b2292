#include "base/SavedRecord.h"

#include "base/RuntimeFailure.h"
#include "base/UniqueFd.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace vorb {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, const std::string& reason) {
    throw RuntimeFailure(file.string() + ": " + reason);
}

std::string systemReason(const std::string& what, int error) {
    return what + " (" + std::strerror(error) + ")";
}

constexpr int endOfStream = -1;
constexpr unsigned char ctrlZ = 26;

// The file's bytes through a small buffer; a Ctrl-Z ends the stream just as
// the end of the file does, and nothing behind it is read.
class ByteStream {
public:
    ByteStream(int fd, const fs::path& file) : fd_(fd), file_(file) {}

    int peek() {
        if (pos_ == len_ && !ended_) refill();
        if (!ended_ && buffer_[pos_] == ctrlZ) ended_ = true;
        return ended_ ? endOfStream : buffer_[pos_];
    }
    int get() {
        const int c = peek();
        if (c != endOfStream) ++pos_;
        return c;
    }
    bool skip(unsigned char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

private:
    void refill() {
        ssize_t n = 0;
        do {
            n = ::read(fd_, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) fail(file_, systemReason("cannot read", errno));
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
        ended_ = n == 0;
    }

    int fd_;
    const fs::path& file_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
};

// Every float and every midpoint between two neighbouring floats has at most
// 113 significant digits. Keeping more than that, plus one digit standing for
// any nonzero digits dropped behind them, rounds exactly as the full digit
// string would, however long the field is.
constexpr std::size_t keptDigits = 128;
// Larger exponents than this are out of range (or zero) all the same; the cap
// only keeps the arithmetic from overflowing on absurdly long digit runs.
constexpr std::int64_t exponentCap = 1'000'000'000'000'000;

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isSign(unsigned char c) {
    return c == '+' || c == '-';
}
bool isExponentMark(unsigned char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Converts one field byte by byte as it is read, in fixed space: sign,
// digits with an optional point, an optional E or D exponent. The first byte
// that does not fit ends the number; the rest of the field is ignored.
class NumberScanner {
public:
    void feed(unsigned char c) {
        if (c == '\t' || c == '\n') return; // joins the digits on both sides
        switch (state_) {
        case State::start:
            if (isSign(c)) {
                negative_ = c == '-';
                state_ = State::afterSign;
                return;
            }
            [[fallthrough]];
        case State::afterSign:
            if (isDigit(c)) {
                addDigit(c, false);
                state_ = State::integer;
            } else {
                state_ = c == '.' ? State::fraction : State::done;
            }
            return;
        case State::integer:
            if (isDigit(c))
                addDigit(c, false);
            else
                state_ = c == '.' ? State::fraction : afterMantissa(c);
            return;
        case State::fraction:
            if (isDigit(c))
                addDigit(c, true);
            else
                state_ = afterMantissa(c);
            return;
        case State::exponentStart:
            if (isSign(c)) {
                exponentNegative_ = c == '-';
                state_ = State::exponentSign;
                return;
            }
            [[fallthrough]];
        case State::exponentSign:
        case State::exponent:
            if (isDigit(c)) {
                addExponentDigit(c);
                state_ = State::exponent;
            } else {
                state_ = State::done;
            }
            return;
        case State::done:
            return;
        }
    }

    // The nearest float, or nothing when the value lies beyond the float range.
    std::optional<float> value() const {
        if (count_ == 0) return 0.0f;
        const std::int64_t scale = pointPosition_ + (exponentNegative_ ? -exponent_ : exponent_);
        // The magnitude lies in [10^(scale - 1), 10^scale).
        if (scale > 39) return std::nullopt; // at least 1E+39
        if (scale < -46) return 0.0f;        // below half the least subnormal float
        std::string text(digits_.data(), count_);
        if (inexact_) text += '1';
        // An integer with an exponent: no decimal point, so no locale matters.
        const auto digitCount = static_cast<std::int64_t>(text.size());
        text += 'e' + std::to_string(scale - digitCount);
        const float magnitude = std::strtof(text.c_str(), nullptr);
        if (std::isinf(magnitude)) return std::nullopt;
        if (magnitude == 0.0f) return 0.0f; // an underflow keeps no sign
        return negative_ ? -magnitude : magnitude;
    }

private:
    enum class State {
        start,
        afterSign,
        integer,
        fraction,
        exponentStart,
        exponentSign,
        exponent,
        done
    };

    static State afterMantissa(unsigned char c) {
        return isExponentMark(c) ? State::exponentStart : State::done;
    }

    void addDigit(unsigned char c, bool inFraction) {
        if (count_ == 0 && c == '0') {
            if (inFraction) --pointPosition_;
            return;
        }
        if (!inFraction) ++pointPosition_;
        if (count_ < keptDigits)
            digits_[count_++] = static_cast<char>(c);
        else if (c != '0')
            inexact_ = true;
    }

    void addExponentDigit(unsigned char c) {
        if (exponent_ < exponentCap) exponent_ = exponent_ * 10 + (c - '0');
    }

    State state_ = State::start;
    bool negative_ = false;
    // The magnitude is 0.d1d2d3... times 10^(pointPosition_ + exponent).
    std::array<char, keptDigits> digits_{};
    std::size_t count_ = 0;
    bool inexact_ = false;
    std::int64_t pointPosition_ = 0;
    bool exponentNegative_ = false;
    std::int64_t exponent_ = 0;
};

// After a blank that ended a field: more blanks, then one comma or one line
// end belong to the same separator.
void skipSeparatorAfterBlank(ByteStream& in) {
    while (in.skip(' ')) {
    }
    if (!in.skip(',') && in.skip('\r')) in.skip('\n');
}

// Reads one field into the scanner; false when the stream ends before it.
bool readField(ByteStream& in, NumberScanner& number) {
    while (in.skip(' ')) {
    }
    if (in.peek() == endOfStream) return false;
    for (;;) {
        const int c = in.get();
        if (c == endOfStream || c == ',') return true;
        if (c == '\r') {
            in.skip('\n');
            return true;
        }
        if (c == ' ') {
            skipSeparatorAfterBlank(in);
            return true;
        }
        if (c != '\0') number.feed(static_cast<unsigned char>(c));
    }
}

UniqueFd openForReading(const fs::path& file) {
    // Non-blocking, so that a named pipe cannot hang the start; it is
    // refused below like everything else that is not a plain file.
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(file, systemReason("cannot open", errno));
    UniqueFd guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(file, systemReason("cannot open", errno));
    if (S_ISDIR(st.st_mode)) fail(file, "is a directory");
    if (!S_ISREG(st.st_mode)) fail(file, "is not a regular file");
    return guard;
}
} // namespace

std::array<float, kSavedValues> readSavedRecord(const fs::path& file) {
    const UniqueFd fd = openForReading(file);
    ByteStream in(fd.get(), file);
    std::array<float, kSavedValues> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        NumberScanner number;
        const std::string which = "value " + std::to_string(i + 1);
        if (!readField(in, number)) fail(file, "ends before " + which + " of 5");
        const std::optional<float> value = number.value();
        if (!value) fail(file, which + " lies beyond the float range");
        values[i] = *value;
    }
    return values;
}

} // namespace vorb
