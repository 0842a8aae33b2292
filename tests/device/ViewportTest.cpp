// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Viewport.h"

#include "base/RuntimeFailure.h"
#include "device/GraphicsTestSupport.h"
#include "support/ExpectFailure.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace vorb {
namespace {

// Checks how the device's viewport turns world coordinates into pixels and back, what setting a
// viewport paints, and which corners are refused. The fixture supplies the device, and the tests
// change it through setViewport and setWorldWindow, then read the result from the viewport's
// getters and conversions or from the screen's pixels. Tests that set nothing first rely on the
// starting state: a viewport of 0,0 to 639,479 with world y growing upwards.
class ViewportTest : public ::testing::Test, protected test::ProgramDevice {
protected:
    Viewport& viewport() { return device.viewport(); }
    // Expects normalised corners, so x1 and y1 must be the smaller values even where the test
    // passed the larger ones to setViewport first.
    void expectCorners(int x1, int y1, int x2, int y2) {
        EXPECT_EQ(viewport().left(), x1);
        EXPECT_EQ(viewport().top(), y1);
        EXPECT_EQ(viewport().right(), x2);
        EXPECT_EQ(viewport().bottom(), y2);
    }
};

TEST_F(ViewportTest, ProgramWindowPutsWorldYUpOverTheScreen) {
    struct Case {
        float wx, wy;
        PixelPoint pixel;
    };
    // World y is flipped as 479 - wy, so 320 gives 159. Halves go to the even pixel after the
    // flip: 0.5 becomes 478.5 and 1.5 becomes 477.5, and both end at 478. The point -5,500 gives
    // -5,-21, which shows that points off the screen are converted without clipping.
    for (const Case& c :
         {Case{160, 320, {160, 159}}, Case{192, 352, {192, 127}}, Case{0, 0, {0, 479}},
          Case{639, 0, {639, 479}}, Case{639, 479, {639, 0}}, Case{-5, 500, {-5, -21}},
          Case{10.5f, 0.5f, {10, 478}}, Case{11.5f, 1.5f, {12, 478}}}) {
        EXPECT_EQ(viewport().worldToPixel(c.wx, c.wy), c.pixel) << c.wx << "," << c.wy;
    }
    EXPECT_EQ(viewport().scaleX(), 1.0);
    // The scale stays positive although y is flipped.
    EXPECT_EQ(viewport().scaleY(), 1.0);
}

TEST_F(ViewportTest, WindowIsMappedOntoASmallerViewportWithHalvesToEven) {
    device.setViewport(100, 50, 110, 60, -1, -1);
    device.setWorldWindow(20, 0, 0, 20); // corners in either order
    // Two world units to a pixel: world 1 is pixel 0.5 in, rounded to 0;
    // world 3 is 1.5 in, rounded to 2.
    EXPECT_EQ(viewport().worldToPixel(1, 19), (PixelPoint{100, 50}));
    EXPECT_EQ(viewport().worldToPixel(3, 17), (PixelPoint{102, 52}));
    EXPECT_EQ(viewport().worldToPixel(20, 0), (PixelPoint{110, 60}));
    // The way back divides by the scale: pixel 105 is 5 from the left edge, and 5 / 0.5 is world
    // 10.
    const WorldPoint w = viewport().pixelToWorld({105, 55});
    EXPECT_EQ(w.x, 10.0f);
    EXPECT_EQ(w.y, 10.0f);
}

TEST_F(ViewportTest, WindowFollowsANewViewport) {
    device.setViewport(0, 0, 319, 239, -1, -1);
    // The world window is still 0 to 639 by 0 to 479, now squeezed into 320 by 240 pixels, so its
    // lower right corner lands on the new viewport's last pixel.
    EXPECT_EQ(viewport().worldToPixel(639, 0), (PixelPoint{319, 239}));
}

TEST_F(ViewportTest, ProgramViewportPaintsTheScreenAndHidesItsBorder) {
    device.setScreenMode();
    device.setViewport(0, 0, 639, 479, 7, 15);
    // The border would run at -1, 640 and 480, all off the screen, so every pixel must keep fill
    // colour 7.
    EXPECT_EQ(test::pixelsOfColour(device.screen(), 7, 0, 0, 639, 479).size(), 640u * 480u);
    expectCorners(0, 0, 639, 479);
}

TEST_F(ViewportTest, CornersInEitherOrderMakeTheSameViewport) {
    device.setViewport(639, 479, 0, 0, -1, -1);
    expectCorners(0, 0, 639, 479);
    device.setViewport(200, 50, 100, 150, -1, -1);
    expectCorners(100, 50, 200, 150);
    device.setViewport(100, 150, 200, 50, -1, -1);
    expectCorners(100, 50, 200, 150);
}

TEST_F(ViewportTest, FillCoversTheViewportAndTheBorderRunsOneOutside) {
    device.setViewport(200, 150, 100, 50, 4, 12);
    // Comparing the whole screen with the viewport's own area proves that no fill lies outside it.
    EXPECT_EQ(test::pixelsOfColour(device.screen(), 4, 0, 0, 639, 479),
              test::pixelsOfColour(device.screen(), 4, 100, 50, 200, 150));
    // Corners are inclusive: 100 to 200 is 101 pixels.
    EXPECT_EQ(test::pixelsOfColour(device.screen(), 4, 100, 50, 200, 150).size(), 101u * 101u);
    test::PixelSet border = test::rowRun(49, 99, 201);
    test::add(border, test::rowRun(151, 99, 201));
    test::add(border, test::columnRun(99, 49, 151));
    test::add(border, test::columnRun(201, 49, 151));
    EXPECT_EQ(test::pixelsOfColour(device.screen(), 12, 0, 0, 639, 479), border);
}

TEST_F(ViewportTest, BorderIsClippedToTheScreenAndMinusOneMeansNone) {
    device.setViewport(0, 0, 100, 100, -1, 12);
    // The left and top sides would lie at -1 and are cut off, leaving the row and the column at
    // 101. Comparing with every lit pixel also shows that fill -1 painted nothing.
    test::PixelSet border = test::rowRun(101, 0, 101);
    test::add(border, test::columnRun(101, 0, 101));
    EXPECT_EQ(test::litPixels(device.screen()), border);
}

TEST_F(ViewportTest, BadCornersFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // A std::function is needed because the cases that use nan capture it, which a plain
        // function pointer could not hold.
        std::function<void(ScreenDevice&)> call;
        const char* message;
    };
    const Case cases[] = {
        {"equal x", [](auto& d) { d.setViewport(5, 0, 5, 100, -1, -1); }, kIllegalFunctionCall},
        {"equal y", [](auto& d) { d.setViewport(0, 9, 100, 9, -1, -1); }, kIllegalFunctionCall},
        {"right of the screen", [](auto& d) { d.setViewport(0, 0, 640, 479, -1, -1); },
         kIllegalFunctionCall},
        {"above the screen", [](auto& d) { d.setViewport(0, -1, 639, 479, -1, -1); },
         kIllegalFunctionCall},
        {"fill colour", [](auto& d) { d.setViewport(0, 0, 9, 9, 16, -1); }, kIllegalFunctionCall},
        {"corner beyond 16 bits", [](auto& d) { d.setViewport(0, 0, 40000, 9, -1, -1); },
         kOverflow},
        {"window equal x", [](auto& d) { d.setWorldWindow(3, 0, 3, 10); }, kIllegalFunctionCall},
        {"window equal y", [](auto& d) { d.setWorldWindow(0, 2, 10, 2); }, kIllegalFunctionCall},
        {"window corner not a number", [&](auto& d) { d.setWorldWindow(0, 0, nan, 10); },
         kIllegalFunctionCall},
        {"pixel beyond 16 bits", [](auto& d) { d.viewport().worldToPixel(0, -40000); }, kOverflow},
        {"world point not a number", [&](auto& d) { d.viewport().worldToPixel(nan, 0); },
         kOverflow},
    };
    // All cases share one device, so a setting changed by a refused call would show in the checks
    // after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::expectFailure([&] { c.call(device); }, c.message);
    }
    // A rejected call leaves the settings as they were.
    expectCorners(0, 0, 639, 479);
    EXPECT_EQ(viewport().worldToPixel(160, 320), (PixelPoint{160, 159}));
}

} // namespace
} // namespace vorb
