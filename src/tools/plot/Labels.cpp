// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/Labels.h"

#include <algorithm>

namespace vorb::plot {

namespace {
// DejaVu Sans: the ascent of the tallest letters and the descent below the
// baseline, as fractions of the font size.
constexpr double kAscent = 0.76;
constexpr double kDescent = 0.24;
} // namespace

Rect textBox(const Text& text, const TextWidth& width) {
    double w = width(text.text, text.size, text.bold);
    double left = text.at.x;
    if (text.anchor == Anchor::middle) left -= w / 2;
    if (text.anchor == Anchor::end) left -= w;
    return {left, text.at.y - kAscent * text.size, w, (kAscent + kDescent) * text.size};
}

bool LabelPlacer::isFree(const Rect& box) const {
    if (!area_.contains(box)) return false;
    return std::none_of(taken_.begin(), taken_.end(),
                        [&](const Rect& other) { return other.overlaps(box); });
}

bool LabelPlacer::claim(const Rect& box) {
    if (!isFree(box)) return false;
    taken_.push_back(box);
    return true;
}

} // namespace vorb::plot
