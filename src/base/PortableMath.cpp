// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Each function reduces its argument exactly (or to a double-double that
// carries the reduction's rounding), evaluates a Taylor series on the small
// remainder, and adds the pieces so that only the last addition rounds
// noticeably. Constants are split into a leading part short enough that its
// products with the reduction's integer are exact and a trailing part.
#include "base/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorb::portable {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bitsOf(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double fromBits(std::uint64_t b) {
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

bool isNaN(double x) {
    return x != x;
}

double absOf(double x) {
    return fromBits(bitsOf(x) & ~(std::uint64_t{1} << 63));
}

bool signBit(double x) {
    return (bitsOf(x) >> 63) != 0;
}

// 2^k for a normal exponent, -1022 <= k <= 1023.
double powerOfTwo(int k) {
    return fromBits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// x 2^k for any k, in steps that stay normal until the last.
double scaled(double x, int k) {
    for (; k > 1000; k -= 1000)
        x *= powerOfTwo(1000);
    for (; k < -1000; k += 1000)
        x *= powerOfTwo(-1000);
    return x * powerOfTwo(k);
}

// x with all but its leading 26 significant bits cleared.
double truncated(double x) {
    return fromBits(bitsOf(x) & ~((std::uint64_t{1} << 27) - 1));
}

// A value as the unevaluated sum hi + lo, |lo| below half an ulp of hi.
struct Double2 {
    double hi, lo;
};

Double2 twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// For |a| >= |b|.
Double2 fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's split of a into two halves of 26 bits, and the exact product.
Double2 split(double a) {
    const double c = 134217729.0 * a; // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

Double2 twoProduct(double a, double b) {
    const double p = a * b;
    const Double2 x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// Evaluates c[0] + c[1] z + c[2] z^2 + ... by Horner's rule.
template <std::size_t N> double polynomial(const double (&c)[N], double z) {
    double p = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        p = c[i] + z * p;
    return p;
}

// ln 2 as 42 leading bits (so that k ln2Hi is exact for |k| < 2^11) and the rest.
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kInvLn10 = 0x1.bcb7b1526e50ep-2;
constexpr double kInvLn10Hi27 = 0x1.bcb7b14000000p-2, kInvLn10Lo27 = 0x1.26e50e32a6ab7p-30;
constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPi2Hi = 0x1.921fb54442d18p+0, kPi2Lo = 0x1.1a62633145c07p-54;

// ln(j / 64) for j = 45 .. 91, the points m is taken near, as double-doubles
// whose leading parts are whole multiples of 2^-43, as are those of k ln2Hi,
// so that the two add exactly.
constexpr Double2 kLogOfSixtyFourths[] = {
    {-0x1.68ac83e9c6800p-2, -0x1.0a0d32756eba0p-45}, // ln(45/64)
    {-0x1.522ae0738a000p-2, -0x1.ebe708164c759p-45}, // ln(46/64)
    {-0x1.3c25277333000p-2, -0x1.83b54b606bd5cp-46}, // ln(47/64)
    {-0x1.269621134d800p-2, -0x1.c93c1df5bb3b6p-45}, // ln(48/64)
    {-0x1.1178e8227e800p-2, 0x1.c210e63a5f01cp-45},  // ln(49/64)
    {-0x1.f991c6cb3b000p-3, -0x1.bcbecca0cdf30p-46}, // ln(50/64)
    {-0x1.d1037f2656000p-3, 0x1.84a7e75b6f6e4p-47},  // ln(51/64)
    {-0x1.a93ed3c8ae000p-3, 0x1.8724350562169p-45},  // ln(52/64)
    {-0x1.823c16551a000p-3, -0x1.e0ddb9a631e83p-46}, // ln(53/64)
    {-0x1.5bf406b544000p-3, 0x1.27023eb68981cp-46},  // ln(54/64)
    {-0x1.365fcb0159000p-3, -0x1.62fa8234b7289p-51}, // ln(55/64)
    {-0x1.1178e8227e000p-3, -0x1.1ef78ce2d07f2p-45}, // ln(56/64)
    {-0x1.da72763844000p-4, -0x1.a89401fa71733p-46}, // ln(57/64)
    {-0x1.9335e5d594000p-4, -0x1.3115c3abd47dap-45}, // ln(58/64)
    {-0x1.4d3115d208000p-4, 0x1.53a2582f4e1efp-48},  // ln(59/64)
    {-0x1.08598b59e4000p-4, 0x1.7e5dd7009902cp-46},  // ln(60/64)
    {-0x1.894aa149fc000p-5, 0x1.97995d05a267dp-46},  // ln(61/64)
    {-0x1.0415d89e74000p-5, -0x1.111c05cf1d753p-47}, // ln(62/64)
    {-0x1.0205658938000p-6, 0x1.3dc5b06e2f7d2p-45},  // ln(63/64)
    {0.0, 0.0},                                      // ln(64/64)
    {0x1.fc0a8b0fc0000p-7, 0x1.f1e7cf6d3a69cp-50},   // ln(65/64)
    {0x1.f829b0e780000p-6, 0x1.980267c7e09e4p-45},   // ln(66/64)
    {0x1.77458f632c000p-5, 0x1.cfc4634f2a1eep-45},   // ln(67/64)
    {0x1.f0a30c0118000p-5, -0x1.d599e83368e91p-45},  // ln(68/64)
    {0x1.341d7961be000p-4, -0x1.c5edaccf913dfp-45},  // ln(69/64)
    {0x1.6f0d28ae56000p-4, 0x1.69737c93373dap-45},   // ln(70/64)
    {0x1.a926d3a4ae000p-4, -0x1.53935e85baac8p-45},  // ln(71/64)
    {0x1.e27076e2b0000p-4, -0x1.a342c2af0003cp-45},  // ln(72/64)
    {0x1.0d77e7cd09000p-3, -0x1.a699688e85bf4p-47},  // ln(73/64)
    {0x1.29552f81ff000p-3, 0x1.48d301771c408p-45},   // ln(74/64)
    {0x1.44d2b6ccb8000p-3, -0x1.70cc16135783cp-46},  // ln(75/64)
    {0x1.5ff3070a79000p-3, 0x1.e9e439f105039p-46},   // ln(76/64)
    {0x1.7ab890210e000p-3, -0x1.bdb9072534a58p-45},  // ln(77/64)
    {0x1.9525a9cf45000p-3, 0x1.ad1d904c1d4e3p-45},   // ln(78/64)
    {0x1.af3c94e80c000p-3, -0x1.a4e633fcd9066p-52},  // ln(79/64)
    {0x1.c8ff7c79aa000p-3, -0x1.7794f689f8434p-45},  // ln(80/64)
    {0x1.e27076e2af000p-3, 0x1.72f4f543fff10p-46},   // ln(81/64)
    {0x1.fb9186d5e4000p-3, -0x1.d572aab993c87p-47},  // ln(82/64)
    {0x1.0a324e2739000p-2, 0x1.c6bee7ef4030ep-47},   // ln(83/64)
    {0x1.1675cababa800p-2, -0x1.f1fc63382a8f0p-46},  // ln(84/64)
    {0x1.22941fbcf7800p-2, 0x1.65a242853da76p-46},   // ln(85/64)
    {0x1.2e8e2bae12000p-2, -0x1.67b1e99b72bd8p-45},  // ln(86/64)
    {0x1.3a64c55694800p-2, -0x1.0b1c686519460p-45},  // ln(87/64)
    {0x1.4618bc21c6000p-2, -0x1.3d82f484c84ccp-46},  // ln(88/64)
    {0x1.51aad872df800p-2, 0x1.684e49eb067d5p-49},   // ln(89/64)
    {0x1.5d1bdbf580800p-2, 0x1.ca508d8e0f720p-46},   // ln(90/64)
    {0x1.686c81e9b1800p-2, -0x1.a89ddea0f7f59p-45},  // ln(91/64)
};

// 2 atanh(s) = ln((1 + s) / (1 - s)) less its first term: 2 s^3 / 3 + 2 s^5 / 5 + ...,
// as s^3 P(s^2); five terms reach 2^-75 of s for |s| <= 1/181.
constexpr double kAtanhSeries[] = {2.0 / 3, 2.0 / 5, 2.0 / 7, 2.0 / 9, 2.0 / 11};

// ln x as a double-double for finite x > 0, to about 2^-70 of itself, for
// the powers: x = 2^k m with sqrt(1/2) <= m < sqrt(2), c = j / 64 the
// nearest sixty-fourth to m, and ln m = ln c + 2 atanh(s) with s = (m - c) /
// (m + c).
Double2 preciseLogOf(double x) {
    int k = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;
        k = -54;
    }
    const std::uint64_t b = bitsOf(x);
    k += static_cast<int>(b >> 52) - 1023;
    double m = fromBits((b & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > 0x1.6a09e667f3bcdp+0) {
        m *= 0.5;
        ++k;
    }
    const int j = static_cast<int>(m * 64.0 + 0.5);
    const double c = j / 64.0;
    const double num = m - c; // exact (Sterbenz)
    // s to about 106 bits.
    const Double2 den = twoSum(m, c);
    const double sHi = num / den.hi;
    const Double2 p = twoProduct(sHi, den.hi);
    const double sLo = (((num - p.hi) - p.lo) - sHi * den.lo) / den.hi;
    const double z = sHi * sHi;
    // Estrin's scheme: the series in two halves at once.
    const double z2 = z * z;
    const double series = (kAtanhSeries[0] + kAtanhSeries[1] * z) +
                          z2 * ((kAtanhSeries[2] + kAtanhSeries[3] * z) + z2 * kAtanhSeries[4]);
    const double tail = (sHi * z) * series;
    const Double2 lnc = kLogOfSixtyFourths[j - 45];
    const double kd = k;
    const double a = kd * kLn2Hi + lnc.hi; // exact
    const Double2 sum = twoSum(a, 2.0 * sHi);
    return fastTwoSum(sum.hi, sum.lo + (kd * kLn2Lo + lnc.lo + (2.0 * sLo * (1.0 + z) + tail)));
}

// The cells of the fast logarithm: x's bits less kLogOffset give k in their
// exponent field and the cell in the seven bits below it, and x 2^-k = m
// lies in [0x1.6ap-1, 0x1.6ap0), 1 inside. Per cell, a reciprocal 1/c of ten
// significant bits near the cell's middle, and ln c as a leading part whole
// in 2^-43 (as k ln2Hi is, so that the two add exactly) and the rest
// (scripts/log-table.py prints them).
constexpr std::uint64_t kLogOffset = 0x3fe6a00000000000;
struct LogCell {
    double reciprocal, lnHi, lnLo;
};
// clang-format off
constexpr LogCell kLogCells[] = {
    {0x1.6900000000000p+0, -0x1.5ff3070a79000p-2, -0x1.e9e439f105039p-45}, // [0x1.6a00000000000p-1, 0x1.6c00000000000p-1)
    {0x1.6700000000000p+0, -0x1.5a42ab0f4d000p-2, 0x1.e63af2df7ba69p-50}, // [0x1.6c00000000000p-1, 0x1.6e00000000000p-1)
    {0x1.6500000000000p+0, -0x1.548a2c3add000p-2, -0x1.3167e63081cf7p-45}, // [0x1.6e00000000000p-1, 0x1.7000000000000p-1)
    {0x1.6300000000000p+0, -0x1.4ec9732600000p-2, -0x1.34d7aaf04d104p-45}, // [0x1.7000000000000p-1, 0x1.7200000000000p-1)
    {0x1.6180000000000p+0, -0x1.4a7373cecf800p-2, -0x1.9772c5032aedbp-46}, // [0x1.7200000000000p-1, 0x1.7400000000000p-1)
    {0x1.5f80000000000p+0, -0x1.44a41b463c800p-2, 0x1.c23ae190613dcp-45}, // [0x1.7400000000000p-1, 0x1.7600000000000p-1)
    {0x1.5d80000000000p+0, -0x1.3ecc460ef6000p-2, 0x1.6028627c1300fp-47}, // [0x1.7600000000000p-1, 0x1.7800000000000p-1)
    {0x1.5b80000000000p+0, -0x1.38ebdb38ed000p-2, -0x1.90582e67d4ca0p-45}, // [0x1.7800000000000p-1, 0x1.7a00000000000p-1)
    {0x1.5a00000000000p+0, -0x1.347dd9a988000p-2, 0x1.5594dd4c58092p-45}, // [0x1.7a00000000000p-1, 0x1.7c00000000000p-1)
    {0x1.5800000000000p+0, -0x1.2e8e2bae12000p-2, 0x1.67b1e99b72bd8p-45}, // [0x1.7c00000000000p-1, 0x1.7e00000000000p-1)
    {0x1.5600000000000p+0, -0x1.2895a13de8800p-2, 0x1.5ca14b6cfb03fp-46}, // [0x1.7e00000000000p-1, 0x1.8000000000000p-1)
    {0x1.5480000000000p+0, -0x1.241558bfd1800p-2, 0x1.fe0019bae06a6p-45}, // [0x1.8000000000000p-1, 0x1.8200000000000p-1)
    {0x1.5280000000000p+0, -0x1.1e0d0c3371800p-2, 0x1.41c35593cad80p-46}, // [0x1.8200000000000p-1, 0x1.8400000000000p-1)
    {0x1.5100000000000p+0, -0x1.1980d2dd42000p-2, -0x1.b7b3a7a361c9ap-45}, // [0x1.8400000000000p-1, 0x1.8600000000000p-1)
    {0x1.4f00000000000p+0, -0x1.136870293a800p-2, -0x1.60bdb314c76e9p-47}, // [0x1.8600000000000p-1, 0x1.8800000000000p-1)
    {0x1.4d80000000000p+0, -0x1.0ed005f658000p-2, 0x1.2dc75285aa803p-45}, // [0x1.8800000000000p-1, 0x1.8a00000000000p-1)
    {0x1.4c00000000000p+0, -0x1.0a324e2739000p-2, -0x1.c6bee7ef4030ep-47}, // [0x1.8a00000000000p-1, 0x1.8c00000000000p-1)
    {0x1.4a00000000000p+0, -0x1.0402594b4d000p-2, -0x1.036b89ef42d7fp-48}, // [0x1.8c00000000000p-1, 0x1.8e00000000000p-1)
    {0x1.4880000000000p+0, -0x1.feb0233e60000p-3, -0x1.f316e32d5e8c7p-45}, // [0x1.8e00000000000p-1, 0x1.9000000000000p-1)
    {0x1.4700000000000p+0, -0x1.f550a564b8000p-3, 0x1.323e3a09202fep-45}, // [0x1.9000000000000p-1, 0x1.9200000000000p-1)
    {0x1.4500000000000p+0, -0x1.e8c0252aa6000p-3, 0x1.6805b80e8e6ffp-45}, // [0x1.9200000000000p-1, 0x1.9400000000000p-1)
    {0x1.4380000000000p+0, -0x1.df46c0c723000p-3, 0x1.685f53d21bf1cp-46}, // [0x1.9400000000000p-1, 0x1.9600000000000p-1)
    {0x1.4200000000000p+0, -0x1.d5c216b4fc000p-3, 0x1.1ba91bbca681bp-45}, // [0x1.9600000000000p-1, 0x1.9800000000000p-1)
    {0x1.4080000000000p+0, -0x1.cc320c0176000p-3, -0x1.409039a653794p-45}, // [0x1.9800000000000p-1, 0x1.9a00000000000p-1)
    {0x1.3f00000000000p+0, -0x1.c2968558c2000p-3, 0x1.cfd73dee38a40p-45}, // [0x1.9a00000000000p-1, 0x1.9c00000000000p-1)
    {0x1.3d80000000000p+0, -0x1.b8ef670421000p-3, 0x1.e2b3337a1dc80p-46}, // [0x1.9c00000000000p-1, 0x1.9e00000000000p-1)
    {0x1.3c00000000000p+0, -0x1.af3c94e80c000p-3, 0x1.a4e633fcd9066p-52}, // [0x1.9e00000000000p-1, 0x1.a000000000000p-1)
    {0x1.3a80000000000p+0, -0x1.a57df28245000p-3, 0x1.198dcd7899512p-46}, // [0x1.a000000000000p-1, 0x1.a200000000000p-1)
    {0x1.3900000000000p+0, -0x1.9bb362e7e0000p-3, 0x1.1f2a8a1ce0ffcp-45}, // [0x1.a200000000000p-1, 0x1.a400000000000p-1)
    {0x1.3780000000000p+0, -0x1.91dcc8c341000p-3, 0x1.0872a84420174p-45}, // [0x1.a400000000000p-1, 0x1.a600000000000p-1)
    {0x1.3600000000000p+0, -0x1.87fa06520d000p-3, 0x1.bbdbf7fdbfa09p-45}, // [0x1.a600000000000p-1, 0x1.a800000000000p-1)
    {0x1.3480000000000p+0, -0x1.7e0afd630c000p-3, -0x1.39e7c1d8f1034p-46}, // [0x1.a800000000000p-1, 0x1.aa00000000000p-1)
    {0x1.3300000000000p+0, -0x1.740f8f5403000p-3, -0x1.e9326cdfceabep-45}, // [0x1.aa00000000000p-1, 0x1.ac00000000000p-1)
    {0x1.3180000000000p+0, -0x1.6a079d0f7b000p-3, 0x1.4b80f76e5d615p-45}, // [0x1.ac00000000000p-1, 0x1.ae00000000000p-1)
    {0x1.3000000000000p+0, -0x1.5ff3070a79000p-3, -0x1.e9e439f105039p-46}, // [0x1.ae00000000000p-1, 0x1.b000000000000p-1)
    {0x1.2e80000000000p+0, -0x1.55d1ad4233000p-3, 0x1.489ac8966e061p-46}, // [0x1.b000000000000p-1, 0x1.b200000000000p-1)
    {0x1.2d80000000000p+0, -0x1.4f099f4a23000p-3, -0x1.640d050150d92p-48}, // [0x1.b200000000000p-1, 0x1.b400000000000p-1)
    {0x1.2c00000000000p+0, -0x1.44d2b6ccb8000p-3, 0x1.70cc16135783cp-46}, // [0x1.b400000000000p-1, 0x1.b600000000000p-1)
    {0x1.2a80000000000p+0, -0x1.3a8eb2d31a000p-3, -0x1.bafb77d5d503ep-46}, // [0x1.b600000000000p-1, 0x1.b800000000000p-1)
    {0x1.2900000000000p+0, -0x1.303d718e48000p-3, 0x1.680b5ce3ecb05p-50}, // [0x1.b800000000000p-1, 0x1.ba00000000000p-1)
    {0x1.2800000000000p+0, -0x1.29552f81ff000p-3, -0x1.48d301771c408p-45}, // [0x1.ba00000000000p-1, 0x1.bc00000000000p-1)
    {0x1.2680000000000p+0, -0x1.1eed90e2dc000p-3, -0x1.615637097648fp-46}, // [0x1.bc00000000000p-1, 0x1.be00000000000p-1)
    {0x1.2500000000000p+0, -0x1.1478584674000p-3, -0x1.563451027c750p-46}, // [0x1.be00000000000p-1, 0x1.c000000000000p-1)
    {0x1.2400000000000p+0, -0x1.0d77e7cd09000p-3, 0x1.a699688e85bf4p-47}, // [0x1.c000000000000p-1, 0x1.c200000000000p-1)
    {0x1.2280000000000p+0, -0x1.02ebb42bf4000p-3, 0x1.5a8fa5ce00e5dp-46}, // [0x1.c200000000000p-1, 0x1.c400000000000p-1)
    {0x1.2180000000000p+0, -0x1.f7b79fec38000p-4, 0x1.10987e897ed01p-47}, // [0x1.c400000000000p-1, 0x1.c600000000000p-1)
    {0x1.2000000000000p+0, -0x1.e27076e2b0000p-4, 0x1.a342c2af0003cp-45}, // [0x1.c600000000000p-1, 0x1.c800000000000p-1)
    {0x1.1f00000000000p+0, -0x1.d4313d66cc000p-4, 0x1.9454379135713p-45}, // [0x1.c800000000000p-1, 0x1.ca00000000000p-1)
    {0x1.1d80000000000p+0, -0x1.beba818146000p-4, -0x1.d921d248382a6p-46}, // [0x1.ca00000000000p-1, 0x1.cc00000000000p-1)
    {0x1.1c80000000000p+0, -0x1.b05b49bee4000p-4, -0x1.ff22c18f84a5ep-47}, // [0x1.cc00000000000p-1, 0x1.ce00000000000p-1)
    {0x1.1b00000000000p+0, -0x1.9ab4246204000p-4, 0x1.8a64826787061p-45}, // [0x1.ce00000000000p-1, 0x1.d000000000000p-1)
    {0x1.1a00000000000p+0, -0x1.8c345d631a000p-4, 0x1.37c294d2f5668p-46}, // [0x1.d000000000000p-1, 0x1.d200000000000p-1)
    {0x1.1880000000000p+0, -0x1.765bf23a6c000p-4, 0x1.ecbc035c4256ap-48}, // [0x1.d200000000000p-1, 0x1.d400000000000p-1)
    {0x1.1780000000000p+0, -0x1.67bb0726ec000p-4, -0x1.f724b69ef5912p-49}, // [0x1.d400000000000p-1, 0x1.d600000000000p-1)
    {0x1.1680000000000p+0, -0x1.590cafdf02000p-4, 0x1.ebd8546eaa2b1p-47}, // [0x1.d600000000000p-1, 0x1.d800000000000p-1)
    {0x1.1500000000000p+0, -0x1.42edcbea64000p-4, -0x1.bc0eeea7c9acdp-46}, // [0x1.d800000000000p-1, 0x1.da00000000000p-1)
    {0x1.1400000000000p+0, -0x1.341d7961be000p-4, 0x1.c5edaccf913dfp-45}, // [0x1.da00000000000p-1, 0x1.dc00000000000p-1)
    {0x1.1300000000000p+0, -0x1.253f62f0a2000p-4, 0x1.7d20e092cb1fep-45}, // [0x1.dc00000000000p-1, 0x1.de00000000000p-1)
    {0x1.1180000000000p+0, -0x1.0ed839b552000p-4, -0x1.bf82e4add5131p-46}, // [0x1.de00000000000p-1, 0x1.e000000000000p-1)
    {0x1.1080000000000p+0, -0x1.ffae9119b8000p-5, -0x1.303374262c554p-45}, // [0x1.e000000000000p-1, 0x1.e200000000000p-1)
    {0x1.0f80000000000p+0, -0x1.e19070c278000p-5, 0x1.fea4664629e86p-45}, // [0x1.e200000000000p-1, 0x1.e400000000000p-1)
    {0x1.0e80000000000p+0, -0x1.c355dd0920000p-5, -0x1.f2ccc9abf8388p-45}, // [0x1.e400000000000p-1, 0x1.e600000000000p-1)
    {0x1.0d00000000000p+0, -0x1.95c830ec90000p-5, 0x1.c148297c5feb8p-45}, // [0x1.e600000000000p-1, 0x1.e800000000000p-1)
    {0x1.0c00000000000p+0, -0x1.77458f632c000p-5, -0x1.cfc4634f2a1eep-45}, // [0x1.e800000000000p-1, 0x1.ea00000000000p-1)
    {0x1.0b00000000000p+0, -0x1.58a5bafc90000p-5, 0x1.b2b739570ad39p-45}, // [0x1.ea00000000000p-1, 0x1.ec00000000000p-1)
    {0x1.0a00000000000p+0, -0x1.39e87b9fec000p-5, 0x1.502b7f526feaap-48}, // [0x1.ec00000000000p-1, 0x1.ee00000000000p-1)
    {0x1.0900000000000p+0, -0x1.1b0d98923c000p-5, -0x1.97fc2ca2eec8ap-45}, // [0x1.ee00000000000p-1, 0x1.f000000000000p-1)
    {0x1.0780000000000p+0, -0x1.d91a66c540000p-6, -0x1.e61f1658cfb9ap-45}, // [0x1.f000000000000p-1, 0x1.f200000000000p-1)
    {0x1.0680000000000p+0, -0x1.9ace7551d0000p-6, 0x1.d75d97ec7c410p-45}, // [0x1.f200000000000p-1, 0x1.f400000000000p-1)
    {0x1.0580000000000p+0, -0x1.5c45a51b90000p-6, 0x1.63bb6216d87d8p-45}, // [0x1.f400000000000p-1, 0x1.f600000000000p-1)
    {0x1.0480000000000p+0, -0x1.1d7f7eb9f0000p-6, 0x1.4193a83fcc7a6p-46}, // [0x1.f600000000000p-1, 0x1.f800000000000p-1)
    {0x1.0380000000000p+0, -0x1.bcf712c740000p-7, -0x1.c25e097bd9771p-46}, // [0x1.f800000000000p-1, 0x1.fa00000000000p-1)
    {0x1.0280000000000p+0, -0x1.3e7295d260000p-7, 0x1.609c1ff29a114p-45}, // [0x1.fa00000000000p-1, 0x1.fc00000000000p-1)
    {0x1.0180000000000p+0, -0x1.7ee11ebd80000p-8, -0x1.749d3c2d23a07p-47}, // [0x1.fc00000000000p-1, 0x1.fe00000000000p-1)
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0}, // [0x1.fe00000000000p-1, 0x1.0000000000000p+0)
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0}, // [0x1.0000000000000p+0, 0x1.0200000000000p+0)
    {0x1.fa00000000000p-1, 0x1.82448a3890000p-7, -0x1.75577da74f640p-45}, // [0x1.0200000000000p+0, 0x1.0400000000000p+0)
    {0x1.f600000000000p-1, 0x1.432a925980000p-6, 0x1.98139928637fep-47}, // [0x1.0400000000000p+0, 0x1.0600000000000p+0)
    {0x1.f280000000000p-1, 0x1.b5cc258b70000p-6, 0x1.8e611b8afbfe8p-46}, // [0x1.0600000000000p+0, 0x1.0800000000000p+0)
    {0x1.ee80000000000p-1, 0x1.1ce5a62bc4000p-5, -0x1.58ce1c9c8199ep-46}, // [0x1.0800000000000p+0, 0x1.0a00000000000p+0)
    {0x1.eb00000000000p-1, 0x1.5715c4c03c000p-5, 0x1.dddc880ee2760p-46}, // [0x1.0a00000000000p+0, 0x1.0c00000000000p+0)
    {0x1.e780000000000p-1, 0x1.91b073efd8000p-5, -0x1.9d7c53f76ca96p-46}, // [0x1.0c00000000000p+0, 0x1.0e00000000000p+0)
    {0x1.e380000000000p-1, 0x1.d52ed6405c000p-5, 0x1.86f45abac8853p-45}, // [0x1.0e00000000000p+0, 0x1.1000000000000p+0)
    {0x1.e000000000000p-1, 0x1.08598b59e4000p-4, -0x1.7e5dd7009902cp-46}, // [0x1.1000000000000p+0, 0x1.1200000000000p+0)
    {0x1.dc80000000000p-1, 0x1.26536c3d8c000p-4, 0x1.b4bac097c5ba3p-47}, // [0x1.1200000000000p+0, 0x1.1400000000000p+0)
    {0x1.d900000000000p-1, 0x1.4485e03dbe000p-4, -0x1.4ae45cb655244p-50}, // [0x1.1400000000000p+0, 0x1.1600000000000p+0)
    {0x1.d600000000000p-1, 0x1.5e95a4d97a000p-4, -0x1.c69063c5d1d1ep-45}, // [0x1.1600000000000p+0, 0x1.1800000000000p+0)
    {0x1.d280000000000p-1, 0x1.7d33687c2a000p-4, -0x1.86ee7831f31f4p-45}, // [0x1.1800000000000p+0, 0x1.1a00000000000p+0)
    {0x1.cf00000000000p-1, 0x1.9c0c32d4d2000p-4, 0x1.520fd85f1e661p-46}, // [0x1.1a00000000000p+0, 0x1.1c00000000000p+0)
    {0x1.cc00000000000p-1, 0x1.b6ac88dad6000p-4, -0x1.390802bf768e5p-46}, // [0x1.1c00000000000p+0, 0x1.1e00000000000p+0)
    {0x1.c880000000000p-1, 0x1.d5f5565922000p-4, -0x1.e3b8c67cf572dp-45}, // [0x1.1e00000000000p+0, 0x1.2000000000000p+0)
    {0x1.c580000000000p-1, 0x1.f0f70cdd9a000p-4, -0x1.a39c127b1a7c4p-45}, // [0x1.2000000000000p+0, 0x1.2200000000000p+0)
    {0x1.c280000000000p-1, 0x1.06135354d5000p-3, -0x1.39f73af97e22dp-45}, // [0x1.2200000000000p+0, 0x1.2400000000000p+0)
    {0x1.bf80000000000p-1, 0x1.13c2605c3a000p-3, -0x1.cf5fdd94f6509p-45}, // [0x1.2400000000000p+0, 0x1.2600000000000p+0)
    {0x1.bc80000000000p-1, 0x1.2188fd9807000p-3, 0x1.3178602bce3fbp-46}, // [0x1.2600000000000p+0, 0x1.2800000000000p+0)
    {0x1.b980000000000p-1, 0x1.2f677cbbc1000p-3, -0x1.5a99fbd3e17e5p-45}, // [0x1.2800000000000p+0, 0x1.2a00000000000p+0)
    {0x1.b680000000000p-1, 0x1.3d5e3126bc000p-3, 0x1.3fb2f85096c4bp-46}, // [0x1.2a00000000000p+0, 0x1.2c00000000000p+0)
    {0x1.b380000000000p-1, 0x1.4b6d6fefe2000p-3, 0x1.522ecf56e7952p-46}, // [0x1.2c00000000000p+0, 0x1.2e00000000000p+0)
    {0x1.b080000000000p-1, 0x1.59958ff1d5000p-3, 0x1.78be9a258d7ebp-46}, // [0x1.2e00000000000p+0, 0x1.3000000000000p+0)
    {0x1.ad80000000000p-1, 0x1.67d6e9d785000p-3, 0x1.dc2ef9eb1f25ap-45}, // [0x1.3000000000000p+0, 0x1.3200000000000p+0)
    {0x1.ab00000000000p-1, 0x1.73cb9074fd000p-3, 0x1.4cab797ffd2ccp-47}, // [0x1.3200000000000p+0, 0x1.3400000000000p+0)
    {0x1.a800000000000p-1, 0x1.823c16551a000p-3, 0x1.e0ddb9a631e83p-46}, // [0x1.3400000000000p+0, 0x1.3600000000000p+0)
    {0x1.a580000000000p-1, 0x1.8e588ebac3000p-3, -0x1.20a8d534bbb00p-46}, // [0x1.3600000000000p+0, 0x1.3800000000000p+0)
    {0x1.a300000000000p-1, 0x1.9a8778debb000p-3, -0x1.71e0b820278e0p-45}, // [0x1.3800000000000p+0, 0x1.3a00000000000p+0)
    {0x1.a000000000000p-1, 0x1.a93ed3c8ae000p-3, -0x1.8724350562169p-45}, // [0x1.3a00000000000p+0, 0x1.3c00000000000p+0)
    {0x1.9d80000000000p-1, 0x1.b5971a213b000p-3, -0x1.92bc5f155b886p-46}, // [0x1.3c00000000000p+0, 0x1.3e00000000000p+0)
    {0x1.9b00000000000p-1, 0x1.c2028ab180000p-3, -0x1.92e0ee55c7ac6p-45}, // [0x1.3e00000000000p+0, 0x1.4000000000000p+0)
    {0x1.9880000000000p-1, 0x1.ce816157f2000p-3, -0x1.9e0aba2099515p-45}, // [0x1.4000000000000p+0, 0x1.4200000000000p+0)
    {0x1.9600000000000p-1, 0x1.db13db0d49000p-3, -0x1.aff2af715b035p-45}, // [0x1.4200000000000p+0, 0x1.4400000000000p+0)
    {0x1.9380000000000p-1, 0x1.e7ba35eb78000p-3, -0x1.d5eee23793649p-47}, // [0x1.4400000000000p+0, 0x1.4600000000000p+0)
    {0x1.9100000000000p-1, 0x1.f474b134df000p-3, 0x1.146d838821289p-46}, // [0x1.4600000000000p+0, 0x1.4800000000000p+0)
    {0x1.8e80000000000p-1, 0x1.00a1c6adda800p-2, -0x1.c64e52ee8c3d1p-45}, // [0x1.4800000000000p+0, 0x1.4a00000000000p+0)
    {0x1.8c00000000000p-1, 0x1.07138604d5800p-2, 0x1.89cdb16ed4e91p-48}, // [0x1.4a00000000000p+0, 0x1.4c00000000000p+0)
    {0x1.8980000000000p-1, 0x1.0d8fb813eb000p-2, 0x1.ee8c88753fa35p-46}, // [0x1.4c00000000000p+0, 0x1.4e00000000000p+0)
    {0x1.8780000000000p-1, 0x1.12c77cd007000p-2, 0x1.3b2948a11f797p-46}, // [0x1.4e00000000000p+0, 0x1.5000000000000p+0)
    {0x1.8500000000000p-1, 0x1.1956d3b9bc000p-2, 0x1.7d2f73ad1aa14p-45}, // [0x1.5000000000000p+0, 0x1.5200000000000p+0)
    {0x1.8280000000000p-1, 0x1.1ff0fe7cf4800p-2, -0x1.62a4aec00f3ecp-48}, // [0x1.5200000000000p+0, 0x1.5400000000000p+0)
    {0x1.8080000000000p-1, 0x1.25410494e5800p-2, -0x1.38a14fc422037p-46}, // [0x1.5400000000000p+0, 0x1.5600000000000p+0)
    {0x1.7e00000000000p-1, 0x1.2bef07cdc9000p-2, 0x1.a9cfa4a5004f4p-45}, // [0x1.5600000000000p+0, 0x1.5800000000000p+0)
    {0x1.7c00000000000p-1, 0x1.314f1e1d36000p-2, -0x1.8e27ad3213cb8p-45}, // [0x1.5800000000000p+0, 0x1.5a00000000000p+0)
    {0x1.7980000000000p-1, 0x1.3811728565000p-2, -0x1.a71e493a0702bp-45}, // [0x1.5a00000000000p+0, 0x1.5c00000000000p+0)
    {0x1.7780000000000p-1, 0x1.3d81fb5947000p-2, -0x1.22c7c2a9d37a4p-45}, // [0x1.5c00000000000p+0, 0x1.5e00000000000p+0)
    {0x1.7580000000000p-1, 0x1.42f9f3ff62800p-2, -0x1.be6efc20b32afp-46}, // [0x1.5e00000000000p+0, 0x1.6000000000000p+0)
    {0x1.7380000000000p-1, 0x1.487970e958800p-2, -0x1.1f23dcd186d06p-47}, // [0x1.6000000000000p+0, 0x1.6200000000000p+0)
    {0x1.7100000000000p-1, 0x1.4f637ebba9800p-2, 0x1.f539a676da36ep-51}, // [0x1.6200000000000p+0, 0x1.6400000000000p+0)
    {0x1.6f00000000000p-1, 0x1.54f431b7be000p-2, 0x1.a8954c0910952p-46}, // [0x1.6400000000000p+0, 0x1.6600000000000p+0)
    {0x1.6d00000000000p-1, 0x1.5a8cadbbee000p-2, -0x1.7c79b0af7ecf8p-48}, // [0x1.6600000000000p+0, 0x1.6800000000000p+0)
    {0x1.6b00000000000p-1, 0x1.602d08af09000p-2, 0x1.ebe9176df3f65p-46}, // [0x1.6800000000000p+0, 0x1.6a00000000000p+0)
};
// clang-format on

// ln(1 + r) - r + r^2 / 2 = r^3 (1/3 - r/4 + ...): seven terms for |r| <= 2^-7.
constexpr double kLog1pSeries[] = {1.0 / 3, -1.0 / 4, 1.0 / 5, -1.0 / 6,
                                   1.0 / 7, -1.0 / 8, 1.0 / 9};

// ln x as a double-double for finite x > 0, to about 2^-60 of itself, with
// no division: ln x = k ln 2 + ln c + ln(1 + r) for r = m / c - 1, which is
// m (1/c) - 1 exactly as two doubles: m's leading 43 bits times 1/c's ten
// are exact, and so are its trailing ten bits times them.
Double2 logOf(double x) {
    int k = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;
        k = -54;
    }
    const std::uint64_t b = bitsOf(x);
    const std::uint64_t t = b - kLogOffset;
    const std::uint64_t top = t & (std::uint64_t{0xfff} << 52);
    k += static_cast<int>(static_cast<std::int64_t>(top) >> 52);
    const LogCell& cell = kLogCells[(t >> 45) & 127];
    const std::uint64_t mb = b - top;
    const double m = fromBits(mb);
    const double mHi = fromBits(mb & ~std::uint64_t{0x3ff});
    const Double2 r = twoSum(mHi * cell.reciprocal - 1.0, (m - mHi) * cell.reciprocal);
    const double r2 = r.hi * r.hi;
    const double r4 = r2 * r2;
    // Estrin's scheme: the series in pairs at once.
    const double* c = kLog1pSeries;
    const double series = ((c[0] + c[1] * r.hi) + r2 * (c[2] + c[3] * r.hi)) +
                          r4 * ((c[4] + c[5] * r.hi) + r2 * c[6]);
    const double kd = k;
    const double a = kd * kLn2Hi + cell.lnHi; // exact
    const Double2 sum = twoSum(a, r.hi);
    return fastTwoSum(sum.hi, sum.lo + (kd * kLn2Lo + cell.lnLo +
                                        (r.lo - (0.5 * r2 + r.hi * r.lo) + (r.hi * r2) * series)));
}

