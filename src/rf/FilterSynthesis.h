// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Doubly terminated LC lowpass ladders from the classical responses:
// Butterworth, Chebyshev and elliptic (Cauer). The ladder is synthesised from
// the response's characteristic polynomials (E, F, P with |S21|^2 = |P/E|^2,
// |S11|^2 = |F/E|^2) by removing one arm at a time from the input immittance,
// so that the numbers come from the response itself rather than from tables.
// SI units throughout: H, F, Hz, ohm.
#include "rf/ArmPlace.h"
#include "rf/TwoPort.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorb::rf {

enum class FilterType { butterworth, chebyshev, elliptic };
// pi: the first arm is shunt (capacitor input); t: the first arm is series
// (inductor input).
enum class FilterForm { pi, t };

enum class ElementKind { L, C };

struct FilterElement {
    ElementKind kind;
    double value; // H or F
};

// One arm of the ladder. Two elements are joined the way the arm's place
// makes a trap: in parallel in a series arm, in series in a shunt arm.
struct FilterArm {
    ArmPlace place;
    std::vector<FilterElement> elements; // one or two
};

struct FilterSpec {
    FilterType type = FilterType::chebyshev;
    FilterForm form = FilterForm::pi;
    int order = 5;       // the number of arms
    double fc = 0;       // Hz: -3 dB for Butterworth, the ripple band's edge otherwise
    double rippleDb = 0; // Chebyshev and elliptic
    double stopDb = 0;   // elliptic: the least attenuation in the stopband
    double R1 = 50;      // the source end, where the first arm is
    double R2 = 50;      // the load end
};

struct FilterDesign {
    FilterSpec req;
    std::vector<FilterArm> arms;           // from the R1 end
    double fs = 0;                         // elliptic: where the stopband (stopDb) begins, Hz
    std::vector<double> transmissionZeros; // elliptic: the traps' frequencies, Hz, ascending
};

// Why the requirements cannot be synthesised, as one line; nothing when it can.
// Orders: Butterworth 2..11; Chebyshev odd 3..11 (equal terminations);
// elliptic odd 3..9 (equal terminations, stopDb above rippleDb).
[[nodiscard]] std::optional<std::string> filterSpecProblem(const FilterSpec& req);

// The ladder for the requirements; std::invalid_argument with the text of
// filterSpecProblem when there is none.
[[nodiscard]] FilterDesign synthesizeFilter(const FilterSpec& req);

// Passband ripple and the largest SWR in the passband it allows, both ways:
// |Gamma|^2 = 1 - 10^(-ripple / 10), SWR = (1 + |Gamma|) / (1 - |Gamma|).
[[nodiscard]] double swrFromRipple(double rippleDb);
[[nodiscard]] double rippleFromSwr(double swr);

// The elliptic response's stopband edge over its passband edge, fs / fc.
[[nodiscard]] double ellipticSelectivity(int order, double rippleDb, double stopDb);

// The ladder of ideal parts at f, and its transducer gain (dB) between the
// requirements' terminations.
[[nodiscard]] Abcd filterAbcd(const std::vector<FilterArm>& arms, double f);
[[nodiscard]] double filterGainDb(const FilterDesign& design, double f);

[[nodiscard]] std::string_view filterTypeName(FilterType type);
[[nodiscard]] std::optional<FilterType> parseFilterType(std::string_view name);
[[nodiscard]] std::string_view filterFormName(FilterForm form);
[[nodiscard]] std::optional<FilterForm> parseFilterForm(std::string_view name);

} // namespace vorb::rf
