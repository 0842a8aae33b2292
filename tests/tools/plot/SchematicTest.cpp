// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The schematic drawn from a topology, read back from its SVG: one pair of
// plates for each capacitor, one coil for each inductor, every label.
#include "tools/plot/Schematic.h"

#include "rf/Topology.h"
#include "support/Oracles.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/PlotReadBack.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vorb::plot {
namespace {

using rf::PartKind;
using rf::Placement;

// Builds small ladder topologies and checks what drawSchematic makes of them and of some library
// ones. inputOf adds one label per part, and the drawing comes back as a size and a list of items.
// One test renders those items to SVG and counts strokes and names against the parts, while
// another measures the text items directly, without rendering. The input keeps a pointer to its
// topology, so the ones built here are function statics that outlive every drawing.
rf::Topology ladder(const char* key, std::vector<Placement> arms, std::vector<rf::PartSlot> parts) {
    return {key, key, key, key, {0, 0, 0}, std::move(arms), std::move(parts), {}};
}

// A pi-L, and a 7-arm elliptic lowpass whose series arms are traps (a coil
// with a capacitor across it).
const rf::Topology& piL() {
    static const rf::Topology t =
        ladder("pi-l", {Placement::shunt, Placement::series, Placement::shunt, Placement::series},
               {{"C1", PartKind::capacitor, 0},
                {"L1", PartKind::inductor, 1},
                {"C2", PartKind::capacitor, 2},
                {"L2", PartKind::inductor, 3}});
    return t;
}

const rf::Topology& elliptic7() {
    // The number after each kind is the index of the part's arm, so L2 and C2 share arm 1 as a
    // trap. With 7 capacitors and 3 inductors, this one must show 14 plates and 3 coils.
    static const rf::Topology t =
        ladder("ladder",
               {Placement::shunt, Placement::series, Placement::shunt, Placement::series,
                Placement::shunt, Placement::series, Placement::shunt},
               {{"C1", PartKind::capacitor, 0},
                {"L2", PartKind::inductor, 1},
                {"C2", PartKind::capacitor, 1},
                {"C3", PartKind::capacitor, 2},
                {"L4", PartKind::inductor, 3},
                {"C4", PartKind::capacitor, 3},
                {"C5", PartKind::capacitor, 4},
                {"L6", PartKind::inductor, 5},
                {"C6", PartKind::capacitor, 5},
                {"C7", PartKind::capacitor, 6}});
    return t;
}

// A shunt arm with a series resonator to ground, beside a series arm.
const rf::Topology& resonatorToGround() {
    static const rf::Topology t =
        ladder("notch", {Placement::series, Placement::shunt, Placement::series},
               {{"L1", PartKind::inductor, 0},
                {"L2", PartKind::inductor, 1},
                {"C2", PartKind::capacitor, 1},
                {"L3", PartKind::inductor, 2}});
    return t;
}

// Labels follow the order of the parts. Their values are all alike, so the name alone tells one
// label from another.
SchematicInput inputOf(const rf::Topology& t) {
    SchematicInput in{&t, {}, "R1 50 \u03a9", "R2 50 \u03a9"};
    for (const auto& p : t.parts)
        in.labels.push_back({p.name, "123.4 pF", "built 120 pF"});
    return in;
}

TEST(Schematic, EachPartOfAnyLadderIsDrawnAsItsSymbol) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const auto width = cairoTextWidth();
    for (const rf::Topology* t :
         {&rf::lowpassPi(), &rf::highpassT(), &piL(), &elliptic7(), &resonatorToGround()}) {
        SCOPED_TRACE(t->key);
        Drawing d = drawSchematic(inputOf(*t), width);
        Plot page{d.width, d.height, {1, 1, 1, 1}, d.items};
        const std::string svg = renderPlot(page, ImageFormat::svg);
        int plates = 0, coils = 0;
        for (const auto& p : test::parseSvgPaths(svg)) {
            // Plates and coils share a colour and are told apart by pen width. The tally is by
            // path, so each plate has to be a path of its own and a whole coil a single one.
            plates += p.strokedWith({0.1, 0.1, 0.1, 1}, kPlateWidth);
            coils += p.strokedWith({0.1, 0.1, 0.1, 1}, kCoilWidth);
        }
        int capacitors = 0, inductors = 0;
        for (const auto& p : t->parts)
            (p.kind == PartKind::capacitor ? capacitors : inductors) += 1;
        EXPECT_EQ(plates, 2 * capacitors);
        EXPECT_EQ(coils, inductors);
        std::size_t names = 0;
        for (const auto& text : test::parseSvgTexts(svg)) {
            // The whole text must equal the name, so a name run together with its value would not
            // count.
            names += std::any_of(t->parts.begin(), t->parts.end(),
                                 [&](const rf::PartSlot& p) { return text.text == p.name; });
        }
        EXPECT_EQ(names, t->parts.size());
    }
}

TEST(Schematic, LabelsStayClearOfEachOtherAndInsideTheDrawing) {
    const auto width = cairoTextWidth();
    for (const rf::Topology* t : {&rf::lowpassPi(), &piL(), &elliptic7(), &resonatorToGround()}) {
        SCOPED_TRACE(t->key);
        Drawing d = drawSchematic(inputOf(*t), width);
        std::vector<Rect> boxes;
        for (const auto& item : d.items) {
            if (const auto* text = std::get_if<Text>(&item)) boxes.push_back(textBox(*text, width));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // The drawing's rectangle grown by half a unit on each side, as slack for rounding.
            // The extra parentheses keep the macro from splitting its argument at the commas
            // within the braces.
            EXPECT_TRUE((Rect{-0.5, -0.5, d.width + 1, d.height + 1}.contains(boxes[i])));
            // Starting at i + 1 takes each pair once and never sets a box against itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " and " << j;
        }
    }
}

TEST(Schematic, RefusesLabelsThatDoNotMatchTheParts) {
    SchematicInput in = inputOf(rf::lowpassPi());
    // One label fewer than there are parts.
    in.labels.pop_back();
    EXPECT_THROW(drawSchematic(in, cairoTextWidth()), std::invalid_argument);
}

} // namespace
} // namespace vorb::plot
