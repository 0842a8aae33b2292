// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/ResponsePlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace vorb::plot {

namespace {

// The page at 1200 x 800, in its own units; other sizes scale it.
struct Layout {
    // Positions are multiplied by width / 1200 across and height / 800 down, but the text sizes
    // and the two gaps under a panel are used as they stand. A page of half the height therefore
    // halves the distance between title and subtitle while their letters keep their size.
    double titleY = 30, subtitleY = 52, legendY = 78;
    // The strip for the mark names holds kMarkRows rows, so it runs from 90 to 90 + 2 * 30 = 150
    // and ends 10 units above the gain panel's top at 160. A change to any of these numbers, or to
    // the row count, has to keep that order.
    double markStripTop = 90, markRowHeight = 30;
    // The gain panel ends at 440 and the return loss panel starts at 480. The frequency labels
    // stand only under the lower panel, so this gap needs no room for them.
    Rect gain{80, 160, 660, 280};
    Rect returnLoss{80, 480, 660, 230};
    // With a zoom the two panels give up room to its panel under them.
    Rect zoomedGain{80, 160, 660, 205}, zoomedReturnLoss{80, 395, 660, 150};
    // The zoomed return loss panel ends at 545 and this one starts at 605. The 60 units between
    // them hold the upper panel's tick labels and its axis title, which sits 44 below the panel at
    // 589.
    Rect zoom{80, 605, 660, 110};
    double tickLabelGap = 18, axisTitleGap = 44;
    // The circle spans 820 to 1170 across, clear of the panels, which end at 740.
    Point smithCentre{995, 455};
    double smithRadius = 175, smithTitleY = 235;
};

constexpr double kReferenceWidth = 1200, kReferenceHeight = 800;
constexpr double kTitleSize = 18, kSubtitleSize = 14, kTextSize = 13, kSmallSize = 12;
// These cap the automatic axes: gain is not drawn lower than -100 dB nor return loss higher than
// 60 dB, however far a curve goes. What lies beyond is clipped and told by an arrow with its
// value.
constexpr double kLowestGain = -100, kHighestReturnLoss = 60;
constexpr Colour kInk{0.1, 0.1, 0.1, 1};
constexpr Colour kMajorGrid{0.8, 0.8, 0.8, 1};
constexpr Colour kMinorGrid{0.91, 0.91, 0.91, 1};
constexpr Colour kMarkColour{0.45, 0.45, 0.45, 1};
constexpr Colour kLimitColour{0.80, 0.10, 0.10, 1};
constexpr double kCurveWidth = 2, kDotRadius = 3.5;
constexpr int kMarkRows = 2;

Rect scaled(const Rect& r, double sx, double sy) {
    return {r.left * sx, r.top * sy, r.width * sx, r.height * sy};
}

Colour faded(Colour c, double alpha) {
    return {c.red, c.green, c.blue, alpha};
}

template <typename Each> void forEachCurve(const NetworkTrace& n, Each each) {
    each(n.ideal);
    if (n.built) each(*n.built);
}

// The extent starts inverted, low at plus infinity and high at minus infinity, so the first finite
// value sets both ends. If none came, low stays above high, and the callers rely on that to
// recognise an empty extent. Infinite and NaN values are skipped, or one perfect null would
// stretch the axis without end.
struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(const std::vector<double>& values) {
        for (double v : values) {
            if (!std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
};

// The axis spans the ideal and built curves, the spread's edges and the limit, always includes 0
// dB at its upper end, and covers at least 10 dB.
Range gainRange(const PlotInput& input) {
    Extent e;
    for (const auto& n : input.networks) {
        forEachCurve(n, [&](const Curves& c) { e.add(c.G); });
        if (n.spread) e.add(n.spread->Glow), e.add(n.spread->Ghigh);
    }
    // The axis is made to reach 10 dB below the limit line, so a limit of 60 dB adds -70 and the
    // line at -60 does not lie on the panel's floor.
    if (input.limit) e.add({-input.limit->dB - 10});
    // Nothing finite was found, so a plain 10 dB axis stands in; without it the infinities would
    // go into the rounding.
    if (e.low > e.high) return {-10, 0};
    Range r = roundedRange(std::max(e.low, kLowestGain), std::max(e.high, 0.0), 10);
    if (r.high - r.low < 10) r.low = r.high - 10;
    return r;
}

// The axis starts at 0, so only the upper ends matter and the spread's lower edge is not looked
// at. The top goes up to the next ten and is then held between 10 and 60: 23.4 gives 30, 72 gives
// 80 and is cut to 60. The 1e-9 keeps a 30 that carries a rounding error from becoming 40. With no
// finite or no positive value the top is 10.
Range returnLossRange(const PlotInput& input) {
    Extent e;
    for (const auto& n : input.networks) {
        forEachCurve(n, [&](const Curves& c) { e.add(c.RL); });
        if (n.spread) e.add(n.spread->RLhigh);
    }
    double high = e.high > 0 ? std::ceil(e.high / 10 - 1e-9) * 10 : 10;
    return {0, std::clamp(high, 10.0, kHighestReturnLoss)};
}

// Works out where everything goes before anything is drawn. It reads the first and last frequency
// without a test, so check() has to have passed first.
PlotGeometry layout(const PlotInput& input, const Layout& l) {
    double sx = input.width / kReferenceWidth, sy = input.height / kReferenceHeight;
    PlotGeometry g;
    g.gainPanel = scaled(input.zoom ? l.zoomedGain : l.gain, sx, sy);
    g.returnLossPanel = scaled(input.zoom ? l.zoomedReturnLoss : l.returnLoss, sx, sy);
    const Rect& a = g.gainPanel;
    g.frequency = Scale(input.fMHz.front(), input.fMHz.back(), a.left, a.right(), !input.linear);
    Range gr = gainRange(input), rr = returnLossRange(input);
    // The low value is tied to the panel's bottom and the high one to its top, since y grows
    // downwards on the page. The return loss scale does the same, so more return loss is drawn
    // higher up.
    g.gain = Scale(gr.low, gr.high, a.bottom(), a.top, false);
    const Rect& b = g.returnLossPanel;
    g.returnLoss = Scale(rr.low, rr.high, b.bottom(), b.top, false);
    // The smaller of the two factors keeps the chart round and within its room when the page has
    // other proportions than 3 to 2.
    g.smith = {{l.smithCentre.x * sx, l.smithCentre.y * sy}, l.smithRadius * std::min(sx, sy)};
    if (input.zoom) {
        const Rect z = scaled(l.zoom, sx, sy);
        g.zoomPanel = z;
        g.zoomFrequency = Scale(input.zoom->lowMHz, input.zoom->highMHz, z.left, z.right(), false);
        // The zoom shares the dB range of the return loss panel, so heights in the two can be
        // compared; only the frequency axis differs, and it is linear even when the main one is
        // logarithmic.
        g.zoomReturnLoss = Scale(rr.low, rr.high, z.bottom(), z.top, false);
    }
    return g;
}

void addText(std::vector<Primitive>& out, std::string text, Point at, double size,
             Anchor anchor = Anchor::start, bool bold = false, Colour colour = kInk) {
    out.push_back(Text{std::move(text), at, size, colour, anchor, bold, 0});
}

void addLine(std::vector<Primitive>& out, Point a, Point b, Stroke stroke,
             std::optional<Rect> clip = std::nullopt) {
    out.push_back(Polyline{{a, b}, stroke, clip});
}

// The first corner is repeated at the end, since a polyline is not closed by itself.
void addFrame(std::vector<Primitive>& out, const Rect& r) {
    out.push_back(Polyline{{{r.left, r.top},
                            {r.right(), r.top},
                            {r.right(), r.bottom()},
                            {r.left, r.bottom()},
                            {r.left, r.top}},
                           Stroke{kInk, 1},
                           std::nullopt});
}

std::vector<Tick> frequencyTicks(const Scale& f) {
    return f.logarithmic() ? logTicks(f.low(), f.high()) : linearTicks(f.low(), f.high(), 8);
}

// Grid, frame, dB ticks and the turned axis title of one panel.
void addPanel(std::vector<Primitive>& out, const Rect& panel, const Scale& f, const Scale& y,
              const std::string& title) {
    for (const Tick& t : frequencyTicks(f)) {
        double x = f(t.value);
        addLine(out, {x, panel.top}, {x, panel.bottom()},
                Stroke{t.major ? kMajorGrid : kMinorGrid, 1});
    }
    for (const Tick& t : linearTicks(y.low(), y.high(), 8)) {
        double at = y(t.value);
        addLine(out, {panel.left, at}, {panel.right(), at}, Stroke{kMajorGrid, 1});
        // Moving the text down by 0.35 of its size, 4.2 units here, centres the figures on their
        // grid line rather than standing them on it.
        addText(out, tickLabel(t.value), {panel.left - 6, at + 0.35 * kSmallSize}, kSmallSize,
                Anchor::end);
    }
    addFrame(out, panel);
    Point at{panel.left - 50, (panel.top + panel.bottom()) / 2};
    out.push_back(Text{title, at, kTextSize, kInk, Anchor::middle, false, std::numbers::pi / 2});
}

// Labels under a panel: decades first, so they win any crowding.
void addFrequencyLabels(std::vector<Primitive>& out, const Rect& panel, const Scale& f,
                        const Layout& l, const TextWidth& width,
                        const std::string& title = "Frequency (MHz)",
                        const std::function<std::string(double)>& label = tickLabel) {
    auto ticks = frequencyTicks(f);
    // A stable partition keeps each group in ascending order, so among the minor ticks the lower
    // frequency gets its room first.
    std::stable_partition(ticks.begin(), ticks.end(), [](const Tick& t) { return t.major; });
    // The strip reaches 40 units past the panel on both sides, because the labels of the first and
    // last tick are centred on the panel's edges and hang over them.
    Rect strip{panel.left - 40, panel.bottom(), panel.width + 80, l.axisTitleGap};
    LabelPlacer placer(strip);
    for (const Tick& t : ticks) {
        if (!t.labelled) continue;
        Text text{label(t.value),
                  {f(t.value), panel.bottom() + l.tickLabelGap},
                  kSmallSize,
                  kInk,
                  Anchor::middle};
        Rect box = textBox(text, width);
        // The claim is 4 units wider on both sides than the text, which keeps neighbouring labels
        // apart. A label that finds no room is dropped, but its grid line has been drawn by
        // addPanel.
        if (placer.claim({box.left - 4, box.top, box.width + 8, box.height})) out.push_back(text);
    }
    addText(out, title, {(panel.left + panel.right()) / 2, panel.bottom() + l.axisTitleGap},
            kTextSize, Anchor::middle);
}

// The curve's points, broken where a value is not finite.
std::vector<std::vector<Point>> curvePoints(const std::vector<double>& fMHz,
                                            const std::vector<double>& values, const Scale& f,
                                            const Scale& y) {
    std::vector<std::vector<Point>> pieces(1);
    for (std::size_t i = 0; i < fMHz.size(); ++i) {
        if (!std::isfinite(values[i])) {
            // A new piece is opened only when the current one has points, so several bad values in
            // a row make one gap and no empty pieces. The values 1, inf, inf, 2 give two pieces of
            // one point each.
            if (!pieces.back().empty()) pieces.emplace_back();
            continue;
        }
        pieces.back().push_back({f(fMHz[i]), y(values[i])});
    }
    // A curve that ends in a value that is not finite, or has none that is, leaves an empty last
    // piece. Once it is dropped, callers can count on each piece having a point, and a curve
    // without finite values gives no pieces.
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

// The points are not cut to the axis; each polyline carries the panel as its clip, so a curve
// leaves the panel at its true slope instead of running along the edge.
void addCurve(std::vector<Primitive>& out, const PlotInput& in, const std::vector<double>& values,
              const Scale& f, const Scale& y, const Rect& panel, Stroke stroke) {
    for (auto& piece : curvePoints(in.fMHz, values, f, y)) {
        out.push_back(Polyline{std::move(piece), stroke, panel});
    }
}

// The band is one closed outline, forward along the upper edge and back along the lower. Unlike a
// curve it cannot be broken into pieces, so each sample must give a point that can be drawn.
void addBand(std::vector<Primitive>& out, const PlotInput& in, const std::vector<double>& low,
             const std::vector<double>& high, const Scale& f, const Scale& y, const Rect& panel,
             Colour colour) {
    Polygon band{{}, faded(colour, 0.22), panel};
    for (std::size_t i = 0; i < in.fMHz.size(); ++i) {
        // A value of minus infinity is replaced by one 1000 dB under the axis, so on an axis down
        // to -60 it becomes -1060. That is finite, far outside the panel, and hidden by the clip.
        band.points.push_back({f(in.fMHz[i]), y(std::max(high[i], y.low() - 1000))});
    }
    // The index is unsigned, so it is tested before it is lowered; this visits the last sample
    // first and ends after index 0 without wrapping round.
    for (std::size_t i = in.fMHz.size(); i-- > 0;) {
        band.points.push_back({f(in.fMHz[i]), y(std::max(low[i], y.low() - 1000))});
    }
    out.push_back(std::move(band));
}

Stroke curveStroke(const NetworkTrace& n, bool built) {
    return {n.colour, kCurveWidth, built ? Dash::dashed : Dash::solid};
}

// At 4 units against the curve's 2, a white rim of one unit shows on both sides. It has to go into
// the list just before the curve it edges.
Stroke haloStroke() {
    return {{1, 1, 1, 0.85}, kCurveWidth + 2, Dash::dashed};
}

// The order of drawing is the order of the list. The bands of all networks come first, so that one
// network's fill does not tint another's curve, then the solid curves, then the dashed.
void addResponseCurves(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g) {
    for (const auto& n : in.networks) {
        if (n.spread) {
            addBand(out, in, n.spread->Glow, n.spread->Ghigh, g.frequency, g.gain, g.gainPanel,
                    n.colour);
            addBand(out, in, n.spread->RLlow, n.spread->RLhigh, g.frequency, g.returnLoss,
                    g.returnLossPanel, n.colour);
        }
    }
    for (const auto& n : in.networks) {
        addCurve(out, in, n.ideal.G, g.frequency, g.gain, g.gainPanel, curveStroke(n, false));
        addCurve(out, in, n.ideal.RL, g.frequency, g.returnLoss, g.returnLossPanel,
                 curveStroke(n, false));
    }
    // The dashed curves over every solid one, each dash edged in white so
    // that it stands out where it runs along its own solid curve.
    for (const auto& n : in.networks) {
        if (!n.built) continue;
        for (const Stroke& stroke : {haloStroke(), curveStroke(n, true)}) {
            addCurve(out, in, n.built->G, g.frequency, g.gain, g.gainPanel, stroke);
            addCurve(out, in, n.built->RL, g.frequency, g.returnLoss, g.returnLossPanel, stroke);
        }
    }
}

// The limit from its frequency to the end of the axis, and the step down to
// it from the top of the panel.
void addLimit(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g) {
    if (!in.limit) return;
    // A limit that begins below the sweep is drawn from the left edge: from 0.5 MHz on an axis of
    // 1 to 30 it starts at 1. One that begins at or past the right end is not drawn. The limit is
    // given as a positive attenuation, hence the minus sign on its way to the gain axis.
    const double from = std::max(in.limit->fromMHz, g.frequency.low());
    if (from >= g.frequency.high()) return;
    const double x = g.frequency(from), y = g.gain(-in.limit->dB);
    out.push_back(Polyline{{{x, g.gainPanel.top}, {x, y}, {g.gainPanel.right(), y}},
                           Stroke{kLimitColour, kCurveWidth, Dash::solid},
                           g.gainPanel});
}

// A short sample of a line or band, then its text; returns where the next
// entry starts.
double addLegendEntry(std::vector<Primitive>& out, double x, double y, const std::string& text,
                      Stroke stroke, bool band, const TextWidth& width) {
    if (band) {
        out.push_back(Polygon{{{x, y - 9}, {x + 28, y - 9}, {x + 28, y + 1}, {x, y + 1}},
                              faded(stroke.colour, 0.22),
                              std::nullopt});
    } else {
        addLine(out, {x, y - 4}, {x + 28, y - 4}, stroke);
    }
    addText(out, text, {x + 34, y}, kTextSize);
    // The next entry starts after the 28 units of sample, a gap of 6, the text as measured, and 24
    // more units. The text has to be measured in the size it is drawn in, or entries would run
    // into each other.
    return x + 34 + width(text, kTextSize, false) + 24;
}

void addLegend(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g,
               const Layout& l, const TextWidth& width) {
    double x = g.gainPanel.left, y = l.legendY * in.height / kReferenceHeight;
    for (const auto& n : in.networks) {
        x = addLegendEntry(out, x, y, n.name, curveStroke(n, false), false, width);
    }
    // The dashes and the band mean the same for each network, so they get one grey entry apiece
    // instead of one per colour, and only when some network has such data.
    Stroke grey{kMarkColour, kCurveWidth, Dash::dashed};
    bool anyBuilt = std::any_of(in.networks.begin(), in.networks.end(),
                                [](const NetworkTrace& n) { return n.built.has_value(); });
    bool anySpread = std::any_of(in.networks.begin(), in.networks.end(),
                                 [](const NetworkTrace& n) { return n.spread.has_value(); });
    if (anyBuilt) x = addLegendEntry(out, x, y, in.builtLegend, grey, false, width);
    if (anySpread) x = addLegendEntry(out, x, y, in.spreadLegend, grey, true, width);
    if (in.limit)
        addLegendEntry(out, x, y, in.limit->legend, Stroke{kLimitColour, kCurveWidth, Dash::solid},
                       false, width);
}

// Four significant digits, so 3.57312 reads "3.573 MHz" and 14.2 reads "14.2 MHz". Two marks
// closer than that can show the same figure while staying separate marks.
std::string frequencyText(double fMHz) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.4g MHz", fMHz);
    return text.data();
}

// Marks inside the sweep; those of the same frequency are one mark under
// both names ("2fo = fx"), any others keep their own line, however close.
std::vector<PlotGeometry::PlacedMark> mergedMarks(const PlotInput& in, const Scale& f) {
    std::vector<PlotGeometry::PlacedMark> marks;
    for (const auto& m : in.marks) {
        // Written as a negated comparison so that NaN is dropped along with zero and negative
        // frequencies, before the scale is asked about it.
        if (!(m.fMHz > 0) || !f.covers(m.fMHz)) continue;
        // Within what a frequency stored as a float can tell apart.
        auto same = std::find_if(marks.begin(), marks.end(), [&](const auto& p) {
            return std::abs(p.fMHz - m.fMHz) <= 1e-7 * m.fMHz;
        });
        // The joined mark keeps the frequency and position of the one that came first; only its
        // name and its list of networks grow.
        if (same != marks.end()) {
            same->name += " = " + m.name;
            // Marking every network, or the networks of both.
            if (m.network.empty() || same->networks.empty())
                same->networks.clear();
            else if (!same->marks(m.network))
                same->networks.push_back(m.network);
        } else {
            double x = f(m.fMHz);
            // An empty list means that the mark belongs to every network. That is why merging with
            // a mark that names no network clears the list above, while marks for two different
            // networks give a list of both.
            std::vector<std::string> networks;
            if (!m.network.empty()) networks.push_back(m.network);
            // The label starts as not shown, without its value, at the line itself;
            // placeMarkLabels fills these in once it finds room.
            marks.push_back({m.name, m.fMHz, x, false, false, x, std::move(networks)});
        }
    }
    return marks;
}

// The sideways shifts a label tries, nearest first: 0, +d, -d, +2d, ...
std::vector<double> labelShifts(double step, double most) {
    std::vector<double> shifts{0};
    for (double d = step; d <= most; d += step) {
        shifts.push_back(d);
        shifts.push_back(-d);
    }
    return shifts;
}

// Each label tries every row above its line with its frequency, then
// without; then the same a little to either side, with a leader down to its
// line. One that fits nowhere is left out and its line stays bare.
void placeMarkLabels(std::vector<Primitive>& out, std::vector<PlotGeometry::PlacedMark>& marks,
                     const PlotGeometry& g, const Layout& l, double sy, const TextWidth& width) {
    const Rect& panel = g.gainPanel;
    double rowHeight = l.markRowHeight * sy, top = l.markStripTop * sy;
    double stripBottom = top + kMarkRows * rowHeight;
    LabelPlacer placer({panel.left - 30, top, panel.width + 60, kMarkRows * rowHeight});
    // Draws the label in the first row with room and returns true, or draws nothing and returns
    // false, so callers must stop at the first success or the label appears twice.
    auto tryAt = [&](PlotGeometry::PlacedMark& m, double shift, bool withValue) {
        const double x = m.x + shift;
        for (int row = 0; row < kMarkRows; ++row) {
            double y = top + row * rowHeight;
            // The name's baseline is 12 units below the row's top and the value's is 25 below,
            // which fits the row height of 30 on a page 800 high.
            Text name{m.name, {x, y + kSmallSize}, kSmallSize, kInk, Anchor::middle, true};
            Text value{frequencyText(m.fMHz),
                       {x, y + 2 * kSmallSize + 1},
                       kSmallSize - 1,
                       kMarkColour,
                       Anchor::middle};
            Rect box = textBox(name, width);
            // With the value, the claim is the box round both texts. Without it the box is
            // smaller, so a name alone can fit where the pair did not.
            if (withValue) {
                Rect v = textBox(value, width);
                double left = std::min(box.left, v.left);
                box = {left, box.top, std::max(box.right(), v.right()) - left,
                       v.bottom() - box.top};
            }
            if (!placer.claim({box.left - 3, box.top, box.width + 6, box.height})) continue;
            out.push_back(name);
            if (withValue) out.push_back(value);
            // A label moved aside gets a line from its foot to the bottom of the strip, where the
            // mark's dotted line begins.
            if (shift != 0) {
                addLine(out, {x, box.bottom() + 1}, {m.x, stripBottom},
                        Stroke{kMarkColour, 0.8, Dash::solid});
            }
            m.labelShown = true;
            m.valueShown = withValue;
            m.labelX = x;
            return true;
        }
        return false;
    };
    // Steps of 2 units up to 150 give 75 places on either side, the right one tried first at each
    // distance.
    const std::vector<double> shifts = labelShifts(2, 150);
    for (auto& m : marks) {
        // At its own line a label would rather lose its frequency than move. Only when the bare
        // name does not fit either are the shifts tried, first with the frequency at all distances
        // and then without. Marks are served in the order of their list, so earlier ones get the
        // better places.
        if (tryAt(m, 0, true) || tryAt(m, 0, false)) continue;
        for (bool withValue : {true, false}) {
            // The first shift is 0 and has just been tried, so the search starts at the second. It
            // ends at the first shift that fits, and the break then keeps the name from being
            // placed again without its value.
            if (std::any_of(shifts.begin() + 1, shifts.end(),
                            [&](double d) { return tryAt(m, d, withValue); }))
                break;
        }
    }
}

// Rounds to one decimal and writes a true minus sign in place of the hyphen: -12.34 becomes
// "−12.3". A small negative such as -0.04 prints as "-0.0" and is turned into "0.0" before the
// sign is looked at.
std::string decibelText(double dB) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f", dB);
    std::string t = text.data();
    if (t == "-0.0") t = "0.0";
    return t.front() == '-' ? "\u2212" + t.substr(1) : t;
}

// A dot where each network's curve crosses the mark, and on the G panel the
// figure written beside it where there is room.
void addMarkDots(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g,
                 const PlotGeometry::PlacedMark& m, LabelPlacer& gainLabels,
                 const TextWidth& width) {
    std::vector<std::pair<std::string, double>> written; // one figure for dots that coincide
    for (const auto& n : in.networks) {
        if (!m.marks(n.name)) continue;
        auto dot = [&](const std::vector<double>& values, const Scale& y, const Rect& panel,
                       bool labelled) {
            auto v = valueAt(in.fMHz, values, m.fMHz, in.linear);
            // A value beyond the axis gets no dot, since the dot would lie off its curve's visible
            // part; addOffScaleNotes reports such values.
            if (!v || !std::isfinite(*v) || !y.covers(*v)) return;
            Point at{m.x, y(*v)};
            if (at.y < panel.top || at.y > panel.bottom()) return;
            out.push_back(Circle{at, kDotRadius, Stroke{{1, 1, 1, 1}, 1}, n.colour});
            if (!labelled) return;
            const std::string text = decibelText(*v);
            // Figures count as the same when the rounded text is equal and the dots are less than
            // one unit apart in height. They share the mark's x, so the height is enough to
            // compare.
            if (std::any_of(written.begin(), written.end(), [&](const auto& w) {
                    return w.first == text && std::abs(w.second - at.y) < 1;
                }))
                return;
            // Noted before a place is looked for, so an equal figure at the same spot is not tried
            // again even if this one finds no room.
            written.emplace_back(text, at.y);
            // Tried in this order: right, left, then centred, each first above the dot and then
            // below it. Negative y is upwards. If none is free the dot stays without a figure.
            const std::array<std::pair<Point, Anchor>, 6> places{{{{6, -6}, Anchor::start},
                                                                  {{6, 12}, Anchor::start},
                                                                  {{-6, -6}, Anchor::end},
                                                                  {{-6, 12}, Anchor::end},
                                                                  {{0, -9}, Anchor::middle},
                                                                  {{0, 17}, Anchor::middle}}};
            for (const auto& [offset, anchor] : places) {
                Text t{text, {at.x + offset.x, at.y + offset.y}, kSmallSize - 2, n.colour, anchor,
                       true};
                Rect box = textBox(t, width);
                if (gainLabels.claim({box.left - 1, box.top, box.width + 2, box.height})) {
                    out.push_back(t);
                    return;
                }
            }
        };
        dot(n.ideal.G, g.gain, g.gainPanel, true);
        // The return loss panel gets its dots without figures, so it needs no share in the label
        // placer passed in.
        dot(n.ideal.RL, g.returnLoss, g.returnLossPanel, false);
    }
}

// The G curves' segments, so that the figures written beside the dots
// never hide a curve.
void blockCurves(LabelPlacer& placer, const PlotInput& in, const PlotGeometry& g) {
    auto block = [&](const std::vector<double>& values) {
        for (const auto& piece : curvePoints(in.fMHz, values, g.frequency, g.gain)) {
            for (std::size_t i = 1; i < piece.size(); ++i) {
                Point a = piece[i - 1], b = piece[i];
                double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
                // Each segment blocks the box round it with 1.5 units to spare on all sides. The
                // margin matters for flat stretches, whose own box has no height: a level segment
                // 2 units long blocks 5 by 3.
                placer.block(
                    {left - 1.5, top - 1.5, std::abs(b.x - a.x) + 3, std::abs(b.y - a.y) + 3});
            }
        }
    };
    for (const auto& n : in.networks) {
        forEachCurve(n, [&](const Curves& c) { block(c.G); });
    }
}

// Where a curve lies beyond its panel: the furthest value and, of the
// frequencies where it is reached, the middle one.
std::optional<PlotGeometry::OffScale>
offScaleOf(const PlotInput& in, const std::vector<double>& values, const Scale& y, bool above) {
    std::optional<std::size_t> furthest;
    // The small tolerance keeps a value that equals the end of the axis, give or take rounding,
    // from being reported as beyond it.
    auto beyond = [&](double v) { return above ? v > y.high() + 1e-9 : v < y.low() - 1e-9; };
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]) || !beyond(values[i])) continue;
        if (!furthest || (above ? values[i] > values[*furthest] : values[i] < values[*furthest]))
            furthest = i;
    }
    if (!furthest) return std::nullopt;
    std::vector<std::size_t> at;
    // A second pass gathers the samples within 0.01 dB of the furthest value, and the middle one
    // is taken. On a flat stretch over samples 40 to 44 the arrow then points at 42, not at
    // whichever sample is larger in its last digits.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isfinite(values[i]) && std::abs(values[i] - values[*furthest]) <= 0.01)
            at.push_back(i);
    }
    std::size_t middle = at[at.size() / 2];
    // The network's name, the panel and whether the curve is the built one are not known here;
    // addOffScaleNotes sets them.
    return PlotGeometry::OffScale{{}, false, above, values[*furthest], in.fMHz[middle], false};
}

