// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/PngWriter.h"

#include "device/Screen.h"
#include "platform/headless/LibpngError.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace vorb {

namespace {

// libpng reports errors by a long jump back here, so this function keeps to
// plain C objects; the message is left in `error`.
bool encode(const Screen& screen, std::FILE* out, LibpngError& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keepLibpngError,
                                              ignoreLibpngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, Screen::kWidth, Screen::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[Screen::kColours];
    for (int i = 0; i < Screen::kColours; ++i) {
        const Rgb8 colour = eightBitColour(screen.paletteEntry(i));
        palette[i] = {colour.red, colour.green, colour.blue};
    }
    png_set_PLTE(png, info, palette, Screen::kColours);
    png_write_info(png, info);
    for (int y = 0; y < Screen::kHeight; ++y) {
        png_write_row(png, screen.pixels() + static_cast<std::size_t>(y) * Screen::kWidth);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& cause) {
    throw PngWriteError("cannot write the screenshot " + file.string() + ": " + cause);
}

} // namespace

void writePng(const Screen& screen, const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) fail(file, std::strerror(errno));
    LibpngError error;
    bool written = encode(screen, out, error);
    std::string cause = error.message;
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        if (written) cause = std::strerror(errno);
        written = false;
    }
    if (std::fclose(out) != 0 && written) {
        cause = std::strerror(errno);
        written = false;
    }
    if (written) return;
    // Only a file of our own: the path may be a device such as /dev/stdout.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    fail(file, cause);
}

} // namespace vorb
