// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Load.h"

#include "base/DecimalText.h"
#include "base/PortableMath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

namespace vorb::rf {
namespace {

// Angular frequency in rad/s. impedanceSlope also calls it with 1.0 to get the bare factor 2 pi.
double omega(double f) {
    return 2.0 * std::numbers::pi * f;
}

// The text's length comes from result.ptr, since the buffer holds no terminator.
std::string shortestText(double value) {
    std::array<char, 32> buffer;
    const auto result = toChars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Seven digits: a single-precision frequency reads as it was given.
std::string megahertz(double fHz) {
    std::ostringstream out;
    out.precision(7);
    out << fHz / 1e6 << " MHz";
    return out.str();
}

// Four significant digits, for the report's description of a part.
std::string fourDigits(double value) {
    std::ostringstream out;
    out.precision(4);
    out << value;
    return out.str();
}

// The table rises, so the last prefix not above |value| wins: 1.121e-7 with "H" passes p and n,
// stops short of u and gives "112.1 nH". Anything below 1e-12, zero included, stays with p, and
// values of 1000 or more keep the plain unit.
std::string engineering(double value, const char* unit) {
    static constexpr std::array<std::pair<double, const char*>, 5> kPrefixes{
        {{1e-12, "p"}, {1e-9, "n"}, {1e-6, "u"}, {1e-3, "m"}, {1, ""}}};
    auto chosen = kPrefixes.front();
    for (const auto& p : kPrefixes)
        if (std::fabs(value) >= p.first) chosen = p;
    return fourDigits(value / chosen.first) + " " + chosen.second + unit;
}

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can give for bytes above 127, such as those of the ohm sign.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Case is folded in text alone, so end must be passed in lower case.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && lower(text.substr(text.size() - end.size())) == end;
}

// ---- the option text ------------------------------------------------------

// Reads numbers, signs and letters off the front of the text.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool done() {
        skipBlanks();
        return rest_.empty();
    }
    // Compares without regard to case, so word must be lower case. On a mismatch nothing but
    // leading blanks is consumed, which lets the caller try another word at the same place.
    bool take(std::string_view word) {
        skipBlanks();
        if (lower(rest_.substr(0, word.size())) != word) return false;
        rest_.remove_prefix(word.size());
        return true;
    }
    // An unsigned number, with k or M for a thousand or a million after it or
    // in place of its point ("2k5").
    std::optional<double> number() {
        skipBlanks();
        const char* begin = rest_.data();
        const char* end = begin + rest_.size();
        double value = 0;
        // Fixed notation stops in front of an "e", so the block below can tell a number without an
        // exponent from one with a broken exponent.
        auto [ptr, ec] = fromChars(begin, end, value, std::chars_format::fixed);
        // A sign in front is refused here, because signs belong to sign(): in "25-j10" the minus
        // stands before the j, not before the digits.
        if (ec != std::errc() || begin == end || *begin == '-' || *begin == '+') return {};
        // An exponent is read only when it is complete, so that "1e" stays an error.
        if (ptr != end && (*ptr == 'e' || *ptr == 'E')) {
            double scientific = 0;
            const auto more = fromChars(begin, end, scientific);
            // If the second reading ends where the first did, no exponent digits followed the "e",
            // and the number is refused.
            if (more.ec != std::errc() || more.ptr == ptr) return {};
            value = scientific;
            ptr = more.ptr;
        }
        rest_.remove_prefix(static_cast<std::size_t>(ptr - begin));
        // The case counts: "K" and "m" are left in the text, where impedanceText's check for the
        // end then refuses them.
        if (!rest_.empty() && (rest_.front() == 'k' || rest_.front() == 'M')) {
            const double scale = rest_.front() == 'k' ? 1e3 : 1e6;
            rest_.remove_prefix(1);
            value *= scale;
            // "2k5": the digits after the prefix are the fraction.
            if (!rest_.empty() && std::isdigit(static_cast<unsigned char>(rest_.front())) &&
                std::floor(value / scale) == value / scale) {
                // "2k5" arrives here with value 2000 and "5" left over: the digits become "0.5",
                // and 0.5 * 1000 brings the value to 2500. After "1.2k" the floor test fails, so
                // digits that follow stay unread.
                const char* digits = rest_.data();
                std::size_t n = 0;
                while (n < rest_.size() && std::isdigit(static_cast<unsigned char>(digits[n])))
                    ++n;
                double fraction = 0;
                const std::string text = "0." + std::string(digits, n);
                fromChars(text.data(), text.data() + text.size(), fraction);
                value += fraction * scale;
                rest_.remove_prefix(n);
            }
        }
        // The scaling can push a large number to infinity, so finiteness is tested last.
        if (!std::isfinite(value)) return {};
        return value;
    }
    // '+' or '-' as +1 or -1.
    std::optional<double> sign() {
        // An absent sign is no error: the empty result tells impedanceText that no reactance
        // follows.
        skipBlanks();
        if (rest_.empty() || (rest_.front() != '+' && rest_.front() != '-')) return {};
        const double s = rest_.front() == '+' ? 1.0 : -1.0;
        rest_.remove_prefix(1);
        return s;
    }

private:
    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
            rest_.remove_prefix(1);
    }
    std::string_view rest_;
};