// An arrow on the panel's edge pointing out of it at the curve's frequency
// (a few units aside when another arrow is there), the value beside it.
void addOffScaleNote(std::vector<Primitive>& out, PlotGeometry::OffScale note, const Rect& panel,
                     const Scale& f, Colour colour, LabelPlacer& placer, const TextWidth& width,
                     std::vector<PlotGeometry::OffScale>& notes) {
    const double edge = note.above ? panel.top : panel.bottom();
    // The direction into the panel along y: down from the top edge, up from the bottom one. With
    // it the same sums serve arrows at both edges.
    const double inward = note.above ? 1 : -1;
    // Kept 7 units from the sides so that the arrow, 6 units to either side of its tip, stays
    // within the panel.
    const double at = std::clamp(f(note.fMHz), panel.left + 7, panel.right() - 7);
    const std::string text = decibelText(note.value) + " dB" + (note.built ? " as built" : "");
    for (double shift : {0.0, 7.0, -7.0, 14.0, -14.0}) {
        const double x = at + shift;
        if (x < panel.left + 7 || x > panel.right() - 7) continue;
        const Rect arrow{x - 6, note.above ? edge : edge - 10, 12, 10};
        // Only a test at this point. The room is taken further down, once arrow and words both
        // fit, so a failed attempt leaves nothing blocked for the notes after it.
        if (!placer.isFree(arrow)) continue;
        for (int row = 0; row < 3; ++row) {
            for (bool right : {true, false}) {
                // The three rows lie 14, 29 and 44 units in from the edge. The last term lowers
                // the baseline a little, by 4.2 units at the top edge and 1.2 at the bottom.
                double y = edge + inward * (14 + 15 * row) + (note.above ? 0.35 : 0.1) * kSmallSize;
                Text t{text,   {right ? x + 9 : x - 9, y},          kSmallSize,
                       colour, right ? Anchor::start : Anchor::end, true};
                Rect box = textBox(t, width);
                if (!placer.isFree(box)) continue;
                placer.block(arrow);
                placer.block(box);
                out.push_back(Polygon{{{x, edge - inward * 0.5},
                                       {x - 6, edge + inward * 10},
                                       {x + 6, edge + inward * 10}},
                                      colour,
                                      std::nullopt});
                out.push_back(t);
                notes.push_back(std::move(note));
                return;
            }
        }
    }
    notes.push_back(std::move(note)); // no room for the words; still recorded
}

