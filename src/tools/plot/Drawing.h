// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A drawing made in its own coordinates, and its placing on a page: every
// primitive scaled about the drawing's origin and moved, lines and text
// growing or shrinking with it.
#include "tools/plot/Primitives.h"

#include <vector>

namespace vorb::plot {

struct Drawing {
    std::vector<Primitive> items;
    double width = 0, height = 0;
};

// The items of `drawing` scaled by `scale` with its origin at `at`, added to
// `out` in their order.
void place(const std::vector<Primitive>& items, Point at, double scale,
           std::vector<Primitive>& out);

} // namespace vorb::plot