// Accepts R, then optionally a sign, "j" and a number, then an optional unit. "25-j10" gives R =
// 25, s = -1, x = 10 and so 25 - j10. The j must stand before its number and R must be given, so
// "25+10j" and "j10" are both refused.
std::optional<Complex> impedanceText(std::string_view text) {
    Cursor c(text);
    const std::optional<double> R = c.number();
    if (!R) return {};
    double X = 0;
    if (const std::optional<double> s = c.sign()) {
        if (!c.take("j")) return {};
        const std::optional<double> x = c.number();
        if (!x) return {};
        X = *s * *x;
    }
    if (!c.take("ohm")) c.take("\xce\xa9"); // the ohm sign
    // Whatever is left over spoils the whole text, so that a mistyped ending is not silently
    // dropped.
    if (!c.done()) return {};
    return Complex(*R, X);
}

// ---- the Touchstone file --------------------------------------------------

enum class Parameter { S, Y, Z };
// How a point's two values are read: magnitude and angle, magnitude in dB and angle, or real and
// imaginary part.
enum class Format { MA, DB, RI };

// The initial values stand for whatever the option line leaves out, so a bare "#" means GHz, S, MA
// and 50 ohm.
struct Options {
    double unitHz = 1e9;
    Parameter parameter = Parameter::S;
    Format format = Format::MA;
    double reference = 50;
};

// Makes one pass over the text. The first option line fills options_, and each data point after it
// is converted with those settings. The reader holds a view of the text and a reference to the
// name, so both must outlive it.
class FileReader {
public:
    FileReader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    MeasuredLoad read() {
        MeasuredLoad load;
        load.name = name_;
        std::size_t start = 0;
        // The <= gives an empty text, or the end after a last newline, one more empty line, which
        // readLine skips. start then becomes size + 1 and ends the loop.
        while (start <= text_.size()) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            // Counted before the line is read, so that messages number lines from 1.
            ++line_;
            readLine(text_.substr(start, end - start), load);
            start = end + 1;
        }
        // These two errors concern the whole file, hence no line number. The option check must
        // come before options_ is dereferenced below.
        if (!options_) fail("no option line (# ...)", false);
        if (load.points.empty()) fail("no data", false);
        load.reference = options_->reference;
        return load;
    }

