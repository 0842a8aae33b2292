// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Numbers as people write them beside a unit: a plain number in the unit a
// value is asked in, or a number with an SI prefix and, optionally, the
// unit's symbol: 7.1M, 7100k and 7.1MHz for a frequency asked in MHz; 2k5
// and 2.5k for 2500 ohm; 220p, 1n2 and 220pF for capacitors asked in pF.
#include <array>
#include <optional>
#include <string_view>

namespace vorb::tools {

// The unit a value is asked in: how its symbol may be spelt, the prefix
// the plain number carries as a power of ten (6 for MHz) and that unit's
// name for messages.
struct AskedUnit {
    std::array<std::string_view, 4> symbols; // empty entries unused
    int plainExponent = 0;
    std::string_view name; // "MHz", empty for a bare number
};

inline constexpr AskedUnit kMegahertz{{"Hz"}, 6, "MHz"};
inline constexpr AskedUnit kOhms{{"ohm", "Ohm", "ohms", "\u03a9"}, 0, "ohm"};
inline constexpr AskedUnit kWatts{{"W"}, 0, "W"};
inline constexpr AskedUnit kPicofarads{{"F"}, -12, "pF"};
inline constexpr AskedUnit kNanohenries{{"H"}, -9, "nH"};
inline constexpr AskedUnit kPercent{{"%"}, 0, "%"};
inline constexpr AskedUnit kDecibels{{"dB"}, 0, "dB"};
inline constexpr AskedUnit kVolts{{"V"}, 0, "V"};
inline constexpr AskedUnit kMilliamperes{{"A"}, -3, "mA"};
inline constexpr AskedUnit kMillimetres{{"m"}, -3, "mm"};
inline constexpr AskedUnit kDegrees{{"deg"}, 0, "deg"};
inline constexpr AskedUnit kUnitless{{}, 0, ""};

enum class UnitValueFault {
    notANumber, // the text reads as no value in the unit
    outOfRange, // it reads, but beyond the range of a double or not finite
};

struct UnitValue {
    std::optional<double> value; // in the asked unit
    UnitValueFault fault = UnitValueFault::notANumber;
};

// The whole text as a value in the asked unit. A prefix without a symbol or
// a symbol without a prefix both count: "7.1M" and "7100000Hz" are 7.1 MHz.
// A prefix may stand for the decimal point between digits ("2k5"). One
// space may part the number from what follows it.
UnitValue readUnitValue(std::string_view text, const AskedUnit& unit);

} // namespace vorb::tools
