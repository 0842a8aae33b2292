// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/SmithChart.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::plot {
namespace {

// Checks the Smith chart's geometry as plain numbers, without rendering. Loads go through
// reflection and the frame's map to page points, which must lie on the circles and arcs built for
// the same resistance or reactance. Page y grows downward, so positive reactance has the smaller
// y. In this frame reflection 0 is at (500, 400) and 1, the open circuit, at (700, 400).
const SmithFrame kFrame{{500, 400}, 200};

// A fixed width per byte keeps the label test free of any font: three characters at size 10
// measure 18.
double roughWidth(const std::string& s, double size, bool) {
    return 0.6 * size * static_cast<double>(s.size());
}

Point onArc(const Arc& a, double angle) {
    return {a.centre.x + a.radius * std::cos(angle), a.centre.y + a.radius * std::sin(angle)};
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(SmithChart, ReflectionOfKnownLoads) {
    EXPECT_NEAR(std::abs(reflection(1.0)), 0, 1e-15);
    EXPECT_NEAR(reflection(0.0).real(), -1, 1e-15);
    // (3 - 1) / (3 + 1) = 0.5.
    EXPECT_NEAR(reflection(3.0).real(), 0.5, 1e-15);
    EXPECT_NEAR(reflection({0, 1}).imag(), 1, 1e-15); // +j1 sits at the top
}

TEST(SmithChart, ResistanceCirclesPassThroughTheirResistanceAndTheOpenCircuit) {
    for (double r : kSmithResistances) {
        Circle c = resistanceCircle(kFrame, r, {});
        for (double x : {-3.0, -0.4, 0.0, 0.7, 5.0}) {
            Point p = kFrame.map(reflection({r, x}));
            EXPECT_NEAR(distance(p, c.centre), c.radius, 1e-9) << r << " j" << x;
        }
        // The open circuit is the limit of endless reactance, which no x above reaches, so it is
        // checked apart.
        EXPECT_NEAR(distance(kFrame.map(1), c.centre), c.radius, 1e-9) << r;
    }
}

TEST(SmithChart, ReactanceArcsRunInsideTheChartFromOpenCircuitToTheRim) {
    for (double x0 : kSmithReactances) {
        for (double x : {x0, -x0}) {
            Arc a = reactanceArc(kFrame, x, {});
            ASSERT_LT(a.from, a.to) << x;
            // The samples below step from a.from to a.to, which needs rising angles and the short
            // way round.
            ASSERT_LT(a.to - a.from, std::numbers::pi) << x;
            Point ends[] = {onArc(a, a.from), onArc(a, a.to)};
            Point open = kFrame.map(1), rim = kFrame.map(reflection({0, x}));
            // Either end may be the open circuit, hence the nearer of the two.
            EXPECT_NEAR(std::min(distance(ends[0], open), distance(ends[1], open)), 0, 1e-9) << x;
            EXPECT_NEAR(std::min(distance(ends[0], rim), distance(ends[1], rim)), 0, 1e-9) << x;
            // Every point between lies on the reactance x inside the chart,
            // on the side of its sign.
            for (double t : {0.1, 0.5, 0.9}) {
                Point p = onArc(a, a.from + t * (a.to - a.from));
                EXPECT_LT(distance(p, kFrame.centre), kFrame.radius) << x;
                EXPECT_EQ(p.y<kFrame.centre.y, x> 0) << x;
                std::complex<double> g{(p.x - kFrame.centre.x) / kFrame.radius,
                                       (kFrame.centre.y - p.y) / kFrame.radius};
                // Inverts the reflection: z = (1 + g) / (1 - g). For x = 1 the arc's middle has g
                // near 0.293 + j0.293, which gives back 1.
                EXPECT_NEAR(((1.0 + g) / (1.0 - g)).imag(), x, 1e-9) << x;
            }
        }
    }
}

TEST(SmithChart, GridLabelsDoNotOverlap) {
    LabelPlacer placer({0, 0, 1000, 800});
    std::vector<Primitive> out;
    addSmithGrid(kFrame, roughWidth, placer, out);
    std::vector<Rect> boxes;
    for (const auto& p : out) {
        if (const auto* t = std::get_if<Text>(&p)) {
            boxes.push_back(textBox(*t, roughWidth));
        }
    }
    // A missing label would make the overlap check easier to pass, so the count comes first.
    EXPECT_EQ(boxes.size(), std::size(kSmithResistances) + 2 * std::size(kSmithReactances));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " " << j;
        }
    }
}

} // namespace
} // namespace vorb::plot