private:
    // Being noreturn, it lets callers carry on after a failed check as if the condition held.
    [[noreturn]] void fail(const std::string& why, bool atLine = true) const {
        throw LoadError(name_ + (atLine ? ", line " + std::to_string(line_) : "") + ": " + why);
    }

    void readLine(std::string_view line, MeasuredLoad& load) {
        line = line.substr(0, line.find('!'));
        const std::vector<std::string_view> words = split(line);
        if (words.empty()) return;
        // front() of the word is valid because split yields no empty words.
        if (words.front().front() == '#') {
            // Only the first option line counts, as in the format's own rule.
            if (!options_) options_ = readOptions(line.substr(line.find('#') + 1));
            return;
        }
        // Tested before the missing option line, so that a file opening with such a keyword gets
        // the message that explains it.
        if (words.front().front() == '[')
            fail("'" + std::string(words.front()) +
                 "' is a Touchstone 2.0 keyword; a load is read from a 1.x .s1p file");
        if (!options_) fail("data before the option line (# ...)");
        if (words.size() % 3 != 0)
            fail(std::to_string(words.size()) +
                 " values; each point of a one-port is a frequency and two values");
        // The points so far go along with each call, so the rising order is checked within a line
        // as well as from line to line.
        for (std::size_t i = 0; i < words.size(); i += 3)
            load.points.push_back(point(words[i], words[i + 1], words[i + 2], load.points));
    }

    // Words are taken from left to right, so a repeated setting overrides the earlier one. R also
    // consumes the word after it.
    Options readOptions(std::string_view text) const {
        Options o;
        const std::vector<std::string_view> words = split(text);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string w = lower(words[i]);
            if (w == "hz" || w == "khz" || w == "mhz" || w == "ghz") {
                o.unitHz = w == "hz" ? 1 : w == "khz" ? 1e3 : w == "mhz" ? 1e6 : 1e9;
            } else if (w == "s" || w == "y" || w == "z") {
                o.parameter = w == "s" ? Parameter::S : w == "y" ? Parameter::Y : Parameter::Z;
            } else if (w == "g" || w == "h") {
                fail(std::string(words[i]) + " parameters describe a two-port, not a load");
            } else if (w == "ma" || w == "db" || w == "ri") {
                o.format = w == "ma" ? Format::MA : w == "db" ? Format::DB : Format::RI;
            } else if (w == "r") {
                if (i + 1 == words.size()) fail("R without its resistance");
                o.reference = number(words[++i]);
                if (!(o.reference > 0)) fail("the reference resistance must lie above 0 ohm");
            } else {
                fail("'" + std::string(words[i]) + "' is not an option of the # line");
            }
        }
        return o;
    }

    MeasuredPoint point(std::string_view f, std::string_view a, std::string_view b,
                        const std::vector<MeasuredPoint>& before) const {
        MeasuredPoint p;
        // Each factor is finite, but the product with the unit may still overflow, hence the
        // second finiteness test.
        p.f = number(f) * options_->unitHz;
        if (!(p.f >= 0) || !std::isfinite(p.f)) fail("the frequency must not be below 0");
        // Equal frequencies are refused too: interpolatedGamma searches the points by order and
        // divides by the difference of two neighbours.
        if (!before.empty() && !(p.f > before.back().f))
            fail("the frequency " + megahertz(p.f) + " is not above the one before it");
        // Y and Z values count as already divided by their reference, so 1 stands for a match. z =
        // 2 gives (2 - 1) / (2 + 1) = 1/3, and the same load as y = 0.5 gives 0.5 / 1.5 = 1/3.
        const Complex v = value(number(a), number(b));
        const Complex one(1.0);
        switch (options_->parameter) {
        case Parameter::S:
            p.gamma = v;
            break;
        case Parameter::Z:
            p.gamma = (v - one) / (v + one);
            break;
        case Parameter::Y:
            p.gamma = (one - v) / (one + v);
            break;
        }
        // Written as a negation so that NaN fails too. Points inside the unit circle keep every
        // straight line between them inside it, so 1 - gamma cannot reach zero when impedance
        // interpolates.
        if (!(abs(p.gamma) < 1.0))
            fail("the load at " + megahertz(p.f) + " has |S11| = " + fourDigits(abs(p.gamma)) +
                 "; a load must take power (|S11| below 1)");
        return p;
    }

    // Angles are in degrees. In DB form a is 20 log10 of the magnitude, so -20 gives 0.1 and a
    // negative a is ordinary, while in MA form it is an error.
    Complex value(double a, double b) const {
        const double angle = b * std::numbers::pi / 180.0;
        switch (options_->format) {
        case Format::RI:
            return {a, b};
        case Format::MA:
            if (a < 0) fail("a magnitude must not be below 0");
            return polar(a, angle);
        case Format::DB:
            return polar(portable::pow(10.0, a / 20.0), angle);
        }
        return {};
    }

    // The whole word must be used up, so "1.5x" is refused. A leading plus is skipped by hand, as
    // the from_chars family does not accept one. The word must not be empty.
    double number(std::string_view word) const {
        double v = 0;
        const char* begin = word.data() + (word.front() == '+' ? 1 : 0);
        const char* end = word.data() + word.size();
        const auto [ptr, ec] = fromChars(begin, end, v);
        if (ec != std::errc() || ptr != end || !std::isfinite(v))
            fail("'" + std::string(word) + "' is not a number");
        return v;
    }

    // Counting '\r' as a blank lets files with CRLF line ends read like others. The words are
    // views into the line and hold no copy.
    static std::vector<std::string_view> split(std::string_view line) {
        std::vector<std::string_view> words;
        std::size_t i = 0;
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == ','; };
        while (i < line.size()) {
            while (i < line.size() && blank(line[i]))
                ++i;
            std::size_t j = i;
            while (j < line.size() && !blank(line[j]))
                ++j;
            if (j > i) words.push_back(line.substr(i, j - i));
            i = j;
        }
        return words;
    }

    std::string_view text_;
    const std::string& name_;
    int line_ = 0;
    std::optional<Options> options_;
};

