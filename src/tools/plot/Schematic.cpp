// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/Schematic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vorb::plot {

namespace {

// Turns a circuit's topology into a flat list of lines, circles and texts. The work runs in two
// passes over the arms that armsOf gathers: drawSchematic first measures labels and depths to fix
// the heights of the top wire and the ground rail, then walks left to right, giving each arm the
// width armWidth asks for and letting drawSeries or drawShunt fill it. The measuring and the
// drawing functions repeat the same offsets, so a distance changed in one has to be changed in its
// partner. Coordinates have x to the right and y down the page.
constexpr Colour kInk{0.1, 0.1, 0.1, 1};
constexpr Colour kValueInk{0.3, 0.3, 0.3, 1};
constexpr double kTextSize = 10, kLineHeight = 12;
constexpr double kSymbolLength = 28; // along the wire
constexpr double kPlateGap = 6, kPlateHalf = 9;
constexpr double kBumpRadius = 3.5;
constexpr double kParallelStep = 30; // between parts side by side in a series arm
constexpr double kPortRadius = 3;
constexpr double kJoinInset = 8; // of the joins of parallel parts from the arm's ends

const Stroke kWire{kInk, kWireWidth, Dash::solid};

struct Arm {
    rf::Placement place;
    std::vector<std::size_t> parts; // indices into the topology's parts
};

// The arms keep the topology's order and each arm's parts keep theirs, which later decides who is
// drawn first and whose label goes where.
std::vector<Arm> armsOf(const rf::Topology& t) {
    std::vector<Arm> arms;
    for (rf::Placement p : t.arms)
        arms.push_back({p, {}});
    for (std::size_t i = 0; i < t.parts.size(); ++i) {
        // A negative index would become a huge one in this cast, so the one comparison below
        // catches both ends of the range.
        auto arm = static_cast<std::size_t>(t.parts[i].arm);
        if (arm >= arms.size()) throw std::invalid_argument("a part outside the topology's arms");
        arms[arm].parts.push_back(i);
    }
    return arms;
}

// Along a wire from `a` to `b` (horizontal or vertical), the symbol in the
// middle and leads to either end.
struct Segment {
    // The two ends must differ, because the symbols divide by the length to get their direction.
    Point a, b;
    Point along(double t) const { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }
    double length() const { return std::hypot(b.x - a.x, b.y - a.y); }
};

void addLine(std::vector<Primitive>& out, Point a, Point b, Stroke s = kWire) {
    out.push_back(Polyline{{a, b}, s, std::nullopt});
}

// The plates sit half the gap either side of the middle. On a horizontal segment 36 long they
// stand at 15 and 21, each reaching 9 above and 9 below the wire, with a lead of 15 on either
// side.
void addCapacitor(std::vector<Primitive>& out, const Segment& s) {
    const double L = s.length();
    const double ux = (s.b.x - s.a.x) / L, uy = (s.b.y - s.a.y) / L; // along
    const Point mid = s.along(0.5);
    const Point p1{mid.x - ux * kPlateGap / 2, mid.y - uy * kPlateGap / 2};
    const Point p2{mid.x + ux * kPlateGap / 2, mid.y + uy * kPlateGap / 2};
    addLine(out, s.a, p1);
    addLine(out, p2, s.b);
    const Stroke plate{kInk, kPlateWidth, Dash::solid};
    // (-uy, ux) is the wire's direction turned a quarter, so the same code serves horizontal and
    // vertical wires.
    for (Point p : {p1, p2}) // the plates stand across the wire
        addLine(out, {p.x - uy * kPlateHalf, p.y + ux * kPlateHalf},
                {p.x + uy * kPlateHalf, p.y - ux * kPlateHalf}, plate);
}

void addInductor(std::vector<Primitive>& out, const Segment& s) {
    const double L = s.length();
    const double ux = (s.b.x - s.a.x) / L, uy = (s.b.y - s.a.y) / L;
    // Four bumps of diameter 7 make 28, the same as kSymbolLength: in a shunt arm's segment the
    // leads shrink to nothing, in a series arm's 36 they are 4 each. A segment shorter than the
    // coil would put its start before `a`.
    const double coil = 8 * kBumpRadius;
    const Point start = s.along((L - coil) / 2 / L), end = s.along((L + coil) / 2 / L);
    addLine(out, s.a, start);
    addLine(out, end, s.b);
    // Four turns as half circles on the side of -y for a wire along x, and of
    // +x for one down the page.
    const double nx = uy, ny = -ux;
    Polyline turns{{}, Stroke{kInk, kCoilWidth, Dash::solid}, std::nullopt};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 12; ++i) {
            // The angle runs from pi down to 0, so each bump begins where the last one ended: the
            // first spans 0 to 7 along the wire, the second 7 to 14. All 52 points therefore form
            // one unbroken polyline.
            double phi = std::numbers::pi * (1 - i / 12.0);
            double along = kBumpRadius * (2 * k + 1) + kBumpRadius * std::cos(phi);
            double across = kBumpRadius * std::sin(phi);
            turns.points.push_back(
                {start.x + ux * along + nx * across, start.y + uy * along + ny * across});
        }
    }
    out.push_back(std::move(turns));
}

