// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The plot's drawing in the web build, which has no cairo: an SVG written by
// the program's own writer, laid out with DejaVu Sans's advance widths. The
// page draws the PNG from the SVG itself; a PDF is not made there.
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/SvgWriter.h"

#include <stdexcept>

namespace vorb::plot {

namespace {

// DejaVu Sans's advances in ems for the printable ASCII characters from the
// space on (book and bold); others take the width of an "n".
constexpr double kBook[95] = {
    0.318, 0.401, 0.460, 0.838, 0.636, 0.950, 0.780, 0.275, 0.390, 0.390, 0.500, 0.838,
    0.318, 0.361, 0.318, 0.337, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636,
    0.636, 0.636, 0.337, 0.337, 0.838, 0.838, 0.838, 0.531, 1.000, 0.684, 0.686, 0.698,
    0.770, 0.632, 0.575, 0.775, 0.752, 0.295, 0.295, 0.656, 0.557, 0.863, 0.748, 0.787,
    0.603, 0.787, 0.695, 0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.611, 0.685, 0.390,
    0.337, 0.390, 0.838, 0.500, 0.500, 0.613, 0.635, 0.550, 0.635, 0.615, 0.352, 0.635,
    0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612, 0.635, 0.635, 0.411, 0.521,
    0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525, 0.636, 0.337, 0.636, 0.838};
constexpr double kBold[95] = {
    0.348, 0.456, 0.521, 0.838, 0.696, 1.002, 0.872, 0.306, 0.457, 0.457, 0.523, 0.838,
    0.380, 0.415, 0.380, 0.365, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696,
    0.696, 0.696, 0.400, 0.400, 0.838, 0.838, 0.838, 0.580, 1.000, 0.774, 0.762, 0.734,
    0.830, 0.683, 0.683, 0.821, 0.837, 0.372, 0.372, 0.775, 0.637, 0.995, 0.837, 0.850,
    0.733, 0.850, 0.770, 0.720, 0.682, 0.812, 0.774, 1.103, 0.771, 0.724, 0.725, 0.457,
    0.365, 0.457, 0.838, 0.500, 0.500, 0.675, 0.716, 0.593, 0.716, 0.678, 0.435, 0.716,
    0.712, 0.343, 0.343, 0.665, 0.343, 1.042, 0.712, 0.687, 0.716, 0.716, 0.493, 0.595,
    0.478, 0.712, 0.652, 0.924, 0.645, 0.652, 0.582, 0.712, 0.365, 0.712, 0.838};

double advance(const std::string& text, double size, bool bold) {
    const double* widths = bold ? kBold : kBook;
    double ems = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 && c < 0xC0) continue; // the rest of a UTF-8 character
        ems += c >= 0x20 && c < 0x7F ? widths[c - 0x20] : widths['n' - 0x20];
    }
    return ems * size;
}

} // namespace

TextWidth cairoTextWidth() {
    return advance;
}

std::string renderPlot(const Plot& plot, ImageFormat format, double pixelsPerUnit) {
    (void)pixelsPerUnit;
    if (format != ImageFormat::svg)
        throw std::runtime_error("the page draws plots as SVG only (its PNG is made from that)");
    return svgDocument(plot);
}

void releaseFontCaches() {}

} // namespace vorb::plot