// A sweep's end may be worked out by another route than the file's figure
// for the same frequency: so little beyond the file's range counts as its end.
constexpr double kRangeSlack = 1e-9;

Complex interpolatedGamma(const MeasuredLoad& m, double f) {
    const std::vector<MeasuredPoint>& p = m.points;
    const double lowest = p.front().f, highest = p.back().f;
    // With a highest frequency of 30 MHz the slack is 0.03 Hz.
    const double slack = kRangeSlack * std::max(std::fabs(lowest), std::fabs(highest));
    // NaN needs its own test, since both comparisons are false for it.
    if (f < lowest - slack || f > highest + slack || std::isnan(f))
        throw LoadError(m.name + ": " + megahertz(f) + " lies outside the file's " +
                        megahertz(lowest) + " to " + megahertz(highest));
    // Brings a frequency within the slack back into the range, so that lower_bound finds a point
    // and not the end.
    f = std::clamp(f, lowest, highest);
    const auto above = std::lower_bound(p.begin(), p.end(), f,
                                        [](const MeasuredPoint& q, double x) { return q.f < x; });
    // Besides sparing the arithmetic, this covers the first point, which has no neighbour below it
    // for the step back that follows.
    if (above->f == f) return above->gamma;
    const MeasuredPoint& a = *(above - 1);
    const MeasuredPoint& b = *above;
    // Between points at 10 and 20 MHz, 12.5 MHz gives t = 0.25, a quarter of the way from a to b.
    const double t = (f - a.f) / (b.f - a.f);
    return a.gamma + t * (b.gamma - a.gamma);
}

} // namespace

// An fo of 0 passes atFo because there is no reactance to scale.
Load Load::resistance(double R) {
    return atFo(Complex(R), 0);
}

Load Load::atFo(Complex Z, double foHz) {
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(Z.real() > 0) || !std::isfinite(Z.real()))
        throw LoadError("the load's resistance must lie above 0 ohm");
    if (!std::isfinite(Z.imag())) throw LoadError("the load's reactance must be finite");
    // fo divides or multiplies the reactance in every later formula, but for a plain resistance it
    // is not checked.
    if (Z.imag() != 0 && !(foHz > 0))
        throw LoadError("a load with a reactance needs fo above 0 to set its L or C");
    Load load;
    load.kind_ = Z.imag() > 0 ? Kind::seriesRL : Z.imag() < 0 ? Kind::seriesRC : Kind::resistance;
    load.R_ = Z.real();
    load.Xo_ = Z.imag();
    load.fo_ = foHz;
    return load;
}

Load Load::measured(MeasuredLoad data) {
    // Later code takes the first and last point without asking, so an empty measurement must stop
    // here.
    if (data.points.empty()) throw LoadError(data.name + ": no data");
    Load load;
    load.kind_ = Kind::measured;
    // Copies of the Load share this one measurement, which is const and so cannot change under any
    // of them.
    load.data_ = std::make_shared<const MeasuredLoad>(std::move(data));
    return load;
}

// L = X / omega: 10 ohm at 14.2 MHz gives 112.1 nH.
double Load::inductance() const {
    return kind_ == Kind::seriesRL ? Xo_ / omega(fo_) : 0.0;
}

double Load::capacitance() const {
    return kind_ == Kind::seriesRC ? 1.0 / (omega(fo_) * -Xo_) : 0.0;
}

// The models scale the reactance known at fo: at twice fo, 25+j10 becomes 25+j20 and 25-j10
// becomes 25-j5. The R-C form divides by fHz, which must not be 0 there.
Complex Load::impedance(double fHz) const {
    switch (kind_) {
    case Kind::resistance:
        return R_;
    case Kind::seriesRL:
        return {R_, Xo_ * fHz / fo_};
    case Kind::seriesRC:
        return {R_, Xo_ * fo_ / fHz};
    case Kind::measured:
        break;
    }
    const Complex gamma = interpolatedGamma(*data_, fHz);
    // The inverse of the mapping in FileReader::point, times the reference: gamma = 1/3 at 50 ohm
    // gives 50 * (4/3) / (2/3) = 100 ohm.
    return data_->reference * (1.0 + gamma) / (1.0 - gamma);
}

