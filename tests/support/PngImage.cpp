// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "support/PngImage.h"

#include "platform/headless/LibpngError.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vorb::test {

namespace {

// libpng reports errors by a long jump back here; everything that lives past
// the jump is in `image`, owned by the caller.
bool decode(std::FILE* in, PngImage& image, LibpngError& error) {
    // The address of error is passed to libpng so that its error handler can leave the message
    // there for the caller.
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, keepLibpngError, ignoreLibpngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Also true when png itself could not be created; destroying a null png does nothing.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    // Returns 0 when first called and non-zero when libpng jumps back. It must follow the creation
    // of png, which holds the jump buffer, and precede the calls that can fail. png and info are
    // not changed after it, so they can still be freed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.colourType = png_get_color_type(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) != 0) {
        for (int i = 0; i < entries; ++i) {
            // The palette belongs to png and goes with it, so the colours are copied out. Without
            // a PLTE chunk the image's palette stays empty.
            image.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
        }
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    image.rows.resize(rowBytes * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        png_read_row(png, image.rows.data() + y * rowBytes, nullptr);
    }
    // Reads on to the end of the file, so one cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Scales 0..255 to 0..63, rounding to the nearest: 255 gives 63, 170 gives 42 and 128 gives 32.
// The product is worked out as int, so it does not overflow the byte.
std::uint8_t sixBitComponent(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 63 + 127) / 255);
}

} // namespace

PngImage readPng(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) throw std::runtime_error("cannot open " + file.string());
    PngImage image;
    LibpngError error;
    const bool decoded = decode(in, image, error);
    // Closed before the result is looked at, so a failed decode does not leak the file.
    std::fclose(in);
    if (!decoded) throw std::runtime_error(file.string() + ": " + error.message);
    return image;
}

Screen screenFromPng(const PngImage& image) {
    // The loops below run over the screen's own dimensions and colours, so the image must match
    // them exactly before its palette and rows are indexed.
    if (image.width != Screen::kWidth || image.height != Screen::kHeight ||
        image.colourType != PNG_COLOR_TYPE_PALETTE || image.bitDepth != 8 ||
        image.palette.size() != Screen::kColours) {
        throw std::runtime_error("not a screenshot: 640 x 480, 8-bit, 16 colours expected");
    }
    Screen screen;
    for (int i = 0; i < Screen::kColours; ++i) {
        const Rgb8& c = image.palette[static_cast<std::size_t>(i)];
        // The PNG has eight bits a component, the screen's palette six.
        screen.setPaletteEntry(
            i, {sixBitComponent(c.red), sixBitComponent(c.green), sixBitComponent(c.blue)});
    }
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x)
            screen.setPixel(x, y, image.index(x, y));
    }
    return screen;
}

} // namespace vorb::test