void addSymbol(std::vector<Primitive>& out, rf::PartKind kind, const Segment& s) {
    if (kind == rf::PartKind::capacitor)
        addCapacitor(out, s);
    else
        addInductor(out, s);
}

void addDot(std::vector<Primitive>& out, Point at) {
    out.push_back(Circle{at, 2.2, std::nullopt, kInk});
}

// The label's lines from `top` down, anchored at x.
void addLabel(std::vector<Primitive>& out, const std::vector<std::string>& lines, double x,
              double top, Anchor anchor) {
    // A text is placed by its baseline, taken as 0.8 of the size below the line's top: with `top`
    // at 0 the baselines fall at 8, 20, 32. Only the first line is bold and dark.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.push_back(Text{lines[i],
                           {x, top + kTextSize * 0.8 + kLineHeight * static_cast<double>(i)},
                           kTextSize,
                           i == 0 ? kInk : kValueInk,
                           anchor,
                           i == 0,
                           0});
    }
}

// Measures the first line as bold, as addLabel draws it; otherwise a long name could outgrow the
// room kept for it.
double labelWidth(const std::vector<std::string>& lines, const TextWidth& width) {
    double w = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        w = std::max(w, width(lines[i], kTextSize, i == 0));
    return w;
}

double labelHeight(const std::vector<std::string>& lines) {
    return kLineHeight * static_cast<double>(lines.size());
}

struct Frame {
    double wireY = 0, groundY = 0;
};

double armWidth(const Arm& arm, const SchematicInput& in, const TextWidth& width) {
    double widest = 0;
    for (std::size_t i : arm.parts)
        widest = std::max(widest, labelWidth(in.labels[i], width));
    if (arm.place == rf::Placement::series) {
        // Parallel parts lose kJoinInset at both ends, so the arm grows by 16, from at least 52 to
        // at least 68, and the symbols keep their leads.
        const double joins = arm.parts.size() > 1 ? 2 * kJoinInset : 0;
        return std::max(kSymbolLength + 24 + joins, widest + 12);
    }
    // drawShunt puts its wire 8 from the left edge and the label 14 further on, at 22, so this
    // total leaves 4 clear after the widest label.
    return 14 + widest + 12;
}

// How far below the wire the arm reaches, before the ground rail.
double armDepth(const Arm& arm, const SchematicInput& in) {
    if (arm.place == rf::Placement::series) {
        // A lone part, or none, hangs nothing below the wire but the symbol's own half height,
        // which the caller's minimum depth covers.
        if (arm.parts.size() < 2) return 0;
        double deepest = kParallelStep * static_cast<double>(arm.parts.size() - 1) + kPlateHalf;
        return deepest + labelHeight(in.labels[arm.parts.back()]) + 4;
    }
    double depth = 12;
    // drawShunt moves down by 12 plus half the room plus half a symbol for each part, never more
    // than is added here, so the last symbol ends above the rail. One part with a two-line label
    // gives 12 + 28 + 12 = 52.
    for (std::size_t i : arm.parts)
        depth += std::max(kSymbolLength, labelHeight(in.labels[i])) + 12;
    return depth;
}

void drawSeries(std::vector<Primitive>& out, const Arm& arm, const SchematicInput& in, double left,
                double right, const Frame& f) {
    const rf::Topology& t = *in.topology;
    // Taken before the ends move inward; both move by the same amount, so the middle stays right.
    const double mid = (left + right) / 2;
    if (arm.parts.size() > 1) { // joined a little inside, clear of the neighbouring arms
        addLine(out, {left, f.wireY}, {left + kJoinInset, f.wireY});
        addLine(out, {right - kJoinInset, f.wireY}, {right, f.wireY});
        left += kJoinInset;
        right -= kJoinInset;
    }
    for (std::size_t j = 0; j < arm.parts.size(); ++j) {
        const std::size_t i = arm.parts[j];
        // The first part lies in the wire itself and each further one a step lower: three parts
        // sit at 0, 30 and 60 below it.
        const double y = f.wireY + kParallelStep * static_cast<double>(j);
        const Segment s{{mid - kSymbolLength / 2 - 4, y}, {mid + kSymbolLength / 2 + 4, y}};
        addSymbol(out, t.parts[i].kind, s);
        addLine(out, {left, y}, s.a);
        addLine(out, s.b, {right, y});
        const auto& lines = in.labels[i];
        // Only the outermost parts have free space for a full label, the first above and the last
        // below. Those between show just the name, beside the symbol, to fit within the step.
        if (j == 0)
            addLabel(out, lines, mid, f.wireY - kPlateHalf - 4 - labelHeight(lines),
                     Anchor::middle);
        else if (j + 1 == arm.parts.size())
            addLabel(out, lines, mid, y + kPlateHalf + 3, Anchor::middle);
        else
            addLabel(out, {lines.front()}, mid + kSymbolLength / 2 + 8, y - kTextSize,
                     Anchor::start);
    }
    // The side rails go in after the loop, down to the last part, and the dots mark where they
    // meet the wire.
    if (arm.parts.size() > 1) {
        const double deepest = f.wireY + kParallelStep * static_cast<double>(arm.parts.size() - 1);
        addLine(out, {left, f.wireY}, {left, deepest});
        addLine(out, {right, f.wireY}, {right, deepest});
        addDot(out, {left, f.wireY});
        addDot(out, {right, f.wireY});
    }
}

