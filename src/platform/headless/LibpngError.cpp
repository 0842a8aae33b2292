// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/LibpngError.h"

#include <cstdio>

namespace vorb {

// Copies libpng's message, cut to 255 characters, into the caller's LibpngError before jumping,
// because control never returns here afterwards; warnings are dropped.
void keepLibpngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<LibpngError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreLibpngWarning(png_structp, png_const_charp) {}

} // namespace vorb
