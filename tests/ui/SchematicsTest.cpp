// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/Schematics.h"

#include "base/RuntimeFailure.h"
#include "core/App.h"
#include "device/GraphicsTestSupport.h"
#include "support/ExpectFailure.h"
#include "support/Session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace vorb {
namespace {

using test::add;
using test::columnRun;
using test::Pixel;
using test::PixelSet;
using test::rowRun;
using test::shifted;

// The drawings as the layout describes them, run by run and arc by arc.
PixelSet expectedLowpass() {
    PixelSet p;
    add(p, rowRun(127, 144, 178)); // main wire
    add(p, rowRun(127, 206, 240));
    for (int cx : {183, 192, 201})
        add(p, shifted(test::kUpperHalfRadius5, cx, 127)); // Ls
    for (int column : {160, 224}) {                        // C1, C2 with their grounds
        add(p, columnRun(column, 127, 157));
        add(p, rowRun(157, column - 8, column + 8));
        add(p, rowRun(161, column - 8, column + 8));
        add(p, columnRun(column, 161, 191));
        add(p, rowRun(191, column - 8, column + 8));
        add(p, shifted(test::kRingRadius2, column, 127));
    }
    return p;
}

PixelSet expectedHighpass() {
    PixelSet p;
    add(p, rowRun(127, 416, 446));
    add(p, rowRun(127, 450, 510));
    add(p, rowRun(127, 514, 544));
    for (int column : {446, 450, 510, 514})
        add(p, columnRun(column, 120, 134)); // plates of C1 and C2
    add(p, columnRun(480, 127, 143));        // Lp
    for (int cy : {149, 159, 169})
        add(p, shifted(test::kLeftHalfRadius5, 480, cy));
    add(p, columnRun(480, 175, 191));
    add(p, rowRun(191, 472, 488));
    add(p, shifted(test::kRingRadius2, 480, 127));
    return p;
}

constexpr Pixel kBackground[] = {{192, 127}, {448, 127}, {512, 127},
                                 {160, 159}, {224, 159}, {480, 159}};

struct Region {
    int x1, y1, x2, y2;
};
constexpr Region kLowpassRegion{144, 122, 240, 191};
constexpr Region kHighpassRegion{416, 120, 544, 191};

// The highpass "R2" label's cell: text row 8, column 69. The drawing shares
// only its bottom-left pixel with it.
bool inR2LabelCell(Pixel p) {
    return p.first >= 544 && p.first < 552 && p.second >= 112 && p.second < 128 &&
           p != Pixel{544, 127};
}

// The colour-3 pixels of a region, leaving out what the R2 label draws.
PixelSet drawnInRegion(const Screen& screen, Region r) {
    PixelSet found;
    for (Pixel p : test::pixelsOfColour(screen, 3, r.x1, r.y1, r.x2, r.y2))
        if (!inR2LabelCell(p)) found.insert(p);
    return found;
}

void expectSchematicsOnScreen(const Screen& screen) {
    EXPECT_EQ(drawnInRegion(screen, kLowpassRegion), expectedLowpass());
    EXPECT_EQ(drawnInRegion(screen, kHighpassRegion), expectedHighpass());
    for (Pixel p : kBackground)
        EXPECT_EQ(screen.pixel(p.first, p.second), 0) << p.first << "," << p.second;
    EXPECT_EQ(screen.pixel(544, 127), 3);
}

TEST(SchematicsExpectationTest, DescriptionCountsMatch) {
    EXPECT_EQ(expectedLowpass().size(), 349u);
    EXPECT_EQ(expectedHighpass().size(), 276u);
}

class SchematicsTest : public ::testing::Test, protected test::ProgramDevice {
protected:
    SchematicsTest() { device.setTextColour(3); }
    std::int16_t gridScale = 16;
    std::int16_t schematicColour = 3;
};

TEST_F(SchematicsTest, DrawsBothNetworksPixelForPixel) {
    drawSchematics(device);
    PixelSet both = expectedLowpass();
    add(both, expectedHighpass());
    EXPECT_EQ(test::litPixels(device.screen()), both);
    for (auto [x, y] : both)
        ASSERT_EQ(device.screen().pixel(x, y), 3) << x << "," << y;
    // Between the coil's two runs of wire only its end pixels touch row 127.
    EXPECT_EQ(test::pixelsOfColour(device.screen(), 3, 179, 127, 205, 127),
              (PixelSet{{187, 127}, {188, 127}, {196, 127}, {197, 127}}));
    EXPECT_EQ(device.console().textColour(), 3);
}

TEST_F(SchematicsTest, SymbolsTakeScaleAndColourFromTheirVariables) {
    std::int16_t scale = 8;
    std::int16_t colour = 5;
    drawGround(device, 10, 18, scale, colour); // anchor (80, 335)
    EXPECT_EQ(test::litPixels(device.screen()), rowRun(335, 72, 88));
    EXPECT_EQ(device.screen().pixel(80, 335), 5);
    drawWire(device, 0, 0, 1, 0, scale, colour);
    EXPECT_EQ(device.console().textColour(), 5);
    EXPECT_EQ(test::pixelsOfColour(device.screen(), 5, 0, 479, 639, 479), rowRun(479, 0, 8));
}

TEST_F(SchematicsTest, GridPointBeyond16BitsOverflows) {
    test::expectFailure([&] { drawGround(device, 3000, 18, gridScale, schematicColour); },
                        kOverflow);
}

// The whole program, run until it waits for a key that is not there.
TEST(SchematicsOnMainScreenTest, FullRedrawShowsBothDrawings) {
    expectSchematicsOnScreen(test::runSession("").screen);
}

// Tuning entries and recalculation leave the drawings alone.
TEST(SchematicsOnMainScreenTest, TuningLeavesTheDrawingsAlone) {
    const char* scripts[] = {
        "Space Right PgUp Left PgDn Up Ins Right \"m\" F2 Space",
        ("\"f\" \"14\" Enter \"x\" \"21\" Enter \"1\" \"50\" Enter \"2\" \"12.5\" Enter "
         "\"q\" \"3\" Enter"),
        "\"q\" \"abc\" Enter \"1e39\" Enter \"2.5\" Enter",     // rejected entries
        "\"2\" \"100\" Enter",                                  // the termination message
        "\"q\" \"123456789012345678901234567890\" Enter Space", // wide numbers
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const auto run = test::runSession(script);
        EXPECT_TRUE(run.scriptFinished);
        expectSchematicsOnScreen(run.screen);
    }
}

} // namespace
} // namespace vorb
