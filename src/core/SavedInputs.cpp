#include "core/SavedInputs.h"

#include "base/RuntimeFailure.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, const std::string& reason) {
    throw RuntimeFailure(file.string() + ": " + reason);
}

std::string systemReason(const std::string& what, int error) {
    return what + " (" + std::strerror(error) + ")";
}

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// ---------------------------------------------------------------- reading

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

// ---------------------------------------------------------------- number text

// Unsigned integer in base 2^32 limbs, least significant first: just enough
// to expand a float exactly in decimal.
class BigNumber {
public:
    explicit BigNumber(std::uint32_t value) : limbs_{value} {}

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    std::string decimal() const {
        BigNumber rest = *this;
        std::vector<std::uint32_t> chunks; // base 10^9, least significant first
        while (!rest.isZero())
            chunks.push_back(rest.divide(1'000'000'000));
        if (chunks.empty()) return "0";
        std::string text = std::to_string(chunks.back());
        for (auto it = chunks.rbegin() + 1; it != chunks.rend(); ++it) {
            const std::string chunk = std::to_string(*it);
            text += std::string(9 - chunk.size(), '0') + chunk;
        }
        return text;
    }

private:
    bool isZero() const { return limbs_.size() == 1 && limbs_[0] == 0; }

    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint64_t current = (remainder << 32) | *it;
            *it = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (limbs_.size() > 1 && limbs_.back() == 0)
            limbs_.pop_back();
        return static_cast<std::uint32_t>(remainder);
    }

    std::vector<std::uint32_t> limbs_;
};

// A positive value as digits (no leading zeros) times 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The exact decimal expansion of a finite positive float.
DecimalDigits exactDecimal(float magnitude) {
    // memcpy rather than std::bit_cast, which not every standard library has.
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof magnitude);
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    const std::uint32_t mantissa = biased == 0 ? fraction : fraction | 0x800000;
    const int power2 = (biased == 0 ? 1 : biased) - 150;
    BigNumber n(mantissa);
    if (power2 >= 0) {
        for (int i = 0; i < power2; ++i)
            n.multiply(2);
        return {n.decimal(), 0};
    }
    // m * 2^-k == m * 5^k * 10^-k
    for (int i = 0; i < -power2; ++i)
        n.multiply(5);
    return {n.decimal(), power2};
}

// Seven significant digits, the eighth deciding, half up; no trailing zeros.
void roundToSevenDigits(DecimalDigits& d) {
    if (d.digits.size() > 7) {
        const bool up = d.digits[7] >= '5';
        d.exponent += static_cast<int>(d.digits.size() - 7);
        d.digits.resize(7);
        if (up) {
            auto i = d.digits.size();
            while (i > 0 && d.digits[i - 1] == '9')
                d.digits[--i] = '0';
            if (i == 0)
                d.digits.insert(0, 1, '1');
            else
                ++d.digits[i - 1];
        }
    }
    while (d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
}

std::string layOut(const DecimalDigits& d) {
    const auto& digits = d.digits;
    const int n = static_cast<int>(digits.size());
    const int e = d.exponent;
    const int integerDigits = n + e;
    if (std::abs(e) <= 7 && integerDigits <= 7) {
        if (integerDigits <= 0) {
            std::string text(1, '.');
            text.append(static_cast<std::size_t>(-e - n), '0');
            return text.append(digits);
        }
        if (e >= 0) return digits + std::string(static_cast<std::size_t>(e), '0');
        const auto split = static_cast<std::size_t>(integerDigits);
        return digits.substr(0, split) + "." + digits.substr(split);
    }
    std::string text(1, digits[0]);
    if (n > 1) text.append(1, '.').append(digits, 1);
    const int power = e + n - 1;
    const std::string powerDigits = std::to_string(std::abs(power));
    text += power < 0 ? "E-" : "E+";
    if (powerDigits.size() < 2) text += '0';
    return text + powerDigits;
}

// ---------------------------------------------------------------- writing

std::string recordText(const fs::path& file, const Inputs& inputs) {
    const std::array values{inputs.fo, inputs.fx, inputs.R1, inputs.R2, inputs.Q1};
    std::string record;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            fail(file, "value " + std::to_string(i + 1) + " is not a finite number");
        if (i > 0) record += ',';
        record += numberText(values[i]);
    }
    return record + "\r\n";
}