// The notes on the G panel claim their room in `gainLabels`, before the
// figures at the marks.
void addOffScaleNotes(std::vector<Primitive>& out, const PlotInput& in, PlotGeometry& g,
                      LabelPlacer& gainLabels, const TextWidth& width) {
    // This placer can be local because nothing else is written in the return loss panel later. The
    // gain panel's comes from the caller, as the figures at the marks must keep clear of the
    // notes.
    LabelPlacer returnLossLabels(g.returnLossPanel);
    for (bool gain : {true, false}) {
        const Rect& panel = gain ? g.gainPanel : g.returnLossPanel;
        const Scale& y = gain ? g.gain : g.returnLoss;
        LabelPlacer& placer = gain ? gainLabels : returnLossLabels;
        for (const auto& n : in.networks) {
            auto curve = [&](const Curves& c, bool built) {
                for (bool above : {true, false}) {
                    auto note = offScaleOf(in, gain ? c.G : c.RL, y, above);
                    if (!note) continue;
                    note->network = n.name;
                    note->gain = gain;
                    note->built = built;
                    addOffScaleNote(out, *note, panel, g.frequency, n.colour, placer, width,
                                    g.offScale);
                }
            };
            // The ideal curve goes first and so gets the place nearest its frequency when both
            // curves leave the panel together.
            curve(n.ideal, false);
            if (n.built) curve(*n.built, true);
        }
    }
}

