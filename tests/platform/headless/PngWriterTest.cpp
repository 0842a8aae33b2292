// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/PngWriter.h"

#include "device/Screen.h"
#include "support/Comparison.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

using test::Rgb8;

// Writes screens as PNG files and reads them back to compare size, palette and pixels, then checks
// that paths that can't be written raise PngWriteError and leave nothing new behind. The patterned
// screen built here uses all 16 colours and two changed palette entries, so a swapped pixel or a
// fixed palette would be noticed. Blank screens serve where the content matters less.
Screen patternedScreen() {
    Screen screen;
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            // Without x / 16 a row would repeat every 16 pixels, as 16 * 7 is a multiple of 16.
            // With it, pixel 0 of the top row is 0 and pixel 16 is 113 % 16, which is 1.
            screen.setPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3 + x / 16) % 16));
        }
    }
    screen.setPaletteEntry(0, {0, 0, 50});
    screen.setPaletteEntry(14, {63, 63, 21});
    return screen;
}

TEST(PngWriter, WritesTheScreenAsAnEightBitIndexedImage) {
    test::TempDir dir;
    const Screen screen = patternedScreen();
    writePng(screen, dir / "shot.png");
    const test::PngImage image = test::readPng(dir / "shot.png");

    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(image.colourType, 3);
    EXPECT_EQ(image.bitDepth, 8);
    // The lines below index the palette, so a wrong size has to end the test here.
    ASSERT_EQ(image.palette.size(), 16u);
    // Palette components run from 0 to 63 and are scaled to 0 to 255: 50 * 255 / 63 is about 202,
    // and 21 gives exactly 85.
    EXPECT_EQ(image.palette[0], (Rgb8{0, 0, 202}));
    EXPECT_EQ(image.palette[1], (Rgb8{0, 0, 170}));
    EXPECT_EQ(image.palette[6], (Rgb8{170, 85, 0}));
    EXPECT_EQ(image.palette[14], (Rgb8{255, 255, 85}));
    EXPECT_EQ(image.palette[15], (Rgb8{255, 255, 255}));
    // Counted and checked once, so a broken image gives one failure instead of up to 307200.
    int mismatches = 0;
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x)
            mismatches += image.index(x, y) != screen.pixel(x, y);
    }
    EXPECT_EQ(mismatches, 0);

    const Screen back = test::screenFromPng(image);
    EXPECT_TRUE(test::sameScreen(back, screen));
}

TEST(PngWriter, ReplacesAnExistingFile) {
    test::TempDir dir;
    // Far longer than the 307200 pixels at a byte each, so the new file has to be shorter than the
    // one it replaces.
    dir.write("shot.png", std::string(1000000, 'x'));
    writePng(Screen(), dir / "shot.png");
    const test::PngImage image = test::readPng(dir / "shot.png");
    EXPECT_EQ(image.index(639, 479), 0);
    EXPECT_EQ(image.palette[7], (Rgb8{170, 170, 170}));
}

TEST(PngWriter, UnwritablePathIsAClearErrorAndLeavesNoFile) {
    test::TempDir dir;
    // One path lies in a directory that doesn't exist, the other is itself a directory.
    for (const auto& path : {dir / "missing" / "shot.png", dir.path()}) {
        try {
            writePng(Screen(), path);
            ADD_FAILURE() << "wrote " << path;
        } catch (const PngWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
    }
    // The writer must not create the missing parent directory.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));

    // The screenshot is replaced as every output is: a link that leads
    // nowhere is refused, not followed to make a file.
    std::filesystem::create_symlink("nowhere.png", dir / "shot.png");
    try {
        writePng(Screen(), dir / "shot.png");
        ADD_FAILURE() << "wrote through a dangling link";
    } catch (const PngWriteError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write the screenshot " + (dir / "shot.png").string() +
                      ": cannot follow link (No such file or directory)");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.png"));
}

TEST(PngWriter, FullDeviceIsAnErrorAndTheDeviceStays) {
    // A large image fails inside the encoder, a small one when it is flushed.
    for (const Screen& screen : {patternedScreen(), Screen()}) {
        // On Linux, every write to this device fails with "no space left".
        EXPECT_THROW(writePng(screen, "/dev/full"), PngWriteError);
    }
    // Cleaning up after a failed write must not delete the device or put a regular file in its
    // place.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

} // namespace
} // namespace vorb