void drawShunt(std::vector<Primitive>& out, const Arm& arm, const SchematicInput& in, double left,
               const Frame& f) {
    const rf::Topology& t = *in.topology;
    const double x = left + 8;
    double y = f.wireY;
    addDot(out, {x, f.wireY});
    for (std::size_t i : arm.parts) {
        const double room = std::max(kSymbolLength, labelHeight(in.labels[i]));
        const double top = y + 12, bottom = top + room;
        const double mid = (top + bottom) / 2;
        addLine(out, {x, y}, {x, mid - kSymbolLength / 2});
        addSymbol(out, t.parts[i].kind,
                  {{x, mid - kSymbolLength / 2}, {x, mid + kSymbolLength / 2}});
        addLabel(out, in.labels[i], x + 14, mid - labelHeight(in.labels[i]) / 2, Anchor::start);
        // The next lead starts at the symbol's lower end, not at the end of its room, so the wire
        // has no gap when the label is taller than the symbol.
        y = mid + kSymbolLength / 2;
    }
    addLine(out, {x, y}, {x, f.groundY});
    addDot(out, {x, f.groundY});
}

} // namespace

Drawing drawSchematic(const SchematicInput& in, const TextWidth& width) {
    // The null test comes first because the second one reads through the pointer. Labels are
    // looked up by part index from here on, so the counts must agree.
    if (in.topology == nullptr || in.labels.size() != in.topology->parts.size())
        throw std::invalid_argument("a schematic needs one label for each part");
    const std::vector<Arm> arms = armsOf(*in.topology);
    double labelTop = 0;
    for (const Arm& arm : arms) {
        // Only the first part of a series arm has its label above the wire, so only that one
        // pushes the wire down.
        if (arm.place == rf::Placement::series && !arm.parts.empty())
            labelTop = std::max(labelTop, labelHeight(in.labels[arm.parts.front()]));
    }
    Frame f;
    // With a two-line label of 24 the wire lies at 41 and the label starts at 41 - 9 - 4 - 24 = 4,
    // just inside the top edge.
    f.wireY = labelTop + kPlateHalf + 8;
    // The least depth keeps the rails apart when the arms hang little or nothing below the wire;
    // the deepest arm sets the rail for all of them.
    double depth = 40;
    for (const Arm& arm : arms)
        depth = std::max(depth, armDepth(arm, in));
    f.groundY = f.wireY + depth + 8;

    Drawing d;
    auto& out = d.items;
    const double sourceWidth = width(in.source, kTextSize, false);
    const double loadWidth = width(in.load, kTextSize, false);
    const double portLeft = sourceWidth + 8;
    const double midY = (f.wireY + f.groundY) / 2;
    out.push_back(
        Text{in.source, {0, midY + 0.35 * kTextSize}, kTextSize, kInk, Anchor::start, false, 0});
    // `x` is the left edge of the next arm. Each arm takes its width from here, and the wire stays
    // whole because every arm begins where the one before it ended.
    double x = portLeft + 10;
    addLine(out, {portLeft, f.wireY}, {x, f.wireY});
    for (const Arm& arm : arms) {
        const double w = armWidth(arm, in, width);
        if (arm.place == rf::Placement::series) {
            drawSeries(out, arm, in, x, x + w, f);
        } else {
            // A shunt arm draws nothing along the top, so the wire over it is added here;
            // drawSeries brings its own.
            addLine(out, {x, f.wireY}, {x + w, f.wireY});
            drawShunt(out, arm, in, x, f);
        }
        x += w;
    }
    const double portRight = x + 10;
    addLine(out, {x, f.wireY}, {portRight, f.wireY});
    addLine(out, {portLeft, f.groundY}, {portRight, f.groundY});
    // The ports come after the wires and are filled white, which hides the wire ends inside the
    // rings.
    for (double px : {portLeft, portRight}) {
        for (double py : {f.wireY, f.groundY})
            out.push_back(
                Circle{{px, py}, kPortRadius, Stroke{kInk, kWireWidth}, Colour{1, 1, 1, 1}});
    }
    out.push_back(Text{in.load,
                       {portRight + 8, midY + 0.35 * kTextSize},
                       kTextSize,
                       kInk,
                       Anchor::start,
                       false,
                       0});
    // The load's text starts 8 past the right port and was measured in the same size and weight it
    // is drawn in.
    d.width = portRight + 8 + loadWidth;
    d.height = f.groundY + kPortRadius + 2;
    return d;
}

} // namespace vorb::plot