// A link named like the file is kept as a link; the file it leads to is
// replaced, as an ordinary overwrite would do.
fs::path followLinks(const fs::path& file) {
    fs::path target = file;
    std::error_code error;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
        if (hops == 40) fail(file, "too many levels of symbolic links");
        const fs::path next = fs::read_symlink(target, error);
        if (error) fail(file, systemReason("cannot follow link", error.value()));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

std::string randomSuffix() {
    static std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 16)));
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += alphabet[generator() % alphabet.size()];
    return suffix;
}

// A new file next to the target. O_EXCL creates it or fails, so nothing that
// already has the name, a planted link included, is ever written through.
UniqueFd createTemporary(const fs::path& file, const fs::path& target, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp" + randomSuffix();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return UniqueFd(fd);
        if (errno != EEXIST && errno != EINTR)
            fail(file, systemReason("cannot create " + temporary.string(), errno));
    }
    fail(file, "cannot find an unused temporary name");
}

// Removes the temporary file unless it has been renamed into place.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const fs::path& path) : path_(path) {}
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    ~RemoveUnlessKept() {
        if (!kept_) ::unlink(path_.c_str());
    }
    void keep() { kept_ = true; }

private:
    const fs::path& path_;
    bool kept_ = false;
};

void writeAll(const fs::path& file, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(file, systemReason("cannot write", errno));
        if (n == 0) fail(file, "cannot write (nothing was written)");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The replacement keeps the permissions of the file it replaces.
void keepPermissions(int fd, const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        static_cast<void>(::fchmod(fd, st.st_mode & 07777));
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void syncDirectory(const fs::path& target) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

} // namespace

void loadInputs(const fs::path& file, Inputs& inputs) {
    const UniqueFd fd = openForReading(file);
    ByteStream in(fd.get(), file);
    std::array<float, 5> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        NumberScanner number;
        const std::string which = "value " + std::to_string(i + 1);
        if (!readField(in, number)) fail(file, "ends before " + which + " of 5");
        const std::optional<float> value = number.value();
        if (!value) fail(file, which + " lies beyond the float range");
        values[i] = *value;
    }
    inputs =
        Inputs{.fo = values[0], .fx = values[1], .R1 = values[2], .R2 = values[3], .Q1 = values[4]};
}

void saveInputs(const fs::path& file, const Inputs& inputs) {
    const std::string record = recordText(file, inputs);
    const fs::path target = followLinks(file);
    // The file is replaced by a rename, which needs only the directory to be
    // writable; a file the user may not write must still refuse the save.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT)
        fail(file, systemReason("cannot write", errno));
    fs::path temporary;
    UniqueFd fd = createTemporary(file, target, temporary);
    RemoveUnlessKept cleanup(temporary);
    keepPermissions(fd.get(), target);
    writeAll(file, fd.get(), record);
    if (::fsync(fd.get()) != 0) fail(file, systemReason("cannot write", errno));
    if (::close(fd.release()) != 0) fail(file, systemReason("cannot write", errno));
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail(file, systemReason("cannot replace", errno));
    cleanup.keep();
    syncDirectory(target);
}

std::string numberText(float value) {
    if (!std::isfinite(value)) throw RuntimeFailure(kOverflow);
    if (value == 0.0f) return "0";
    DecimalDigits d = exactDecimal(std::fabs(value));
    roundToSevenDigits(d);
    std::string text = value < 0.0f ? "-" : "";
    return text.append(layOut(d));
}

} // namespace vorb
