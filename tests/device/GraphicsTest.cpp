// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Graphics.h"

#include "base/RuntimeFailure.h"
#include "device/GraphicsTestSupport.h"
#include "support/ExpectFailure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace vorb {
namespace {

using test::litPixels;
using test::PixelSet;
using test::rowRun;
using test::shifted;

// Slightly less than pi, by under 0.000003. At radius 5 that is a tiny fraction of a pixel, so the
// half circles are still expected to reach their last pixel.
constexpr float kPi = 3.14159f;
// Angles are in radians and run counterclockwise from 3 o'clock, so 0 to pi passes over the top,
// and pi/2 to 3 pi/2 goes from the top through 9 o'clock to the bottom.
constexpr ArcAngles kUpperHalf{0.0f, kPi};
constexpr ArcAngles kLeftHalf{kPi / 2, static_cast<float>(3.0 * kPi / 2.0)};

// Each test gets a fresh ProgramDevice: a cleared 640 by 480 screen with one world unit per pixel
// and world y growing upwards. A world point (x, y) is therefore pixel (x, 479 - y) until a test
// changes the viewport or window.
class GraphicsTest : public ::testing::Test, protected test::ProgramDevice {
protected:
    const Screen& screen() const { return device.screen(); }
    Graphics& graphics() { return device.graphics(); }
    PixelPoint pen() { return graphics().pen(); }
    // Places the pen without drawing and picks the macro colour.
    void penAt(int x, int y, int colour = 5) {
        // Builds for example "bm10,10c5". The b keeps the move from drawing, and the coordinates
        // are screen pixels, not world units. x must not be negative, as a sign on the first
        // number would make the move relative. The world cursor stays where it was.
        device.drawMacro("bm" + std::to_string(x) + "," + std::to_string(y) + "c" +
                         std::to_string(colour));
    }
    void expectOnly(const PixelSet& expected, int colour) {
        // Comparing whole sets catches stray pixels as well as missing ones. Colour 0 counts as
        // background here, so pixels drawn in 0 never appear in the lit set.
        EXPECT_EQ(litPixels(screen()), expected);
        for (auto [x, y] : expected)
            EXPECT_EQ(screen().pixel(x, y), colour) << x << "," << y;
    }
};

// World (100, 379) is pixel (100, 100).
constexpr GraphicsPoint kCentre = GraphicsPoint::absolute(100, 379);

// Negating dy turns a shape above the centre into one below it: {3, -4} becomes pixel (103, 104).
// The centre is fixed at the pixel of kCentre.
PixelSet mirroredDown(const std::vector<test::Pixel>& offsets) {
    std::vector<test::Pixel> flipped;
    for (auto [dx, dy] : offsets)
        flipped.push_back({dx, -dy});
    return shifted(flipped, 100, 100);
}

// Without angles the arc is a full circle. The expected pixels are screen positions, already
// shifted to the centre.
struct ArcCase {
    const char* name;
    float radius;
    std::optional<ArcAngles> angles;
    PixelSet expected;
};

void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphicsArcTest : public GraphicsTest, public ::testing::WithParamInterface<ArcCase> {};

// An arc leaves the pen on its centre, not on the last pixel drawn, and its colour becomes the
// drawing colour. Macros that follow start from both.
TEST_P(GraphicsArcTest, DrawsExactPixels) {
    device.drawArc(kCentre, GetParam().radius, 4, GetParam().angles);
    expectOnly(GetParam().expected, 4);
    EXPECT_EQ(pen(), (PixelPoint{100, 100}));
    EXPECT_EQ(graphics().drawingColour(), 4);
}

// The halves share (105, 100) and (95, 100), which the set merges: 15 + 15 - 2 gives 28 pixels.
PixelSet fullCircleRadius5() {
    PixelSet circle = shifted(test::kUpperHalfRadius5, 100, 100);
    test::add(circle, mirroredDown(test::kUpperHalfRadius5));
    return circle;
}

// Equal angles draw the single pixel at that angle, while 0 to 6.2831855 draws the full circle.
// The lambda makes each name part of a test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GraphicsArcTest,
    ::testing::Values(
        ArcCase{"UpperHalf", 5.0f, kUpperHalf, shifted(test::kUpperHalfRadius5, 100, 100)},
        ArcCase{"LeftHalf", 5.0f, kLeftHalf, shifted(test::kLeftHalfRadius5, 100, 100)},
        ArcCase{"Ring", 2.0f, std::nullopt, shifted(test::kRingRadius2, 100, 100)},
        // End before start: through 3 o'clock, the right half.
        ArcCase{"RightHalfThroughThreeOClock", 5.0f, ArcAngles{kLeftHalf.end, kLeftHalf.start},
                shifted({{0, -5},
                         {1, -5},
                         {2, -5},
                         {3, -4},
                         {4, -3},
                         {5, -2},
                         {5, -1},
                         {5, 0},
                         {5, 1},
                         {5, 2},
                         {4, 3},
                         {3, 4},
                         {2, 5},
                         {1, 5},
                         {0, 5}},
                        100, 100)},
        ArcCase{"UpperRightQuarter", 5.0f, ArcAngles{0.0f, kPi / 2},
                shifted({{5, 0}, {5, -1}, {5, -2}, {4, -3}, {3, -4}, {2, -5}, {1, -5}, {0, -5}},
                        100, 100)},
        ArcCase{"StartEqualsEnd", 5.0f, ArcAngles{0.0f, 0.0f}, shifted({{5, 0}}, 100, 100)},
        ArcCase{"WholeTurnIsTheFullCircle", 5.0f, ArcAngles{0.0f, 6.2831855f}, fullCircleRadius5()},
        ArcCase{"FullCircle", 5.0f, std::nullopt, fullCircleRadius5()},
        ArcCase{"RadiusZeroIsTheCentre", 0.0f, std::nullopt, shifted({{0, 0}}, 100, 100)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GraphicsTest, RingLeavesCentreAndNeighboursAlone) {
    // Colour 9 covers the 3 by 3 block inside the ring. Every ring pixel is two columns or two
    // rows from the centre and so lies outside the block; a filled circle would overwrite the 9s.
    device.screen().fillRect(99, 99, 101, 101, 9);
    device.drawArc(kCentre, 2.0f, 4);
    for (int y = 99; y <= 101; ++y)
        for (int x = 99; x <= 101; ++x)
            EXPECT_EQ(screen().pixel(x, y), 9);
    for (auto [x, y] : shifted(test::kRingRadius2, 100, 100))
        EXPECT_EQ(screen().pixel(x, y), 4);
}

TEST_F(GraphicsTest, CirclesOfAnySizeAreRoundAndSymmetric) {
    for (float radius : {1.0f, 3.0f, 10.0f, 37.0f, 100.0f}) {
        // Without the clear, the circles of smaller radii would still be lit and fail the distance
        // check.
        device.clearScreen(ClearMode::screen);
        device.drawArc(GraphicsPoint::absolute(320, 239), radius, 2);
        const PixelSet lit = litPixels(screen());
        ASSERT_FALSE(lit.empty());
        for (auto [x, y] : lit) {
            const int dx = x - 320, dy = y - 240;
            EXPECT_LE(std::abs(std::hypot(dx, dy) - radius), 0.5)
                << radius << ": " << dx << "," << dy;
            // Mirroring in both axes and in the diagonal is enough for eightfold symmetry, because
            // each mirrored pixel is itself lit and gets checked in turn. The largest circle spans
            // rows 140 to 340, so clipping cannot spoil it.
            for (auto [mx, my] : {test::Pixel{-dx, dy}, {dx, -dy}, {dy, dx}})
                EXPECT_TRUE(lit.contains({320 + mx, 240 + my})) << radius;
        }
    }
}

TEST_F(GraphicsTest, PixelRadiusFollowsTheWorldScale) {
    // Twice as many world units across as pixels: radius 10 is 5 pixels.
    device.setWorldWindow(0, 0, 1278, 958);
    // World 200 is column 200 / 2 = 100, and world 758 is row (958 - 758) / 2 = 100.
    device.drawArc(GraphicsPoint::absolute(200, 758), 10.0f, 4, kUpperHalf);
    expectOnly(shifted(test::kUpperHalfRadius5, 100, 100), 4);
}

// Colour -1 stands for the text colour. The macro first sets the drawing colour to 9, so a 6 after
// the arc must have come from setTextColour. World y 0 is row 479 and y 50 is row 429.
TEST_F(GraphicsTest, ForegroundColourIsTheTextColourNotTheDrawingColour) {
    device.setTextColour(6);
    device.drawMacro("c9");
    device.drawArc(kCentre, 2.0f, -1);
    EXPECT_EQ(graphics().drawingColour(), 6);
    device.drawLine(GraphicsPoint::absolute(0, 0), GraphicsPoint::absolute(3, 0), -1);
    device.plotPoint(GraphicsPoint::absolute(50, 50), -1);
    PixelSet expected = shifted(test::kRingRadius2, 100, 100);
    test::add(expected, rowRun(479, 0, 3));
    expected.insert({50, 429});
    expectOnly(expected, 6);
}

// Coil arcs are measured from the world cursor and leave the pen on their centre.
TEST_F(GraphicsTest, CoilArcsCentredOnTheWorldCursor) {
    // Colour 0 places pen and world cursor on (192, 127) without lighting a pixel. The macro then
    // takes the pen to 160 and draws to 178, but the cursor stays at 192, so the arc at offset -9
    // is centred on 183, not 169.
    device.plotPoint(GraphicsPoint::absolute(192, 352), 0);
    device.drawMacro("c3 bm-32,+0 r18");
    EXPECT_EQ(pen(), (PixelPoint{178, 127}));
    device.drawArc(GraphicsPoint::offset(-9, 0), 5.0f, 3, kUpperHalf);
    EXPECT_EQ(pen(), (PixelPoint{183, 127}));
    EXPECT_EQ(graphics().worldCursor().x, 183.0f);
    device.drawArc(GraphicsPoint::offset(9, 0), 5.0f, 3, kUpperHalf);
    device.drawArc(GraphicsPoint::offset(9, 0), 5.0f, 3, kUpperHalf);
    device.drawMacro("bm+5,+0 r18");

    // The arcs are 9 pixels apart and 10 wide, so neighbours overlap and the set merges what they
    // share. The last macro starts from the pen at 201, skips to 206 and draws to 224.
    PixelSet expected = rowRun(127, 160, 178);
    for (int cx : {183, 192, 201})
        test::add(expected, shifted(test::kUpperHalfRadius5, cx, 127));
    test::add(expected, rowRun(127, 206, 224));
    expectOnly(expected, 3);
    EXPECT_EQ(pen(), (PixelPoint{224, 127}));
    EXPECT_EQ(graphics().worldCursor().x, 201.0f);
    EXPECT_EQ(graphics().worldCursor().y, 352.0f);
}

TEST_F(GraphicsTest, LineEndsAreEvaluatedInOrder) {
    // The relative end is measured from the start just evaluated.
    device.plotPoint(GraphicsPoint::absolute(300, 300), 0);
    // The end is 379 - 4 = 375, which is row 104. Measured from the plotted point it would be
    // world (300, 296) instead.
    device.drawLine(GraphicsPoint::absolute(10, 379), GraphicsPoint::offset(0, -4), 8);
    expectOnly(test::columnRun(10, 100, 104), 8);
    EXPECT_EQ(pen(), (PixelPoint{10, 104}));
    EXPECT_EQ(graphics().worldCursor().y, 375.0f);
    EXPECT_EQ(graphics().drawingColour(), 8);
}

// The line is wider than it is high, so it has one pixel in each of its 7 columns. The rows of the
// pixels between the ends are left open.
TEST_F(GraphicsTest, SlantedLinesJoinTheirEnds) {
    device.drawLine(GraphicsPoint::absolute(0, 479), GraphicsPoint::absolute(6, 476), 8);
    const PixelSet lit = litPixels(screen());
    EXPECT_EQ(lit.size(), 7u);
    EXPECT_TRUE(lit.contains({0, 0}));
    EXPECT_TRUE(lit.contains({6, 3}));
    for (int x = 0; x <= 6; ++x)
        EXPECT_EQ(std::ranges::count_if(lit, [x](auto p) { return p.first == x; }), 1);
}

TEST_F(GraphicsTest, PlotPointSetsOnePixelAndTheDrawingColour) {
    // World y 320 is row 159. The point is drawn in the background colour, so only the second one
    // is lit, one column right and, as y grows upwards, one row higher.
    device.plotPoint(GraphicsPoint::absolute(160, 320), 0);
    EXPECT_EQ(pen(), (PixelPoint{160, 159}));
    EXPECT_EQ(graphics().drawingColour(), 0);
    device.plotPoint(GraphicsPoint::offset(1, 1), 11);
    expectOnly({{161, 158}}, 11);
}

// All positions are screen pixels with row 0 at the top. penAfter may lie off the screen, since
// clipping limits what is drawn and not where the pen goes.
struct MacroCase {
    int penX, penY;
    std::string macro;
    PixelSet drawn;
    PixelPoint penAfter;
};

void PrintTo(const MacroCase& c, std::ostream* os) {
    *os << '"' << c.macro << '"';
}

class GraphicsMacroDrawTest : public GraphicsTest,
                              public ::testing::WithParamInterface<MacroCase> {};

TEST_P(GraphicsMacroDrawTest, DrawsAndMovesThePen) {
    const MacroCase& c = GetParam();
    // The pen must be placed first and without drawing, so that the lit pixels all come from the
    // macro under test. A line includes its start: d30 from row 161 lights rows 161 to 191, 31
    // pixels.
    penAt(c.penX, c.penY);
    device.drawMacro(c.macro);
    expectOnly(c.drawn, 5);
    EXPECT_EQ(pen(), c.penAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Macros, GraphicsMacroDrawTest,
    ::testing::Values(MacroCase{160, 161, "d30", test::columnRun(160, 161, 191), {160, 191}},
                      MacroCase{160, 191, "bm-8,0 r16", rowRun(191, 152, 168), {168, 191}},
                      MacroCase{160, 191, "BM-8,0 R16", rowRun(191, 152, 168), {168, 191}},
                      MacroCase{160, 191, "b\tM - 8 , 0\tr 1 6", rowRun(191, 152, 168), {168, 191}},
                      MacroCase{160, 191, "bm+0,-34", {}, {160, 157}},
                      MacroCase{160, 191, "bm+8,-0", {}, {168, 191}},
                      MacroCase{160, 191, "bm8,0", {}, {8, 0}},
                      MacroCase{10, 10, "m13,10", rowRun(10, 10, 13), {13, 10}},
                      MacroCase{10, 10, "u", test::columnRun(10, 9, 10), {10, 9}},
                      MacroCase{10, 10, "r-3", rowRun(10, 7, 10), {7, 10}},
                      // The blank prefix covers the next move only.
                      MacroCase{10, 10, "b r3 d2", test::columnRun(13, 10, 12), {13, 12}},
                      // Five digits end the macro; the line runs off the screen, clipped.
                      MacroCase{10, 470, "d12345", test::columnRun(10, 470, 479), {10, 12815}},
                      // The pen may leave the screen and come back.
                      MacroCase{630, 10, "bm+20,0 l15", rowRun(10, 635, 639), {635, 10}}));

// Macro without colour draws in the colour of the point before it.
TEST_F(GraphicsTest, MacroWithoutColourTakesThePointsColour) {
    // The fill makes colour 0 visible; on a cleared screen the line could not be told from the
    // background.
    device.screen().fillRect(0, 0, 639, 479, 7);
    device.plotPoint(GraphicsPoint::absolute(100, 379), 0);
    device.drawMacro("r5");
    for (int x = 100; x <= 105; ++x)
        EXPECT_EQ(screen().pixel(x, 100), 0);
    EXPECT_EQ(screen().pixel(106, 100), 7);
}

// The colour lasts from one macro to the next, so the plain r2 draws columns 100 to 102 in 3. The
// third macro reads the variable afresh and draws 102 to 104 in 12, covering the shared pixel 102.
TEST_F(GraphicsTest, ColourReferenceIsReadWhenTheMacroRuns) {
    std::int16_t colour = 3;
    const MacroVariable variables[] = {{"colour", &colour}};
    device.plotPoint(kCentre, 0);
    device.drawMacro("c=colour;", variables);
    device.drawMacro("r2");
    colour = 12;
    device.drawMacro("c=colour; r2", variables);
    EXPECT_EQ(screen().pixel(100, 100), 3);
    EXPECT_EQ(screen().pixel(102, 100), 12);
    EXPECT_EQ(screen().pixel(104, 100), 12);
    EXPECT_EQ(graphics().drawingColour(), 12);
}

// The pen goes to (150, 150), but the offset is still measured from the world cursor on kCentre,
// which gives (101, 100).
TEST_F(GraphicsTest, MacrosMoveThePenOnly) {
    device.plotPoint(kCentre, 0);
    device.drawMacro("bm+50,+50");
    device.plotPoint(GraphicsPoint::offset(1, 0), 5);
    expectOnly({{101, 100}}, 5);
}

// Blank prefix carries into the next macro until a clear or viewport.
TEST_F(GraphicsTest, BlankPrefixCarriesIntoTheNextMacro) {
    // The b waits for a move, even one in a later macro, so r3 takes the pen to 13 unseen.
    penAt(10, 10);
    device.drawMacro("b");
    device.drawMacro("r3");
    EXPECT_TRUE(litPixels(screen()).empty());

    device.drawMacro("b");
    device.clearScreen(ClearMode::viewport);
    device.drawMacro("r3");
    EXPECT_EQ(litPixels(screen()), rowRun(240, 320, 323));

    // Changing the viewport drops the waiting b but leaves the pen at 323 and the earlier pixels
    // in place, so the two runs join into columns 320 to 326.
    device.drawMacro("b");
    device.setViewport(0, 0, 639, 479, -1, -1);
    device.drawMacro("r3");
    EXPECT_EQ(litPixels(screen()), rowRun(240, 320, 326));
}

// The centre of 0 to 639 is 319.5 and that of 0 to 479 is 239.5, giving pixel (320, 240). Plotting
// at offset (0, 0) shows that the world cursor moved there along with the pen.
TEST_F(GraphicsTest, ClearPutsPenAndCursorOnTheViewportCentre) {
    device.plotPoint(GraphicsPoint::absolute(7, 7), 0);
    device.clearScreen(ClearMode::screen);
    EXPECT_EQ(pen(), (PixelPoint{320, 240}));
    device.plotPoint(GraphicsPoint::offset(0, 0), 5);
    expectOnly({{320, 240}}, 5);

    // A smaller viewport with the world window squeezed onto it.
    device.setViewport(100, 100, 200, 200, -1, -1);
    device.setWorldWindow(0, 0, 639, 479);
    device.clearScreen(ClearMode::automatic);
    EXPECT_EQ(pen(), (PixelPoint{150, 150}));
    device.plotPoint(GraphicsPoint::offset(0, 0), 5);
    // The first point survives because it lies outside the smaller viewport, which the automatic
    // clear does not reach past.
    expectOnly({{320, 240}, {150, 150}}, 5);
}

TEST_F(GraphicsTest, DrawingIsClippedToTheViewport) {
    device.setViewport(100, 100, 199, 199, -1, -1);
    device.setWorldWindow(100, 100, 199, 199); // one world unit per pixel
    // Macro coordinates stay screen pixels whatever the viewport: m50,150 means row 150, not 150
    // rows below the viewport's top. Both lines start and end outside and are cut to 100 to 199.
    device.drawMacro("c5 bm50,150 r200 bm150,0 d479");
    device.drawArc(GraphicsPoint::absolute(100, 199), 2.0f, 5); // on the top-left corner
    device.plotPoint(GraphicsPoint::absolute(0, 0), 5);
    PixelSet expected = rowRun(150, 100, 199);
    test::add(expected, test::columnRun(150, 100, 199));
    // With the centre on the corner, just the ring offsets with no negative part remain: {2, 0},
    // {0, 2}, {1, 2} and {2, 1}.
    for (auto p : shifted(test::kRingRadius2, 100, 100))
        if (p.first >= 100 && p.second >= 100) expected.insert(p);
    expectOnly(expected, 5);
}

// call takes the device, so a case can issue several commands; message is the failure text it must
// end with.
struct FailureCase {
    const char* what;
    std::function<void(ScreenDevice&)> call;
    const char* message;
};

TEST_F(GraphicsTest, BadArgumentsFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The next float above the largest angle accepted, so the limit is tested to the last bit, and
    // negated for the lower end. A NaN needs cases of its own because every ordered comparison
    // with it is false.
    const float beyond = std::nextafter(6.2831855f, 7.0f);
    const FailureCase cases[] = {
        {"negative radius", [](auto& d) { d.drawArc(kCentre, -1.0f, 3); }, kIllegalFunctionCall},
        {"radius not a number", [&](auto& d) { d.drawArc(kCentre, nan, 3); }, kIllegalFunctionCall},
        {"start angle too large",
         [&](auto& d) {
             d.drawArc(kCentre, 5.0f, 3, ArcAngles{beyond, 1.0f});
         },
         kIllegalFunctionCall},
        {"end angle too small",
         [&](auto& d) {
             d.drawArc(kCentre, 5.0f, 3, ArcAngles{0.0f, -beyond});
         },
         kIllegalFunctionCall},
        {"angle not a number",
         [&](auto& d) {
             d.drawArc(kCentre, 5.0f, 3, ArcAngles{0.0f, nan});
         },
         kIllegalFunctionCall},
        {"colour too large", [](auto& d) { d.plotPoint(kCentre, 16); }, kIllegalFunctionCall},
        {"colour below -1", [](auto& d) { d.drawLine(kCentre, kCentre, -2); },
         kIllegalFunctionCall},
        {"macro colour too large", [](auto& d) { d.drawMacro("c16"); }, kIllegalFunctionCall},
        {"unknown macro letter", [](auto& d) { d.drawMacro("r2 g"); }, kIllegalFunctionCall},
        {"point beyond 16 bits", [](auto& d) { d.plotPoint(GraphicsPoint::absolute(40000, 0), 3); },
         kOverflow},
        {"pixel radius beyond 16 bits", [](auto& d) { d.drawArc(kCentre, 40000.0f, 3); },
         kOverflow},
        {"macro move beyond 16 bits",
         [](auto& d) {
             // Five digits must end a macro, so the step past the limit needs a second one. Row
             // 32767 is the largest 16-bit value and d adds 1.
             d.drawMacro("bm0,32767");
             d.drawMacro("d");
         },
         kOverflow},
        {"macro move beyond 16 bits, five digits", [](auto& d) { d.drawMacro("bm0,0 r40000"); },
         kOverflow},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one device and its state carries over, which is why those that depend on
        // the pen place it themselves.
        test::expectFailure([&] { c.call(device); }, c.message);
    }
}

TEST_F(GraphicsTest, LargestAnglesAreAccepted) {
    // Exactly the limit, with either sign, is still valid; one float further fails in
    // BadArgumentsFail.
    EXPECT_NO_THROW(device.drawArc(kCentre, 5.0f, 3, ArcAngles{6.2831855f, -6.2831855f}));
}

TEST_F(GraphicsTest, MacroDrawsUpToAMalformedCommand) {
    // Commands are drawn as they are read, with no check of the whole macro first. The r3 has lit
    // columns 10 to 13 by the time k throws, and they stay.
    penAt(10, 10);
    EXPECT_THROW(device.drawMacro("r3 k"), RuntimeFailure);
    EXPECT_EQ(litPixels(screen()), rowRun(10, 10, 13));
}

} // namespace
} // namespace vorb