// e^r - 1 - r = r^2 (1/2! + r/3! + ...): thirteen terms for |r| <= ln(2) / 2.
constexpr double kExpSeries[] = {1.0 / 2,
                                 1.0 / 6,
                                 1.0 / 24,
                                 1.0 / 120,
                                 1.0 / 720,
                                 1.0 / 5040,
                                 1.0 / 40320,
                                 1.0 / 362880,
                                 1.0 / 3628800,
                                 1.0 / 39916800,
                                 1.0 / 479001600,
                                 1.0 / 6227020800.0,
                                 1.0 / 87178291200.0};

// e^(hi + lo) for |lo| a few ulps of hi at most.
double expOf(double hi, double lo) {
    if (isNaN(hi)) return hi;
    if (hi > 709.8) return kInf;
    if (hi < -745.2) return 0.0;
    const double kd = hi * kInvLn2;
    const int k = static_cast<int>(kd < 0 ? kd - 0.5 : kd + 0.5);
    const double n = k;
    // hi - n ln2Hi is exact (Sterbenz, or n = 0).
    const Double2 r = twoSum(hi - n * kLn2Hi, lo - n * kLn2Lo);
    const double tail = r.hi * r.hi * polynomial(kExpSeries, r.hi);
    const Double2 one = fastTwoSum(1.0, r.hi);
    const double y = one.hi + (one.lo + (r.lo + r.lo * r.hi + tail));
    if (k > 1023) return y * 2.0 * powerOfTwo(k - 1);
    return k >= -1022 ? y * powerOfTwo(k) : scaled(y, k);
}

