// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Text boxes and a placer that keeps labels from overlapping one another.
#include "tools/plot/Primitives.h"

#include <functional>
#include <vector>

namespace vorb::plot {

// Width of a text at a font size in plot units, as the surface will draw it.
using TextWidth = std::function<double(const std::string& text, double size, bool bold)>;

// The box an unturned text covers: from the top of its capitals' ascent to
// the bottom of its descenders.
Rect textBox(const Text& text, const TextWidth& width);

// Labels claim their boxes one after another; a label whose box overlaps a
// claimed one, or leaves the area, is refused.
class LabelPlacer {
public:
    explicit LabelPlacer(Rect area) : area_(area) {}
    // Claims the box when it is free; says whether it did.
    bool claim(const Rect& box);
    // Marks a box as taken without placing anything (a grid label, a frame).
    void block(const Rect& box) { taken_.push_back(box); }
    bool isFree(const Rect& box) const;

private:
    Rect area_;
    std::vector<Rect> taken_;
};

} // namespace vorb::plot
