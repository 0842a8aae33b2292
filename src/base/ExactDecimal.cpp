// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/ExactDecimal.h"

#include "base/FloatBits.h"

#include <cstdint>
#include <vector>

namespace vorb {
namespace {

// Unsigned integer in base 2^32 limbs, least significant first: just enough
// to expand a float exactly in decimal.
class BigNumber {
public:
    // There is at least one limb at all times, a single zero limb standing for zero; isZero and
    // divide rely on this.
    explicit BigNumber(std::uint32_t value) : limbs_{value} {}

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            // A full limb times a full factor plus the carry still fits in 64 bits, so no step can
            // overflow.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    std::string decimal() const {
        // Dividing destroys the number, so the work is done on a copy.
        BigNumber rest = *this;
        std::vector<std::uint32_t> chunks; // base 10^9, least significant first
        while (!rest.isZero())
            chunks.push_back(rest.divide(1'000'000'000));
        if (chunks.empty()) return "0";
        std::string text = std::to_string(chunks.back());
        for (auto it = chunks.rbegin() + 1; it != chunks.rend(); ++it) {
            const std::string chunk = std::to_string(*it);
            // Each chunk below the top one stands for exactly nine digits and needs its leading
            // zeros: 1000000005 splits into 1 and 5 and is joined as "1" and "000000005".
            text.append(9 - chunk.size(), '0').append(chunk);
        }
        return text;
    }

private:
    bool isZero() const { return limbs_.size() == 1 && limbs_[0] == 0; }

    // Long division in place from the most significant limb down, returning the remainder. The
    // running remainder is below the divisor, so each quotient fits in one limb.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint64_t current = (remainder << 32) | *it;
            *it = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        // Zero limbs at the top are dropped, but never the last limb, so that isZero can recognise
        // the end of the division.
        while (limbs_.size() > 1 && limbs_.back() == 0)
            limbs_.pop_back();
        return static_cast<std::uint32_t>(remainder);
    }

    std::vector<std::uint32_t> limbs_;
};

// Adds one unit in the last place; "999" becomes "1000".
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

ExactDecimal exactDecimal(float value) {
    const std::uint32_t bits = floatBits(value) & 0x7FFF'FFFF;
    // Zero must leave early, because the loop that strips zeros at the end would empty its only
    // digit.
    if (bits == 0) return {"0", 0};
    const int biased = static_cast<int>(bits >> 23);
    const std::uint32_t fraction = bits & 0x7F'FFFF;
    std::uint32_t mantissa = biased == 0 ? fraction : fraction | 0x80'0000;
    // The value is mantissa * 2^power2, where 150 is the exponent bias of 127 plus the 23 fraction
    // bits. Subnormals have no hidden bit and share the exponent of the smallest normal numbers,
    // hence the 1.
    int power2 = (biased == 0 ? 1 : biased) - 150;
    // An odd mantissa makes the digits end in 5 (or in a nonzero digit) when
    // power2 < 0, so no trailing zeros come from the fraction.
    while (mantissa % 2 == 0 && power2 < 0) {
        mantissa /= 2;
        ++power2;
    }
    BigNumber n(mantissa);
    ExactDecimal result;
    if (power2 >= 0) {
        for (int i = 0; i < power2; ++i)
            n.multiply(2);
    } else {
        // m * 2^-k == m * 5^k * 10^-k
        for (int i = 0; i < -power2; ++i)
            n.multiply(5);
        // For 0.75 the mantissa is 3 and power2 is -2, so 3 * 5^2 gives the digits "75" with
        // exponent -2.
        result.exponent = power2;
    }
    result.digits = n.decimal();
    // Whole numbers can still end in zeros: 100 becomes "1" with exponent 2.
    while (result.digits.back() == '0') {
        result.digits.pop_back();
        ++result.exponent;
    }
    return result;
}

std::string roundToDecimals(const ExactDecimal& x, int D) {
    const int scale = -x.exponent; // digits after the point
    // Nothing is lost here, only zeros added. The scale is negative for numbers such as 100, which
    // with D = 2 gets four zeros and becomes "10000".
    if (scale <= D) {
        std::string exact = x.digits;
        if (exact != "0") exact.append(static_cast<std::size_t>(D - scale), '0');
        return exact;
    }
    const auto dropped = static_cast<std::size_t>(scale - D);
    if (x.digits.size() < dropped) return "0"; // below a tenth of the last kept place
    std::string kept = x.digits.substr(0, x.digits.size() - dropped);
    // All digits may be dropped and the number still round up: 0.0625 to one decimal keeps "0",
    // and its first dropped digit, 6, makes it "1".
    if (kept.empty()) kept.push_back('0');
    // The digits are exact, so the first dropped one decides alone: 0.125 to two decimals becomes
    // "13".
    if (x.digits[x.digits.size() - dropped] >= '5') incrementDigits(kept);
    return kept;
}

SignificantDigits roundToSignificant(const ExactDecimal& x, int S) {
    const auto count = static_cast<std::size_t>(S);
    // The exponent moves from the last digit to the first: 12.5 is held as "125" with exponent -1
    // and gets 1 here.
    SignificantDigits result{x.digits, static_cast<int>(x.digits.size()) + x.exponent - 1};
    if (result.digits.size() <= count) {
        result.digits.append(count - result.digits.size(), '0');
        return result;
    }
    // The deciding digit must be read before resize cuts it off.
    const bool up = result.digits[count] >= '5';
    result.digits.resize(count);
    if (up) incrementDigits(result.digits);
    if (result.digits.size() > count) { // 99.9 rounded up to 100
        // A carry out of the top leaves a 1 followed by zeros, so removing the last digit loses
        // nothing: "100" becomes "10" and the exponent rises by one.
        result.digits.pop_back();
        ++result.exponent;
    }
    return result;
}

} // namespace vorb