void addMarks(std::vector<Primitive>& out, const PlotInput& in, PlotGeometry& g, const Layout& l,
              const TextWidth& width) {
    // Stored in the geometry because the later steps read the marks from there: the dots, the zoom
    // panel and the Smith chart. This has to run before them.
    g.marks = mergedMarks(in, g.frequency);
    double sy = in.height / kReferenceHeight;
    Stroke line{kMarkColour, 1, Dash::dotted};
    for (const auto& m : g.marks) {
        // The line starts at the foot of the label strip, 150 on a page 800 high, and crosses the
        // short gap into the gain panel. The part in the return loss panel is a line of its own,
        // so the space between the panels stays empty.
        addLine(out, {m.x, l.markStripTop * sy + kMarkRows * l.markRowHeight * sy},
                {m.x, g.gainPanel.bottom()}, line);
        addLine(out, {m.x, g.returnLossPanel.top}, {m.x, g.returnLossPanel.bottom()}, line);
    }
    placeMarkLabels(out, g.marks, g, l, sy, width);
}

void addSmithTrace(std::vector<Primitive>& out, const SmithFrame& frame,
                   const std::vector<std::complex<double>>& gamma, Stroke stroke) {
    Polyline trace{{}, stroke, std::nullopt};
    for (auto v : gamma) {
        // A point that is not finite is left out and its neighbours are joined, where a curve in a
        // panel would be broken.
        if (std::isfinite(v.real()) && std::isfinite(v.imag()))
            trace.points.push_back(frame.map(v));
    }
    out.push_back(std::move(trace));
}