// sin r / r - 1 and (cos r - 1 + r^2 / 2) / r^4 as series in z = r^2 for
// |r| <= pi/4.
constexpr double kSinSeries[] = {-1.0 / 6,
                                 1.0 / 120,
                                 -1.0 / 5040,
                                 1.0 / 362880,
                                 -1.0 / 39916800,
                                 1.0 / 6227020800.0,
                                 -1.0 / 1307674368000.0,
                                 1.0 / 355687428096000.0,
                                 -1.0 / 121645100408832000.0};
constexpr double kCosSeries[] = {1.0 / 24,
                                 -1.0 / 720,
                                 1.0 / 40320,
                                 -1.0 / 3628800,
                                 1.0 / 479001600,
                                 -1.0 / 87178291200.0,
                                 1.0 / 20922789888000.0,
                                 -1.0 / 6402373705728000.0,
                                 1.0 / 2432902008176640000.0};

double sinOf(double r, double rr) {
    const double z = r * r;
    return r + (r * z * polynomial(kSinSeries, z) + rr * (1.0 - 0.5 * z));
}

double cosOf(double r, double rr) {
    const Double2 z = twoProduct(r, r);
    const double hz = 0.5 * z.hi;
    const double w = 1.0 - hz;
    return w + ((((1.0 - w) - hz) - 0.5 * z.lo) +
                (z.hi * z.hi * polynomial(kCosSeries, z.hi) - r * rr));
}

