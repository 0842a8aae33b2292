// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The icon compiled into the window program, decoded as the window gets it.
#include "platform/sdl/WindowIcon.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

Rgba pixelAt(const IconPixels& icon, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * icon.width + x) * 4;
    return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

TEST(WindowIcon, IsTheDesktopIconWithItsColoursInPlace) {
    const IconPixels icon = windowIconPixels();
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    ASSERT_EQ(icon.rgba.size(), 64u * 64u * 4u);
    // The rounded corner is see-through; inside, the screen's dark blue, the
    // teal ground wire at row 46 and a yellow capacitor plate at row 29.
    EXPECT_EQ(pixelAt(icon, 0, 0).a, 0);
    EXPECT_EQ(pixelAt(icon, 32, 32), (Rgba{0x00, 0x00, 0xa8, 0xff}));
    EXPECT_EQ(pixelAt(icon, 32, 46), (Rgba{0x00, 0xa8, 0xa8, 0xff}));
    EXPECT_EQ(pixelAt(icon, 12, 29), (Rgba{0xfc, 0xfc, 0x54, 0xff}));
}

} // namespace
} // namespace vorb
