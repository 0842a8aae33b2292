// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What the built networks drive when the far end is not the resistance R2
// they were designed for: a resistance, an impedance R + jX known at fo and
// modelled as a series R-L or R-C, or a one-port measured over frequency and
// read from a Touchstone 1.x file.
#include "rf/TwoPort.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorb::rf {

// A text that names no load, a file that is no one-port Touchstone file, or a
// frequency the measurement does not reach. The message says which and where.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MeasuredPoint {
    double f = 0;  // Hz
    Complex gamma; // the reflection referred to the file's reference resistance
};

struct MeasuredLoad {
    std::string name;                  // the file, for messages
    double reference = 50;             // ohm, the R of the option line
    std::vector<MeasuredPoint> points; // f strictly rising
};

class Load {
public:
    enum class Kind { resistance, seriesRL, seriesRC, measured };

    // R ohm at every frequency; R must lie above 0.
    static Load resistance(double R);
    // R + jX at fo: a series R-L for X > 0 (Z = R + jX f/fo), a series R-C for
    // X < 0 (Z = R - j|X| fo/f), a resistance for X = 0. R must lie above 0.
    static Load atFo(Complex Z, double foHz);
    // A measurement, interpolated over frequency (see impedance).
    static Load measured(MeasuredLoad data);

    Kind kind() const { return kind_; }
    // The model's resistance and its reactance at fo, ohm (not for measured).
    double R() const { return R_; }
    double Xo() const { return Xo_; }
    double foHz() const { return fo_; }
    // The series L (H) of a series R-L, the series C (F) of a series R-C.
    double inductance() const;
    double capacitance() const;
    // The measurement of a measured load, nothing otherwise.
    const MeasuredLoad* measurement() const { return data_.get(); }

    // The load's impedance at f. A measured one is interpolated linearly in
    // the real and imaginary parts of its reflection coefficient (referred to
    // the file's resistance) between the two points around f; a frequency
    // outside the file's first to last is refused with LoadError, never
    // extrapolated.
    Complex impedance(double fHz) const;
    // d(impedance)/d(omega) at f: of the model itself, or of the measured
    // load's interpolation, taken over a step far finer than its points.
    Complex impedanceSlope(double fHz) const;

    // One line for the report: "50 ohm", "25+j10 ohm at 14.2 MHz (series R-L,
    // 25 ohm + 112.1 nH)", "antenna.s1p (31 points, 1 to 30 MHz, R 50)".
    std::string description() const;

private:
    Kind kind_ = Kind::resistance;
    double R_ = 0, Xo_ = 0, fo_ = 0;
    std::shared_ptr<const MeasuredLoad> data_;
};

// A one-port Touchstone 1.x file: the option line "# [HZ|KHZ|MHZ|GHZ] [S|Y|Z]
// [MA|DB|RI] [R n]" in any order and case (defaults GHZ S MA R 50), "!" to the
// end of a line a comment, then one or more points per line, each a frequency
// and two values. Y and Z are normalised to R n, angles in degrees. Anything
// else is refused with LoadError naming the file (name) and the line.
MeasuredLoad parseTouchstoneOnePort(std::string_view text, const std::string& name);
// The same, read from the file at path.
MeasuredLoad readTouchstoneOnePort(const std::string& path);

// What a load option's text names: an impedance in ohm ("50", "25+j10",
// "25-j10", "1.2k-j300", an optional "ohm" at the end), or else a file whose
// name ends in ".s1p".
struct LoadText {
    bool isFile = false;
    std::string file;
    Complex Z; // when not a file
};
LoadText parseLoadText(std::string_view text);

// The load the text names, with fo for an impedance given at fo; a file is
// read here.
Load loadFromText(std::string_view text, double foHz);

} // namespace vorb::rf