// x = n pi/2 + r + rr, |r| <= about pi/4.
struct Reduced {
    int quadrant;
    double r, rr;
};

// pi/2 as three parts of 33, 33 and 53 bits.
constexpr double kPio2Part1 = 0x1.921fb54400000p+0;
constexpr double kPio2Part2 = 0x1.0b4611a600000p-34;
constexpr double kPio2Part3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

Reduced reduce(double x) {
    if (absOf(x) <= 0x1.921fb54442d18p-1) return {0, x, 0.0};
    // Far out, the remainder by the double nearest 2 pi (fmod is exact).
    if (absOf(x) >= 0x1p20 * kPio2Part1) x = std::fmod(x, 2.0 * kPi2Hi * 2.0);
    const double t = x * kTwoOverPi;
    const double n = static_cast<double>(static_cast<long long>(t < 0 ? t - 0.5 : t + 0.5));
    // n times each part is exact for |n| < 2^20.
    const double r1 = x - n * kPio2Part1;
    const Double2 r2 = twoSum(r1, -(n * kPio2Part2));
    const Double2 r = fastTwoSum(r2.hi, r2.lo - n * kPio2Part3);
    const long long q = static_cast<long long>(n);
    return {static_cast<int>(q & 3), r.hi, r.lo};
}

// atan(k / 8) for k = 0 .. 8 as double-doubles.
constexpr Double2 kAtanOfEighths[] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// atan u / u - 1 as a series in w = u^2 for |u| <= 1/16.
constexpr double kAtanSeries[] = {-1.0 / 3,  1.0 / 5,  -1.0 / 7,  1.0 / 9,
                                  -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17};

