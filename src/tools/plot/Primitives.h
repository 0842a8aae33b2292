// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A plot as a list of drawing primitives in plot coordinates: x to the right,
// y down, one unit a pixel of the PNG. Any surface that can stroke lines,
// fill polygons, draw circles, arcs and text can draw it.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorb::plot {

struct Point {
    double x = 0, y = 0;
};

struct Colour {
    double red = 0, green = 0, blue = 0, alpha = 1; // 0 to 1
};

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool overlaps(const Rect& other) const {
        return left < other.right() && other.left < right() && top < other.bottom() &&
               other.top < bottom();
    }
    bool contains(const Rect& inner) const {
        return inner.left >= left && inner.right() <= right() && inner.top >= top &&
               inner.bottom() <= bottom();
    }
};

enum class Dash { solid, dashed, dotted };

struct Stroke {
    Colour colour;
    double width = 1;
    Dash dash = Dash::solid;
};

struct Polyline {
    std::vector<Point> points;
    Stroke stroke;
    std::optional<Rect> clip; // drawn only inside it
};

struct Polygon {
    std::vector<Point> points;
    Colour fill;
    std::optional<Rect> clip;
};

struct Circle {
    Point centre;
    double radius = 0;
    std::optional<Stroke> stroke;
    std::optional<Colour> fill;
};

// From angle `from` to `to` (radians, measured from +x towards +y, so
// clockwise on the page), the angle increasing.
struct Arc {
    Point centre;
    double radius = 0;
    double from = 0, to = 0;
    Stroke stroke;
};

enum class Anchor { start, middle, end };

// `at` is the start, middle or end of the baseline; a turned text is turned
// about it, counter-clockwise on the page by `turn` radians.
struct Text {
    std::string text; // UTF-8
    Point at;
    double size = 12; // font size in plot units
    Colour colour;
    Anchor anchor = Anchor::start;
    bool bold = false;
    double turn = 0;
};

using Primitive = std::variant<Polyline, Polygon, Circle, Arc, Text>;

struct Plot {
    double width = 0, height = 0;
    Colour background{1, 1, 1, 1};
    std::vector<Primitive> items; // in drawing order
};

} // namespace vorb::plot
