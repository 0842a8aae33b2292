// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A plot written as an SVG document by the program itself, for builds
// without cairo (the web page), and the pieces both SVG writers share: the
// numbers as the documents print them and every text as a <text> element.
#include "tools/plot/Primitives.h"

#include <string>

namespace vorb::plot {

// A coordinate with at most three decimals, no trailing zeros, no "-0".
std::string svgNumber(double value);

// One text as an SVG <text> element, so that every viewer draws it and a
// reader can find and copy it.
std::string svgText(const Text& text);

// The whole plot: the background, then every primitive in its order.
std::string svgDocument(const Plot& plot);

} // namespace vorb::plot
