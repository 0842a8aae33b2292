// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/SmithChart.h"

#include "tools/plot/Axes.h"

#include <cmath>
#include <numbers>

namespace vorb::plot {

namespace {

// Builds the chart's grid by computing points in the reflection plane and letting the frame map
// them to the page. Circles and arcs go straight to the output, while each label is also reported
// to the placer, so this has to run before other labels are placed around it.
constexpr Colour kGridColour{0.72, 0.72, 0.72, 1};
constexpr Colour kRimColour{0.35, 0.35, 0.35, 1};
constexpr Colour kLabelColour{0.4, 0.4, 0.4, 1};
constexpr double kLabelSize = 11;

// With y down the page, growing angles turn clockwise as seen.
double angleOf(Point from, Point to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

// The arc about `centre` from one point to another the short way round.
Arc shortArc(Point centre, Point a, Point b, const Stroke& stroke) {
    double from = angleOf(centre, a);
    double to = angleOf(centre, b);
    // The remainder brings the difference into -pi to pi. A negative one means the short way runs
    // from b to a, so the ends are swapped, and `to` is then lifted above `from`: 170 and -170
    // degrees become 170 to 190.
    double sweep = std::remainder(to - from, 2 * std::numbers::pi);
    if (sweep < 0) std::swap(from, to);
    if (to < from) to += 2 * std::numbers::pi;
    return {centre, std::hypot(a.x - centre.x, a.y - centre.y), from, to, stroke};
}

void addLabel(const Text& text, const TextWidth& width, LabelPlacer& placer,
              std::vector<Primitive>& out) {
    placer.block(textBox(text, width));
    out.push_back(text);
}

std::string reactanceLabel(double x) {
    return (x < 0 ? "\u2212j" : "j") + tickLabel(std::abs(x));
}

} // namespace

std::complex<double> reflection(std::complex<double> z) {
    return (z - 1.0) / (z + 1.0);
}

// Centre and radius add up to 1, so every circle touches the rim at the open circuit; r = 1 gives
// 0.5 and 0.5.
Circle resistanceCircle(const SmithFrame& frame, double r, const Stroke& stroke) {
    return {frame.map({r / (1 + r), 0}), frame.radius / (1 + r), stroke, std::nullopt};
}

// x must not be 0, where the centre runs to infinity. For x = 1 the centre is (1, 1) and the arc a
// quarter circle from 1 to j.
Arc reactanceArc(const SmithFrame& frame, double x, const Stroke& stroke) {
    Point centre = frame.map({1, 1 / x});
    return shortArc(centre, frame.map(1), frame.map(reflection({0, x})), stroke);
}

void addSmithGrid(const SmithFrame& frame, const TextWidth& width, LabelPlacer& placer,
                  std::vector<Primitive>& out) {
    Stroke grid{kGridColour, 0.8, Dash::solid};
    for (double r : kSmithResistances) {
        out.push_back(resistanceCircle(frame, r, grid));
        // The circle's left crossing of the real axis, at (r - 1) / (r + 1).
        Point left = frame.map(reflection(r));
        addLabel({tickLabel(r), {left.x + 2, left.y - 3}, kLabelSize, kLabelColour}, width, placer,
                 out);
    }
    for (double x : kSmithReactances) {
        for (double signedX : {x, -x}) {
            out.push_back(reactanceArc(frame, signedX, grid));
            std::complex<double> rim = reflection({0, signedX});
            // Pushes the label 14 units outside the rim.
            Point at = frame.map(rim * (1 + 14 / frame.radius));
            // Text grows away from the chart: x = 2 has a real part of 0.6 and starts at its
            // point, x = 0.5 has -0.6 and ends there, x = 1 is centred.
            Anchor anchor = rim.real() > 0.2    ? Anchor::start
                            : rim.real() < -0.2 ? Anchor::end
                                                : Anchor::middle;
            addLabel({reactanceLabel(signedX),
                      {at.x, at.y + 0.35 * kLabelSize},
                      kLabelSize,
                      kLabelColour,
                      anchor},
                     width, placer, out);
        }
    }
    out.push_back(Polyline{{frame.map(-1), frame.map(1)}, grid, std::nullopt});
    out.push_back(Circle{frame.centre, frame.radius, Stroke{kRimColour, 1.4}, std::nullopt});
}

} // namespace vorb::plot
