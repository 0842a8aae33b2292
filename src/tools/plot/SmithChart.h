// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The Smith chart: the reflection plane drawn in a circle of plot
// coordinates, with its constant-resistance circles and reactance arcs.
#include "tools/plot/Labels.h"
#include "tools/plot/Primitives.h"

#include <complex>
#include <vector>

namespace vorb::plot {

struct SmithFrame {
    Point centre;
    double radius = 0;
    // Where a reflection coefficient lies (imaginary part up the page).
    Point map(std::complex<double> gamma) const {
        return {centre.x + radius * gamma.real(), centre.y - radius * gamma.imag()};
    }
};

// The normalised resistances and reactances the grid draws.
inline constexpr double kSmithResistances[] = {0.2, 0.5, 1, 2, 5};
inline constexpr double kSmithReactances[] = {0.2, 0.5, 1, 2, 5};

// Reflection coefficient of the normalised impedance z.
std::complex<double> reflection(std::complex<double> z);

// The circle of constant normalised resistance r, in plot coordinates.
Circle resistanceCircle(const SmithFrame& frame, double r, const Stroke& stroke);

// The part inside the chart of the circle of constant normalised reactance
// x (positive: inductive, upper half), from the open circuit to x on the rim.
Arc reactanceArc(const SmithFrame& frame, double x, const Stroke& stroke);

// The rim, the real axis, every circle and arc, and their labels; the
// labels' boxes are blocked in the placer so later labels keep clear.
void addSmithGrid(const SmithFrame& frame, const TextWidth& width, LabelPlacer& placer,
                  std::vector<Primitive>& out);

} // namespace vorb::plot