// atan(t + tl) for 0 <= t <= 1 as a double-double: atan(k/8) + atan(u) with
// u = (t - k/8) / (1 + t k/8).
Double2 atanOf(double t, double tl) {
    const int k = static_cast<int>(8.0 * t + 0.5);
    const double c = k / 8.0;
    const double num = t - c; // exact
    const Double2 pc = twoProduct(t, c);
    Double2 den = fastTwoSum(1.0, pc.hi);
    den.lo += pc.lo + tl * c;
    const double u = (num + tl) / den.hi;
    const Double2 ud = twoProduct(u, den.hi);
    const double ul = (((num - ud.hi) - ud.lo) + tl - u * den.lo) / den.hi;
    const double w = u * u;
    const Double2 base = kAtanOfEighths[k];
    Double2 sum = twoSum(base.hi, u);
    sum.lo += base.lo + ul + u * w * polynomial(kAtanSeries, w);
    return fastTwoSum(sum.hi, sum.lo);
}

// 10^n for n = -323 .. 308, each the double nearest, as the compiler reads
// the literal: the C library's pow gives these, and the figures that print
// a value by its decade lean on them.
constexpr int kLeastPowerOfTen = -323;
constexpr double kPowersOfTen[] = {
    1e-323, 1e-322, 1e-321, 1e-320, 1e-319, 1e-318, 1e-317, 1e-316, 1e-315, 1e-314, 1e-313, 1e-312,
    1e-311, 1e-310, 1e-309, 1e-308, 1e-307, 1e-306, 1e-305, 1e-304, 1e-303, 1e-302, 1e-301, 1e-300,
    1e-299, 1e-298, 1e-297, 1e-296, 1e-295, 1e-294, 1e-293, 1e-292, 1e-291, 1e-290, 1e-289, 1e-288,
    1e-287, 1e-286, 1e-285, 1e-284, 1e-283, 1e-282, 1e-281, 1e-280, 1e-279, 1e-278, 1e-277, 1e-276,
    1e-275, 1e-274, 1e-273, 1e-272, 1e-271, 1e-270, 1e-269, 1e-268, 1e-267, 1e-266, 1e-265, 1e-264,
    1e-263, 1e-262, 1e-261, 1e-260, 1e-259, 1e-258, 1e-257, 1e-256, 1e-255, 1e-254, 1e-253, 1e-252,
    1e-251, 1e-250, 1e-249, 1e-248, 1e-247, 1e-246, 1e-245, 1e-244, 1e-243, 1e-242, 1e-241, 1e-240,
    1e-239, 1e-238, 1e-237, 1e-236, 1e-235, 1e-234, 1e-233, 1e-232, 1e-231, 1e-230, 1e-229, 1e-228,
    1e-227, 1e-226, 1e-225, 1e-224, 1e-223, 1e-222, 1e-221, 1e-220, 1e-219, 1e-218, 1e-217, 1e-216,
    1e-215, 1e-214, 1e-213, 1e-212, 1e-211, 1e-210, 1e-209, 1e-208, 1e-207, 1e-206, 1e-205, 1e-204,
    1e-203, 1e-202, 1e-201, 1e-200, 1e-199, 1e-198, 1e-197, 1e-196, 1e-195, 1e-194, 1e-193, 1e-192,
    1e-191, 1e-190, 1e-189, 1e-188, 1e-187, 1e-186, 1e-185, 1e-184, 1e-183, 1e-182, 1e-181, 1e-180,
    1e-179, 1e-178, 1e-177, 1e-176, 1e-175, 1e-174, 1e-173, 1e-172, 1e-171, 1e-170, 1e-169, 1e-168,
    1e-167, 1e-166, 1e-165, 1e-164, 1e-163, 1e-162, 1e-161, 1e-160, 1e-159, 1e-158, 1e-157, 1e-156,
    1e-155, 1e-154, 1e-153, 1e-152, 1e-151, 1e-150, 1e-149, 1e-148, 1e-147, 1e-146, 1e-145, 1e-144,
    1e-143, 1e-142, 1e-141, 1e-140, 1e-139, 1e-138, 1e-137, 1e-136, 1e-135, 1e-134, 1e-133, 1e-132,
    1e-131, 1e-130, 1e-129, 1e-128, 1e-127, 1e-126, 1e-125, 1e-124, 1e-123, 1e-122, 1e-121, 1e-120,
    1e-119, 1e-118, 1e-117, 1e-116, 1e-115, 1e-114, 1e-113, 1e-112, 1e-111, 1e-110, 1e-109, 1e-108,
    1e-107, 1e-106, 1e-105, 1e-104, 1e-103, 1e-102, 1e-101, 1e-100, 1e-99,  1e-98,  1e-97,  1e-96,
    1e-95,  1e-94,  1e-93,  1e-92,  1e-91,  1e-90,  1e-89,  1e-88,  1e-87,  1e-86,  1e-85,  1e-84,
    1e-83,  1e-82,  1e-81,  1e-80,  1e-79,  1e-78,  1e-77,  1e-76,  1e-75,  1e-74,  1e-73,  1e-72,
    1e-71,  1e-70,  1e-69,  1e-68,  1e-67,  1e-66,  1e-65,  1e-64,  1e-63,  1e-62,  1e-61,  1e-60,
    1e-59,  1e-58,  1e-57,  1e-56,  1e-55,  1e-54,  1e-53,  1e-52,  1e-51,  1e-50,  1e-49,  1e-48,
    1e-47,  1e-46,  1e-45,  1e-44,  1e-43,  1e-42,  1e-41,  1e-40,  1e-39,  1e-38,  1e-37,  1e-36,
    1e-35,  1e-34,  1e-33,  1e-32,  1e-31,  1e-30,  1e-29,  1e-28,  1e-27,  1e-26,  1e-25,  1e-24,
    1e-23,  1e-22,  1e-21,  1e-20,  1e-19,  1e-18,  1e-17,  1e-16,  1e-15,  1e-14,  1e-13,  1e-12,
    1e-11,  1e-10,  1e-9,   1e-8,   1e-7,   1e-6,   1e-5,   1e-4,   1e-3,   1e-2,   1e-1,   1e0,
    1e1,    1e2,    1e3,    1e4,    1e5,    1e6,    1e7,    1e8,    1e9,    1e10,   1e11,   1e12,
    1e13,   1e14,   1e15,   1e16,   1e17,   1e18,   1e19,   1e20,   1e21,   1e22,   1e23,   1e24,
    1e25,   1e26,   1e27,   1e28,   1e29,   1e30,   1e31,   1e32,   1e33,   1e34,   1e35,   1e36,
    1e37,   1e38,   1e39,   1e40,   1e41,   1e42,   1e43,   1e44,   1e45,   1e46,   1e47,   1e48,
    1e49,   1e50,   1e51,   1e52,   1e53,   1e54,   1e55,   1e56,   1e57,   1e58,   1e59,   1e60,
    1e61,   1e62,   1e63,   1e64,   1e65,   1e66,   1e67,   1e68,   1e69,   1e70,   1e71,   1e72,
    1e73,   1e74,   1e75,   1e76,   1e77,   1e78,   1e79,   1e80,   1e81,   1e82,   1e83,   1e84,
    1e85,   1e86,   1e87,   1e88,   1e89,   1e90,   1e91,   1e92,   1e93,   1e94,   1e95,   1e96,
    1e97,   1e98,   1e99,   1e100,  1e101,  1e102,  1e103,  1e104,  1e105,  1e106,  1e107,  1e108,
    1e109,  1e110,  1e111,  1e112,  1e113,  1e114,  1e115,  1e116,  1e117,  1e118,  1e119,  1e120,
    1e121,  1e122,  1e123,  1e124,  1e125,  1e126,  1e127,  1e128,  1e129,  1e130,  1e131,  1e132,
    1e133,  1e134,  1e135,  1e136,  1e137,  1e138,  1e139,  1e140,  1e141,  1e142,  1e143,  1e144,
    1e145,  1e146,  1e147,  1e148,  1e149,  1e150,  1e151,  1e152,  1e153,  1e154,  1e155,  1e156,
    1e157,  1e158,  1e159,  1e160,  1e161,  1e162,  1e163,  1e164,  1e165,  1e166,  1e167,  1e168,
    1e169,  1e170,  1e171,  1e172,  1e173,  1e174,  1e175,  1e176,  1e177,  1e178,  1e179,  1e180,
    1e181,  1e182,  1e183,  1e184,  1e185,  1e186,  1e187,  1e188,  1e189,  1e190,  1e191,  1e192,
    1e193,  1e194,  1e195,  1e196,  1e197,  1e198,  1e199,  1e200,  1e201,  1e202,  1e203,  1e204,
    1e205,  1e206,  1e207,  1e208,  1e209,  1e210,  1e211,  1e212,  1e213,  1e214,  1e215,  1e216,
    1e217,  1e218,  1e219,  1e220,  1e221,  1e222,  1e223,  1e224,  1e225,  1e226,  1e227,  1e228,
    1e229,  1e230,  1e231,  1e232,  1e233,  1e234,  1e235,  1e236,  1e237,  1e238,  1e239,  1e240,
    1e241,  1e242,  1e243,  1e244,  1e245,  1e246,  1e247,  1e248,  1e249,  1e250,  1e251,  1e252,
    1e253,  1e254,  1e255,  1e256,  1e257,  1e258,  1e259,  1e260,  1e261,  1e262,  1e263,  1e264,
    1e265,  1e266,  1e267,  1e268,  1e269,  1e270,  1e271,  1e272,  1e273,  1e274,  1e275,  1e276,
    1e277,  1e278,  1e279,  1e280,  1e281,  1e282,  1e283,  1e284,  1e285,  1e286,  1e287,  1e288,
    1e289,  1e290,  1e291,  1e292,  1e293,  1e294,  1e295,  1e296,  1e297,  1e298,  1e299,  1e300,
    1e301,  1e302,  1e303,  1e304,  1e305,  1e306,  1e307,  1e308};