// Dots at the marked frequencies, each named beside it where there is room:
// right, left, above or below, else unnamed.
void addSmithMarks(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g,
                   LabelPlacer& placer, const TextWidth& width) {
    // Two passes: the dots of all networks are drawn and blocked first, and only then are names
    // placed. In one pass a name could take the spot of a dot still to come.
    for (const auto& n : in.networks) {
        for (const auto& m : g.marks) {
            if (!m.marks(n.name)) continue;
            auto v = valueAt(in.fMHz, n.ideal.gamma, m.fMHz, in.linear);
            if (!v) continue;
            Point at = g.smith.map(*v);
            out.push_back(Circle{at, kDotRadius, Stroke{{1, 1, 1, 1}, 1}, n.colour});
            placer.block({at.x - kDotRadius, at.y - kDotRadius, 2 * kDotRadius, 2 * kDotRadius});
        }
    }
    const std::array<std::pair<Point, Anchor>, 8> places{{{{7, 4}, Anchor::start},
                                                          {{-7, 4}, Anchor::end},
                                                          {{0, -8}, Anchor::middle},
                                                          {{0, 16}, Anchor::middle},
                                                          {{5, 14}, Anchor::start},
                                                          {{-5, 14}, Anchor::end},
                                                          {{5, -6}, Anchor::start},
                                                          {{-5, -6}, Anchor::end}}};
    for (const auto& n : in.networks) {
        for (const auto& m : g.marks) {
            if (!m.marks(n.name)) continue;
            auto v = valueAt(in.fMHz, n.ideal.gamma, m.fMHz, in.linear);
            if (!v) continue;
            Point at = g.smith.map(*v);
            for (const auto& [offset, anchor] : places) {
                Text t{m.name, {at.x + offset.x, at.y + offset.y}, kSmallSize - 1, n.colour, anchor,
                       true};
                if (placer.claim(textBox(t, width))) {
                    out.push_back(t);
                    break;
                }
            }
        }
    }
}