Complex Load::impedanceSlope(double fHz) const {
    switch (kind_) {
    case Kind::resistance:
        return 0.0;
    case Kind::seriesRL:
        return {0.0, Xo_ / omega(fo_)};
    case Kind::seriesRC:
        // The derivative of Xo fo / f by f is -Xo fo / f^2, and dividing by 2 pi turns it into one
        // by omega. As Xo_ is negative here, the slope comes out positive.
        return {0.0, -Xo_ * fo_ / (fHz * fHz) / omega(1.0)};
    case Kind::measured:
        break;
    }
    // Inside the file's range, one-sided at its ends.
    constexpr double kStep = 1e-7;
    const double first = data_->points.front().f, last = data_->points.back().f;
    // Both ends of the step are held inside the file's range, as impedance throws outside it. At
    // 14.2 MHz the step reaches 1.42 Hz to either side.
    const double lo = std::max(first, fHz * (1 - kStep)), hi = std::min(last, fHz * (1 + kStep));
    // Dividing by the distance actually taken keeps the slope right where one side was cut short.
    return (impedance(hi) - impedance(lo)) / (omega(hi) - omega(lo));
}

std::string Load::description() const {
    const std::string R = shortestText(R_);
    // The sign is written as "+j" or "-j" below, so the magnitude alone is needed.
    const std::string X = shortestText(std::fabs(Xo_));
    switch (kind_) {
    case Kind::resistance:
        return R + " ohm";
    case Kind::seriesRL:
        return R + "+j" + X + " ohm at " + megahertz(fo_) + " (series R-L, " + R + " ohm + " +
               engineering(inductance(), "H") + ")";
    case Kind::seriesRC:
        return R + "-j" + X + " ohm at " + megahertz(fo_) + " (series R-C, " + R + " ohm + " +
               engineering(capacitance(), "F") + ")";
    case Kind::measured:
        break;
    }
    const MeasuredLoad& m = *data_;
    return m.name + " (" + std::to_string(m.points.size()) + " points, " +
           megahertz(m.points.front().f) + " to " + megahertz(m.points.back().f) + ", R " +
           shortestText(m.reference) + ")";
}

// The reader is a temporary, but the result owns its name and points and depends on neither
// argument afterwards.
MeasuredLoad parseTouchstoneOnePort(std::string_view text, const std::string& name) {
    return FileReader(text, name).read();
}

MeasuredLoad readTouchstoneOnePort(const std::string& path) {
    // Binary mode hands over line ends unchanged; split drops the '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(path + ": cannot be read");
    return parseTouchstoneOnePort(text.str(), path);
}

LoadText parseLoadText(std::string_view text) {
    LoadText out;
    // The ending alone decides, before any attempt to read a number, and the file is not opened
    // here. Its name is kept in the case it was given.
    if (endsWith(text, ".s1p")) {
        out.isFile = true;
        out.file = std::string(text);
        return out;
    }
    if (const std::optional<Complex> Z = impedanceText(text)) {
        out.Z = *Z;
        return out;
    }
    // Gives names such as "antenna.s2p" a message of their own: the last dot is followed by an s
    // and the text ends in p.
    const std::size_t dot = text.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < text.size() &&
        std::tolower(static_cast<unsigned char>(text[dot + 1])) == 's' && endsWith(text, "p"))
        throw LoadError("'" + std::string(text) +
                        "' is not a one-port file: a load is read from .s1p");
    throw LoadError("'" + std::string(text) +
                    "' is neither an impedance (50, 25+j10, 25-j10 ohm) nor a .s1p file");
}

// fo plays no part for a file, whose points carry their own frequencies. LoadError from parsing,
// reading or the checks in atFo passes through to the caller.
Load loadFromText(std::string_view text, double foHz) {
    const LoadText t = parseLoadText(text);
    if (t.isFile) return Load::measured(readTouchstoneOnePort(t.file));
    return Load::atFo(t.Z, foHz);
}

} // namespace vorb::rf
