// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/Drawing.h"

namespace vorb::plot {

namespace {

// Maps p to at + scale * p: with `at` (100, 50) and scale 0.5, the point (40, 20) lands on (120,
// 60). The primitive overloads take copies, so the source drawing stays unchanged and can be
// placed again.
struct Placer {
    Point at;
    double scale;

    Point operator()(Point p) const { return {at.x + scale * p.x, at.y + scale * p.y}; }
    Rect operator()(const Rect& r) const {
        Point corner = (*this)(Point{r.left, r.top});
        return {corner.x, corner.y, scale * r.width, scale * r.height};
    }
    Stroke operator()(Stroke s) const {
        s.width *= scale;
        return s;
    }
    void points(std::vector<Point>& ps) const {
        for (Point& p : ps)
            p = (*this)(p);
    }

    Primitive operator()(Polyline p) const {
        points(p.points);
        p.stroke = (*this)(p.stroke);
        // The clip has to move with the points, or it would cut the placed line at the old
        // position.
        if (p.clip) p.clip = (*this)(*p.clip);
        return p;
    }
    Primitive operator()(Polygon p) const {
        points(p.points);
        if (p.clip) p.clip = (*this)(*p.clip);
        return p;
    }
    Primitive operator()(Circle c) const {
        c.centre = (*this)(c.centre);
        c.radius *= scale;
        if (c.stroke) c.stroke = (*this)(*c.stroke);
        return c;
    }
    // The angles stay as they are, since equal scaling in x and y does not change them; the same
    // holds for a text's turn.
    Primitive operator()(Arc a) const {
        a.centre = (*this)(a.centre);
        a.radius *= scale;
        a.stroke = (*this)(a.stroke);
        return a;
    }
    Primitive operator()(Text t) const {
        t.at = (*this)(t.at);
        t.size *= scale;
        return t;
    }
};

} // namespace

// `out` must not be the same vector as `items`, because push_back could reallocate it during the
// loop.
void place(const std::vector<Primitive>& items, Point at, double scale,
           std::vector<Primitive>& out) {
    const Placer placer{at, scale};
    for (const Primitive& item : items)
        out.push_back(std::visit(placer, item));
}

} // namespace vorb::plot
