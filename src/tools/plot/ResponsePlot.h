// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The design's picture: gain and return loss of every network against
// frequency in two panels sharing one frequency axis, and the Smith chart of
// each network's input reflection at the R1 end, the marked frequencies on
// all of them.
#include "tools/plot/Axes.h"
#include "tools/plot/Labels.h"
#include "tools/plot/Primitives.h"
#include "tools/plot/SmithChart.h"

#include <algorithm>
#include <complex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorb::plot {

// A network's figures over the plot's frequencies.
struct Curves {
    std::vector<double> G;                   // dB
    std::vector<double> RL;                  // dB
    std::vector<std::complex<double>> gamma; // at the R1 end, normalised to R1
};

// The least and the most a figure took over many trials, per frequency.
struct Spread {
    std::vector<double> Glow, Ghigh;   // dB
    std::vector<double> RLlow, RLhigh; // dB
};

struct NetworkTrace {
    std::string name;
    Colour colour;
    Curves ideal;
    std::optional<Curves> built;  // drawn dashed
    std::optional<Spread> spread; // drawn as a band
};

struct FrequencyMark {
    FrequencyMark(std::string name_, double fMHz_, std::string network_ = {})
        : name(std::move(name_)), fMHz(fMHz_), network(std::move(network_)) {}
    std::string name; // "fo/3", "fx"
    double fMHz = 0;
    std::string network; // the one network it marks (its dots and figures); empty for all
};

// A limit on the gain: at most -dB from fromMHz up, drawn as a line with a
// step down at fromMHz.
struct LimitMask {
    double fromMHz = 0;
    double dB = 0; // the least attenuation asked, above 0
    std::string legend;
};

// The zoom's panel: RL on a linear axis over these frequencies, under the
// two panels.
struct ZoomRange {
    double lowMHz = 0, highMHz = 0;
};

struct PlotInput {
    std::string title;
    std::string subtitle; // may be empty
    std::string smithTitle;
    std::vector<double> fMHz; // ascending
    bool linear = false;      // a linear frequency axis
    std::vector<NetworkTrace> networks;
    std::vector<FrequencyMark> marks;
    std::string builtLegend;  // the dashed curves' meaning, when drawn
    std::string spreadLegend; // the band's meaning, when drawn
    std::optional<LimitMask> limit;
    std::optional<ZoomRange> zoom;
    double width = 1200, height = 800;
};

// Where the picture put things, for anyone reading the drawing back.
struct PlotGeometry {
    Rect gainPanel, returnLossPanel;
    Scale frequency{1, 10, 0, 1, true};
    Scale gain{0, 1, 1, 0, false};
    Scale returnLoss{0, 1, 1, 0, false};
    SmithFrame smith;
    // With a zoom: its panel, its linear frequency axis and its dB (those of
    // the RL panel).
    std::optional<Rect> zoomPanel;
    std::optional<Scale> zoomFrequency, zoomReturnLoss;
    // The marks as drawn: joined only where their frequencies are the same,
    // each line at its own x; a label that has no room above its line sits
    // beside it with a leader.
    struct PlacedMark {
        std::string name;
        double fMHz = 0;
        double x = 0;
        bool valueShown = false; // the frequency printed next to the name
        bool labelShown = false;
        double labelX = 0;                 // the middle of the label
        std::vector<std::string> networks; // those it marks; empty for all
        bool marks(const std::string& network) const {
            return networks.empty() ||
                   std::find(networks.begin(), networks.end(), network) != networks.end();
        }
    };
    std::vector<PlacedMark> marks;
    // A curve that goes beyond its panel's scale, said on the panel with an
    // arrow at the edge and the value it reaches.
    struct OffScale {
        std::string network;
        bool gain = false;  // the G panel, else the RL panel
        bool above = false; // beyond the top, else below the bottom
        double value = 0;   // dB: the furthest the curve goes
        double fMHz = 0;    // where it goes furthest
        bool built = false; // the as-built curve
    };
    std::vector<OffScale> offScale;
};

struct BuiltPlot {
    Plot plot;
    PlotGeometry geometry;
};

// Needs at least two ascending frequencies and curves as long as them.
BuiltPlot buildPlot(const PlotInput& input, const TextWidth& width);

// A figure at f, interpolated between the neighbouring frequencies (exact
// where f is one of them); nullopt outside the frequencies.
std::optional<double> valueAt(const std::vector<double>& fMHz, const std::vector<double>& values,
                              double f, bool linear);
std::optional<std::complex<double>> valueAt(const std::vector<double>& fMHz,
                                            const std::vector<std::complex<double>>& values,
                                            double f, bool linear);

} // namespace vorb::plot