// e^(y l) for l = ln x as a double-double and finite y.
double powerOf(Double2 l, double y) {
    const double rough = y * l.hi;
    if (!(absOf(rough) < 1000.0)) return rough > 0 ? kInf : 0.0;
    Double2 p = twoProduct(y, l.hi);
    p.lo += y * l.lo;
    p = fastTwoSum(p.hi, p.lo);
    return expOf(p.hi, p.lo);
}

// c - a for double-doubles.
Double2 takenFrom(Double2 c, Double2 a) {
    const Double2 s = twoSum(c.hi, -a.hi);
    return fastTwoSum(s.hi, s.lo + (c.lo - a.lo));
}

} // namespace

double log(double x) {
    if (isNaN(x)) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (x == kInf) return x;
    const Double2 l = logOf(x);
    return l.hi + l.lo;
}

double log10(double x) {
    if (isNaN(x)) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (x == kInf) return x;
    // l over ln 10 with the leading product exact: 26 bits of l.hi by 27 of 1 / ln 10.
    const Double2 l = logOf(x);
    const double lh = truncated(l.hi);
    return lh * kInvLn10Hi27 + (((l.hi - lh) + l.lo) * kInvLn10 + lh * kInvLn10Lo27);
}

double log1p(double x) {
    if (isNaN(x)) return x;
    if (x < -1.0) return kNaN;
    if (x == -1.0) return -kInf;
    if (x == kInf) return x;
    if (absOf(x) < 0x1p-60) return x; // keeps -0 and the tiny ones
    // 1 + x = u + d exactly, and ln(1 + x) = ln u + e - e^2 / 2 with e = d / u,
    // below an ulp of u; for a tiny x e is kept to twice a double's bits,
    // since near x = 2^-53 the result's last place is e's.
    const Double2 u = absOf(x) < 1.0 ? fastTwoSum(1.0, x) : fastTwoSum(x, 1.0);
    const Double2 l = logOf(u.hi);
    const double e = u.lo / u.hi;
    double eLo = 0;
    if (absOf(x) < 0x1p-40) {
        const Double2 eu = twoProduct(e, u.hi);
        eLo = ((u.lo - eu.hi) - eu.lo) / u.hi;
    }
    const Double2 t = twoSum(l.hi, e);
    return t.hi + (t.lo + (l.lo + (eLo - 0.5 * e * e)));
}

