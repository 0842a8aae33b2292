// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Number pictures: literal text with numeric fields of "#" and an optional
// point, through which 32-bit floats are printed right-aligned and rounded
// half away from zero from their exact decimal value.
#include <span>
#include <string>
#include <string_view>

namespace vorb {

class Console;

// A numeric field: P positions before the point, D decimals after it.
struct PictureField {
    int P = 0;
    int D = 0;
    bool point = false;

    int width() const { return point ? P + 1 + D : P; }
};

// One value through one field, as it appears on the screen: the field's
// width when the number fits, "%" and the number in full when it is 1 to 4
// positions too wide, "%" and an exponential form beyond that. A value that
// is not finite, or a field wider than 24 positions, is an illegal function
// call.
std::string formatField(float value, PictureField field);
inline std::string formatField(float value, int P, int D, bool point) {
    return formatField(value, PictureField{P, D, point});
}

// The text that printFormatted puts out, without its line feed. Throws
// RuntimeFailure("Illegal function call") for a picture with no field or a
// field wider than 24 positions.
std::string formatPicture(std::string_view picture, std::span<const float> values);

// Prints the values through the picture one character at a time at the
// cursor (no look-ahead, so a long result wraps where it stands), then a
// line feed. More values than fields start the picture again; fewer stop at
// the first field without a value.
void printFormatted(Console& console, std::string_view picture, std::span<const float> values);

} // namespace vorb
