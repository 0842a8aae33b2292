// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Draws a plot with cairo into a PNG, an SVG or a PDF, text in DejaVu Sans.
#include "tools/plot/Labels.h"
#include "tools/plot/Primitives.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vorb::plot {

enum class ImageFormat { png, svg, pdf };

// The format a file name's ending asks for (any case), nullopt for others.
std::optional<ImageFormat> formatOfName(const std::filesystem::path& file);

// Text widths as cairo will draw them, for laying out a plot.
TextWidth cairoTextWidth();

// The whole file's bytes. A PNG has `pixelsPerUnit` pixels per plot unit
// (one unless asked); a PDF page is 0.7 pt per unit (1200 units across an A4
// page's long side). Throws std::runtime_error when cairo fails.
std::string renderPlot(const Plot& plot, ImageFormat format, double pixelsPerUnit = 1);

// Frees the font caches cairo and fontconfig keep for the whole process, so
// a leak checker sees none at the exit. Only once no cairo object (nor a
// TextWidth) is left; drawing afterwards starts them afresh.
void releaseFontCaches();

} // namespace vorb::plot
