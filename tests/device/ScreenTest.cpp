#include "device/Screen.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorb {
namespace {

// Every platform shows the palette through this one conversion, so the window
// and the screenshots agree on every colour.
TEST(PaletteColour, SixBitComponentsAreScaledAndRounded) {
    EXPECT_EQ(eightBitComponent(0), 0);
    EXPECT_EQ(eightBitComponent(21), 85);
    EXPECT_EQ(eightBitComponent(42), 170);
    EXPECT_EQ(eightBitComponent(50), 202);
    EXPECT_EQ(eightBitComponent(63), 255);
    for (int v = 0; v <= 63; ++v) {
        EXPECT_EQ(eightBitComponent(static_cast<std::uint8_t>(v)), std::lround(v * 255.0 / 63))
            << v;
    }
    EXPECT_EQ(eightBitColour(Rgb6{0, 50, 40}), (Rgb8{0, 202, 162}));
}

} // namespace
} // namespace vorb