double exp(double x) {
    return expOf(x, 0.0);
}

double pow(double x, double y) {
    if (y == 0 || x == 1.0) return 1.0;
    if (isNaN(x) || isNaN(y)) return kNaN;
    // Whether y is an odd integer, for the sign of a negative x's power.
    const double ay = absOf(y);
    bool integer = false, odd = false;
    if (ay >= 0x1p53) {
        integer = ay != kInf;
    } else {
        const double whole = static_cast<double>(static_cast<long long>(ay));
        integer = whole == ay;
        odd = integer && static_cast<long long>(ay) % 2 == 1;
    }
    const double ax = absOf(x);
    const bool negative = signBit(x) && odd;
    if (ax == 0) {
        const double r = y < 0 ? kInf : 0.0;
        return negative ? -r : r;
    }
    if (ay == kInf) {
        if (ax == 1.0) return 1.0;
        return (ax > 1.0) == (y > 0) ? kInf : 0.0;
    }
    if (ax == kInf) {
        const double r = y < 0 ? 0.0 : kInf;
        return negative ? -r : r;
    }
    if (x < 0 && !integer) return kNaN;
    if (x == 10.0 && integer && y >= kLeastPowerOfTen && y <= 308)
        return kPowersOfTen[static_cast<int>(y) - kLeastPowerOfTen];
    const double result = powerOf(preciseLogOf(ax), y);
    return negative ? -result : result;
}

