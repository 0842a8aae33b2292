// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The one-page report of a design: the title and the inputs at the top, each
// network's schematic and tables in columns, the response plot with its
// Smith chart below them, the program and the command at the foot.
#include "tools/plot/Drawing.h"
#include "tools/plot/Labels.h"
#include "tools/plot/ResponsePlot.h"
#include "tools/plot/Schematic.h"

#include <optional>
#include <string>
#include <vector>

namespace vorb::plot {

struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<Anchor> align; // of each column; the first start, the others end when missing
};

struct ReportSection {
    std::string heading;
    TextTable table; // may be empty
    std::vector<std::string> notes;
};

struct ReportNetwork {
    std::string title;
    Colour colour;
    SchematicInput schematic;
    std::vector<ReportSection> sections;
};

// A page of `width` by `height` plot units.
struct ReportPageInput {
    double width = 0, height = 0;
    std::string title;
    std::vector<std::string> lines; // under the title
    std::vector<ReportNetwork> networks;
    std::optional<PlotInput> plot;
    std::vector<std::string> footer;
};

// A4 and US letter in plot units (0.7 pt each, as a PDF is drawn).
struct PaperSize {
    double width, height;
};
PaperSize a4Paper();
PaperSize letterPaper();

// The page. The plot takes the room the columns leave, at most its own size.
Plot buildReportPage(const ReportPageInput& input, const TextWidth& width);

// The text broken at spaces into lines no wider than `most` (a word wider
// than that on its own line).
std::vector<std::string> wrapText(const std::string& text, double most, double size, bool bold,
                                  const TextWidth& width);

} // namespace vorb::plot
