// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Reading a written plot back as a person's tools would: the PNG's pixels,
// the SVG's stroked paths through an XML parser.
#include "tools/plot/Primitives.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorb::test {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // 3 bytes a pixel, row after row
    plot::Colour at(int x, int y) const;
};

// Throws std::runtime_error when the bytes are no PNG.
RgbImage decodePng(const std::string& bytes);
RgbImage readPngFile(const std::filesystem::path& file);

// Whether a pixel within `reach` of (x, y) has the colour, each component
// within `tolerance` (0 to 1).
bool colourNear(const RgbImage& image, double x, double y, const plot::Colour& colour, int reach,
                double tolerance = 0.12);

struct SvgPath {
    std::string style;
    std::vector<std::vector<plot::Point>> pieces; // each M starts one; C ends count as points
    bool strokedWith(const plot::Colour& colour, double width) const;
};

// Whether parseSvgPaths can read anything: the build found libxml2.
#ifdef VORB_HAVE_LIBXML2
inline constexpr bool kSvgReader = true;
#else
inline constexpr bool kSvgReader = false;
#endif

// Every <path> outside <defs> (the glyphs live there). Throws
// std::runtime_error, with the parser's complaint, when the text is not
// well-formed XML or not an SVG document.
std::vector<SvgPath> parseSvgPaths(const std::string& text);

struct SvgText {
    std::string text;
    plot::Point at;
    plot::Colour fill;
    std::string fontFamily;
};

// Every <text> element, its content and where it is anchored.
std::vector<SvgText> parseSvgTexts(const std::string& text);

// The biggest turn in degrees between two neighbouring segments of the
// polyline, both at least `shortest` long.
double largestTurnDeg(const std::vector<plot::Point>& points, double shortest);

// y of the polyline at x, by straight lines between its points; NaN where
// no segment spans x.
double yAtX(const std::vector<plot::Point>& points, double x);

// The least distance from the point to the polyline's segments.
double distanceTo(const std::vector<plot::Point>& points, plot::Point p);

// Whether an undashed path stroked 2 units wide in the colour passes within
// 0.05 units of the point: through (x, y) at that x, or anywhere near it.
bool solidPathThrough(const std::vector<SvgPath>& paths, const plot::Colour& colour, double x,
                      double y);
bool solidPathNear(const std::vector<SvgPath>& paths, const plot::Colour& colour, plot::Point at);

} // namespace vorb::test
