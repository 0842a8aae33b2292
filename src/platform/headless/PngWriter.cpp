// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/PngWriter.h"

#include "base/FileFailure.h"
#include "base/FileReplacement.h"
#include "base/PosixFileOperations.h"
#include "device/Screen.h"
#include "platform/headless/LibpngError.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vorb {

namespace {

// The encoded bytes, grown by libpng's write callback; plain C memory, which
// a long jump out of libpng cannot leak past its owner.
struct Encoded {
    unsigned char* bytes = nullptr;
    std::size_t size = 0, capacity = 0;
    Encoded() = default;
    Encoded(const Encoded&) = delete;
    Encoded& operator=(const Encoded&) = delete;
    ~Encoded() { std::free(bytes); }
};

void appendEncoded(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Encoded*>(png_get_io_ptr(png));
    if (out->size + length > out->capacity) {
        const std::size_t capacity = std::max(out->capacity * 2, out->size + length + 4096);
        auto* grown = static_cast<unsigned char*>(std::realloc(out->bytes, capacity));
        if (grown == nullptr) png_error(png, "out of memory");
        out->bytes = grown;
        out->capacity = capacity;
    }
    std::memcpy(out->bytes + out->size, data, length);
    out->size += length;
}

void flushNothing(png_structp) {}

// libpng reports errors by a long jump back here, so this function keeps to
// plain C objects; the message is left in `error`.
bool encode(const Screen& screen, Encoded& out, LibpngError& error) {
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
    png_set_write_fn(png, &out, appendEncoded, flushNothing);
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
    Encoded encoded;
    LibpngError error;
    if (!encode(screen, encoded, error)) fail(file, error.message);
    // Replaced whole, as every output is (base/FileReplacement.h); a device
    // such as /dev/stdout is written as it is.
    try {
        StagedReplacement replacement(posixFileOperations(), SpecialFiles::writtenAsTheyAre);
        replacement.stage(
            file, std::string_view(reinterpret_cast<const char*>(encoded.bytes), encoded.size));
        replacement.commit();
    } catch (const FileFailure& failure) {
        // What went wrong, after the file's name the message starts with.
        const std::string what = failure.what();
        fail(file, what.substr(std::min(what.size(), failure.file().string().size() + 2)));
    }
}

} // namespace vorb
