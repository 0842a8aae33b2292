// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// libpng reports an error by a long jump back to the caller's setjmp; these
// handlers keep its message for the caller to report.
#include <png.h>

namespace vorb {

struct LibpngError {
    char message[256] = "";
};

// For png_create_*_struct, with a LibpngError as the error pointer.
void keepLibpngError(png_structp png, png_const_charp message);
void ignoreLibpngWarning(png_structp png, png_const_charp message);

} // namespace vorb