PowersOf::PowersOf(double base) : base_(base) {
    const Double2 l = preciseLogOf(base);
    logHi_ = l.hi;
    logLo_ = l.lo;
}

double PowersOf::operator()(double y) const {
    if (y == 0 || base_ == 1.0 || base_ == 10.0 || isNaN(y) || absOf(y) == kInf)
        return pow(base_, y);
    return powerOf({logHi_, logLo_}, y);
}

double sin(double x) {
    if (isNaN(x) || absOf(x) == kInf) return kNaN;
    if (absOf(x) < 0x1p-27) return x;
    const Reduced r = reduce(x);
    switch (r.quadrant) {
    case 0:
        return sinOf(r.r, r.rr);
    case 1:
        return cosOf(r.r, r.rr);
    case 2:
        return -sinOf(r.r, r.rr);
    default:
        return -cosOf(r.r, r.rr);
    }
}

double cos(double x) {
    if (isNaN(x) || absOf(x) == kInf) return kNaN;
    if (absOf(x) < 0x1p-27) return 1.0;
    const Reduced r = reduce(x);
    switch (r.quadrant) {
    case 0:
        return cosOf(r.r, r.rr);
    case 1:
        return -sinOf(r.r, r.rr);
    case 2:
        return -cosOf(r.r, r.rr);
    default:
        return sinOf(r.r, r.rr);
    }
}

double atan2(double y, double x) {
    if (isNaN(x) || isNaN(y)) return kNaN;
    const double ax = absOf(x), ay = absOf(y);
    const bool left = signBit(x);
    double angle = 0;
    if (ay == 0) {
        angle = left ? kPiHi : 0.0;
    } else if (ax == kInf) {
        angle = ay == kInf ? (left ? 3 * kPi2Hi / 2 : kPi2Hi / 2) : (left ? kPiHi : 0.0);
    } else if (ax == 0 || ay == kInf) {
        angle = kPi2Hi;
    } else {
        // The smaller over the larger as a double-double; the remainder is
        // taken of both brought near 1 by the same power of two, so that the
        // split cannot overflow, and not at all where atan t is t.
        const bool steep = ay > ax;
        double num = steep ? ax : ay, den = steep ? ay : ax;
        const double t = num / den;
        double tl = 0;
        if (t >= 0x1p-900) {
            const int e = static_cast<int>((bitsOf(den) >> 52) & 0x7ff) - 1023;
            if (e > 500 || e < -500) {
                num = scaled(num, -e);
                den = scaled(den, -e);
            }
            const Double2 p = twoProduct(t, den);
            tl = ((num - p.hi) - p.lo) / den;
        }
        Double2 a = atanOf(t, tl);
        // pi/2 - a, then pi - that, each leading difference kept exactly.
        if (steep) a = takenFrom({kPi2Hi, kPi2Lo}, a);
        if (left) a = takenFrom({kPiHi, kPiLo}, a);
        angle = a.hi + a.lo;
    }
    return signBit(y) ? -angle : angle;
}

double hypot(double x, double y) {
    double a = absOf(x), b = absOf(y);
    if (a == kInf || b == kInf) return kInf;
    if (isNaN(a) || isNaN(b)) return kNaN;
    if (a < b) {
        const double t = a;
        a = b;
        b = t;
    }
    if (b == 0) return a;
    // Brought near 1 by a power of two, so that the squares neither overflow
    // nor lose bits to underflow.
    const int e = static_cast<int>((bitsOf(a) >> 52) & 0x7ff) - 1023;
    const int shift = e > 500 || e < -500 ? -e : 0;
    if (shift != 0) {
        a = scaled(a, shift);
        b = scaled(b, shift);
    }
    if (b < a * 0x1p-60) return scaled(a, -shift);
    const Double2 a2 = twoProduct(a, a), b2 = twoProduct(b, b);
    Double2 s = twoSum(a2.hi, b2.hi);
    s.lo += a2.lo + b2.lo;
    double h = std::sqrt(s.hi);
    const Double2 hh = twoProduct(h, h);
    h += (((s.hi - hh.hi) - hh.lo) + s.lo) / (2.0 * h);
    return scaled(h, -shift);
}

} // namespace vorb::portable