void addSmithChart(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g,
                   const Layout& l, const TextWidth& width) {
    const SmithFrame& s = g.smith;
    addText(out, in.smithTitle, {s.centre.x, l.smithTitleY * in.height / kReferenceHeight},
            kTextSize, Anchor::middle, true);
    // Round the chart, but never off the page.
    const double left = std::max(0.0, s.centre.x - s.radius - 60);
    // On a page 1200 wide the chart with its margin would reach 995 + 175 + 60 = 1230, so the
    // right end is held at 1200 while the left lies at 760.
    const double right = std::min(in.width, s.centre.x + s.radius + 60);
    LabelPlacer placer({left, s.centre.y - s.radius - 40, right - left, 2 * s.radius + 80});
    // The grid is handed the placer before the marks are, so the names of the marks have to make
    // do with the room it leaves.
    addSmithGrid(s, width, placer, out);
    for (const auto& n : in.networks)
        addSmithTrace(out, s, n.ideal.gamma, curveStroke(n, false));
    for (const auto& n : in.networks) {
        if (!n.built) continue;
        addSmithTrace(out, s, n.built->gamma, haloStroke());
        addSmithTrace(out, s, n.built->gamma, curveStroke(n, true));
    }
    addSmithMarks(out, in, g, placer, width);
}

