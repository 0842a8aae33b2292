// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/WindowIcon.h"

#include <cstddef>
#include <memory>
#include <png.h>

namespace vorb {

// Decodes the PNG bytes linked into the program to RGBA with libpng, then lends them to SDL as a
// surface for the window; a failed decode yields empty pixels and no icon is set.
extern const std::uint8_t kWindowIconData[];
extern const std::size_t kWindowIconSize;

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

} // namespace

IconPixels windowIconPixels() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, kWindowIconData, kWindowIconSize)) return {};
    // Must come before PNG_IMAGE_SIZE, which depends on it: at four bytes a pixel, 64 x 64 needs
    // 16384 bytes.
    image.format = PNG_FORMAT_RGBA;
    IconPixels icon;
    icon.width = static_cast<int>(image.width);
    icon.height = static_cast<int>(image.height);
    icon.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, icon.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return icon;
}

void setWindowIcon(SDL_Window* window) {
    IconPixels icon = windowIconPixels();
    if (icon.rgba.empty()) return;
    // The surface borrows icon.rgba without copying, so icon is declared first and outlives it.
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface) SDL_SetWindowIcon(window, surface.get());
}

} // namespace vorb