// Copies the half-open range, `from` included and `to` not; callers must keep from <= to <= size.
template <typename T>
std::vector<T> slice(const std::vector<T>& values, std::size_t from, std::size_t to) {
    return {values.begin() + static_cast<std::ptrdiff_t>(from),
            values.begin() + static_cast<std::ptrdiff_t>(to)};
}

Curves slice(const Curves& c, std::size_t from, std::size_t to) {
    return {slice(c.G, from, to), slice(c.RL, from, to), slice(c.gamma, from, to)};
}

// The curves over the zoom's span, with the frequency either side of it so
// that they reach the panel's edges.
PlotInput zoomSlice(const PlotInput& in) {
    const auto& f = in.fMHz;
    // The sample before the first one above the span's low end is the last at or below it, and the
    // sample at `high` is the first at or above the other end. With samples at 14.0, 14.1, 14.2,
    // 14.3 and 14.4 and a span of 14.15 to 14.25, `from` is 1 and `to` is 4, which keeps 14.1,
    // 14.2 and 14.3.
    const auto low = std::upper_bound(f.begin(), f.end(), in.zoom->lowMHz);
    const auto high = std::lower_bound(f.begin(), f.end(), in.zoom->highMHz);
    // The two bounds hold the slice within the data when the span reaches past the sweep. Because
    // the span's low end is below its high end, `from` stays below `to` and at least one sample is
    // left.
    const auto from = static_cast<std::size_t>(std::max(low - f.begin() - 1, std::ptrdiff_t{0}));
    const auto to = std::min(static_cast<std::size_t>(high - f.begin()) + 1, f.size());
    // Only the frequencies, the axis kind and the networks are carried over, enough for the curve
    // and band functions; the marks, the limit and the zoom itself stay unset.
    PlotInput z;
    z.fMHz = slice(f, from, to);
    z.linear = in.linear;
    for (const NetworkTrace& n : in.networks) {
        NetworkTrace t{n.name, n.colour, slice(n.ideal, from, to), std::nullopt, std::nullopt};
        if (n.built) t.built = slice(*n.built, from, to);
        if (n.spread)
            t.spread = Spread{slice(n.spread->Glow, from, to), slice(n.spread->Ghigh, from, to),
                              slice(n.spread->RLlow, from, to), slice(n.spread->RLhigh, from, to)};
        z.networks.push_back(std::move(t));
    }
    return z;
}

// A zoom axis's label with the decimals its step needs: 14.198, 14.2, 14.202.
std::function<std::string(double)> zoomTickLabel(const Scale& f) {
    const std::vector<Tick> ticks = linearTicks(f.low(), f.high(), 8);
    const double step = ticks.size() > 1 ? ticks[1].value - ticks[0].value : f.high() - f.low();
    // A step of 0.002 gives 2.7, rounded up to 3 decimals. The 1e-9 is for steps such as 14.2 -
    // 14.1, which comes out a hair under 0.1 and would otherwise get 2 decimals instead of 1.
    // Steps of 1 and more get none.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    return [decimals](double value) {
        std::array<char, 48> text{};
        std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
        return std::string(text.data());
    };
}

// The zoom's panel: RL about fo on its own linear axis, the marks within it
// lined and named.
void addZoomPanel(std::vector<Primitive>& out, const PlotInput& in, const PlotGeometry& g,
                  const Layout& l, const TextWidth& width) {
    // layout() sets the zoom's panel and both of its scales together, so this one test covers the
    // two scales read below as well.
    if (!g.zoomPanel) return;
    const Rect& panel = *g.zoomPanel;
    const Scale &f = *g.zoomFrequency, &y = *g.zoomReturnLoss;
    addPanel(out, panel, f, y, "RL (dB)");
    addFrequencyLabels(out, panel, f, l, width, "Frequency (MHz) about fo, linear",
                       zoomTickLabel(f));
    LabelPlacer names(panel);
    for (const auto& m : g.marks) {
        if (m.fMHz < f.low() || m.fMHz > f.high()) continue;
        const double x = f(m.fMHz);
        addLine(out, {x, panel.top}, {x, panel.bottom()}, Stroke{kMarkColour, 1, Dash::dotted});
        // The name goes to the right of its line, or to the left when that is taken; failing both,
        // the line stays without a name.
        for (const auto& [dx, anchor] : {std::pair{4.0, Anchor::start}, {-4.0, Anchor::end}}) {
            Text t{m.name, {x + dx, panel.top + 14}, kSmallSize, kInk, anchor, true};
            if (names.claim(textBox(t, width))) {
                out.push_back(std::move(t));
                break;
            }
        }
    }
    const PlotInput z = zoomSlice(in);
    // The same order as in the main panels: bands, solid curves, then the dashed ones with their
    // white edge.
    for (const auto& n : z.networks)
        if (n.spread) addBand(out, z, n.spread->RLlow, n.spread->RLhigh, f, y, panel, n.colour);
    for (const auto& n : z.networks)
        addCurve(out, z, n.ideal.RL, f, y, panel, curveStroke(n, false));
    for (const auto& n : z.networks) {
        if (!n.built) continue;
        for (const Stroke& stroke : {haloStroke(), curveStroke(n, true)})
            addCurve(out, z, n.built->RL, f, y, panel, stroke);
    }
}

// Rejects input the drawing code could not handle, before anything is computed. The later
// functions index the curves by the position in fMHz and do not test the lengths again.
void check(const PlotInput& in) {
    // The comparisons are negated so that NaN fails them too. A start at 0 is accepted only on a
    // linear axis, as a logarithmic one has no place for it.
    if (in.fMHz.size() < 2 || !(in.fMHz.front() > 0 || in.linear) ||
        !(in.fMHz.back() > in.fMHz.front())) {
        throw std::invalid_argument("a plot needs at least two ascending frequencies");
    }
    if (in.zoom && !(in.zoom->lowMHz < in.zoom->highMHz))
        throw std::invalid_argument("a zoom needs a span of frequencies");
    for (const auto& n : in.networks) {
        bool fits = true;
        forEachCurve(n, [&](const Curves& c) {
            fits = fits && c.G.size() == in.fMHz.size() && c.RL.size() == in.fMHz.size() &&
                   c.gamma.size() == in.fMHz.size();
        });
        if (n.spread) {
            for (const auto* v :
                 {&n.spread->Glow, &n.spread->Ghigh, &n.spread->RLlow, &n.spread->RLhigh}) {
                fits = fits && v->size() == in.fMHz.size();
            }
        }
        if (!fits) throw std::invalid_argument("a curve of " + n.name + " has the wrong length");
    }
}

template <typename T>
std::optional<T> interpolate(const std::vector<double>& fMHz, const std::vector<T>& values,
                             double f, bool linear) {
    // No value is guessed outside the sweep. Past this test f is at most the last sample, so the
    // search below finds an element and i is a valid index.
    if (fMHz.empty() || f < fMHz.front() || f > fMHz.back()) return std::nullopt;
    auto hi = std::lower_bound(fMHz.begin(), fMHz.end(), f);
    auto i = static_cast<std::size_t>(hi - fMHz.begin());
    // A frequency that went through a change of unit may differ from the
    // sample in the last bits: that is still the sample.
    auto same = [&](double sample) { return std::abs(sample - f) <= 1e-12 * f; };
    // With i at 0 the frequency is the first sample and there is no earlier one to work from.
    // Returning a sample as it is also keeps an infinite value intact, where the formula below
    // could turn it into NaN.
    if (i == 0 || same(fMHz[i])) return values[i];
    if (same(fMHz[i - 1])) return values[i - 1];
    double a = fMHz[i - 1], b = fMHz[i];
    // The fraction is measured the way the axis is, so the result lies on the straight line drawn
    // between the two samples. At 10 between 1 and 100 it is 0.5 on a logarithmic axis and 9 / 99,
    // about 0.09, on a linear one.
    double t = linear ? (f - a) / (b - a) : std::log(f / a) / std::log(b / a);
    return values[i - 1] + (values[i] - values[i - 1]) * t;
}

} // namespace

std::optional<double> valueAt(const std::vector<double>& fMHz, const std::vector<double>& values,
                              double f, bool linear) {
    return interpolate(fMHz, values, f, linear);
}

std::optional<std::complex<double>> valueAt(const std::vector<double>& fMHz,
                                            const std::vector<std::complex<double>>& values,
                                            double f, bool linear) {
    return interpolate(fMHz, values, f, linear);
}

// Throws std::invalid_argument when the input does not pass check(). Otherwise it returns the
// drawing together with the geometry it was drawn by, including the marks and off-scale notes that
// the steps below add.
BuiltPlot buildPlot(const PlotInput& input, const TextWidth& width) {
    check(input);
    Layout l;
    BuiltPlot built{{input.width, input.height, {1, 1, 1, 1}, {}}, layout(input, l)};
    auto& out = built.plot.items;
    PlotGeometry& g = built.geometry;
    double sy = input.height / kReferenceHeight;
    addText(out, input.title, {input.width / 2, l.titleY * sy}, kTitleSize, Anchor::middle, true);
    if (!input.subtitle.empty()) {
        addText(out, input.subtitle, {input.width / 2, l.subtitleY * sy}, kSubtitleSize,
                Anchor::middle);
    }
    addLegend(out, input, g, l, width);
    addPanel(out, g.gainPanel, g.frequency, g.gain, "G (dB)");
    addPanel(out, g.returnLossPanel, g.frequency, g.returnLoss, "RL (dB)");
    addFrequencyLabels(out, g.returnLossPanel, g.frequency, l, width);
    // Comes before the curves so that the dotted lines lie under them, and before the steps that
    // read g.marks.
    addMarks(out, input, g, l, width);
    addResponseCurves(out, input, g);
    addLimit(out, input, g);
    // One placer serves the gain panel, and the order of its users matters: the off-scale notes
    // first, then the curves are blocked, then the figures at the dots. The notes may thus lie
    // over a curve, while the figures have to avoid both.
    LabelPlacer gainLabels(g.gainPanel);
    addOffScaleNotes(out, input, g, gainLabels, width);
    blockCurves(gainLabels, input, g);
    for (const auto& m : g.marks)
        addMarkDots(out, input, g, m, gainLabels, width);
    addZoomPanel(out, input, g, l, width);
    addSmithChart(out, input, g, l, width);
    return built;
}

} // namespace vorb::plot
