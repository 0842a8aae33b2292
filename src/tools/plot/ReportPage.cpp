// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/ReportPage.h"

#include <algorithm>
#include <numeric>

namespace vorb::plot {

namespace {

// Has the same value as the PDF renderer's points per unit; if the two differed, a page would no
// longer come out at its paper size.
constexpr double kPointsPerUnit = 0.7;
constexpr double kMargin = 36, kColumnGap = 26;
constexpr double kTitleSize = 17, kLineSize = 10, kHeadingSize = 12.5, kSectionSize = 10.5;
constexpr double kTableSize = 9.5, kFooterSize = 8.5;
constexpr double kPlotWidth = 1200, kPlotHeight = 800;
constexpr double kPlotTitleRows = 58; // of the plot's height, above its legend
constexpr Colour kInk{0.1, 0.1, 0.1, 1};
constexpr Colour kQuiet{0.35, 0.35, 0.35, 1};
constexpr Colour kRule{0.75, 0.75, 0.75, 1};

double lineHeight(double size) {
    return 1.3 * size;
}

// `at` lies on the baseline. Callers that hold the top y of a line pass y + size.
void addText(std::vector<Primitive>& out, std::string text, Point at, double size, bool bold,
             Colour colour = kInk, Anchor anchor = Anchor::start) {
    out.push_back(Text{std::move(text), at, size, colour, anchor, bold, 0});
}

// Lines of text from the top `y` down; returns the y below them.
double addLines(std::vector<Primitive>& out, const std::vector<std::string>& lines, double left,
                double y, double most, double size, const TextWidth& width, Colour colour = kInk) {
    for (const std::string& line : lines) {
        // An empty line still yields one empty piece, so it takes up a line's height as a blank
        // row.
        for (std::string& piece : wrapText(line, most, size, false, width)) {
            addText(out, std::move(piece), {left, y + size}, size, false, colour);
            y += lineHeight(size);
        }
    }
    return y;
}

// Columns without an alignment of their own get the usual one: the first to the left, the others
// to the right.
Anchor alignOf(const TextTable& t, std::size_t column) {
    if (column < t.align.size()) return t.align[column];
    return column == 0 ? Anchor::start : Anchor::end;
}

// The table from the top `y`, its columns as wide as their widest cell,
// smaller type where the column is too narrow for that; returns the y below.
double addTable(std::vector<Primitive>& out, const TextTable& t, double left, double y, double most,
                const TextWidth& width) {
    const std::size_t columns = t.header.size();
    // The header sets the number of columns. Without one nothing is drawn, and `columns - 1` below
    // would wrap around.
    if (columns == 0) return y;
    auto widths = [&](double size) {
        std::vector<double> w(columns, 0);
        for (std::size_t c = 0; c < columns; ++c) {
            // Measured in bold, as the header is drawn. Rows may be shorter than the header, and
            // cells beyond its last column are ignored here and in addRow.
            w[c] = width(t.header[c], size, true);
            for (const auto& row : t.rows)
                if (c < row.size()) w[c] = std::max(w[c], width(row[c], size, false));
        }
        return w;
    };
    const double pad = 12;
    double size = kTableSize;
    std::vector<double> w = widths(size);
    double total =
        std::accumulate(w.begin(), w.end(), 0.0) + pad * static_cast<double>(columns - 1);
    if (total > most) {
        // One proportional step: a table 400 wide in a space of 300 goes from size 9.5 to 7.125.
        // The widths are then measured again, because the cell positions and the rule depend on
        // them.
        size *= most / total;
        w = widths(size);
        total = std::accumulate(w.begin(), w.end(), 0.0) + pad * static_cast<double>(columns - 1);
    }
    auto addRow = [&](const std::vector<std::string>& cells, bool bold) {
        double x = left;
        for (std::size_t c = 0; c < columns && c < cells.size(); ++c) {
            const Anchor a = alignOf(t, c);
            // The point the text is anchored to: in a column at x = 100 that is 40 wide, 100 for
            // start, 120 for middle and 140 for end.
            const double at = a == Anchor::start ? x : a == Anchor::end ? x + w[c] : x + w[c] / 2;
            addText(out, cells[c], {at, y + size}, size, bold, kInk, a);
            x += w[c] + pad;
        }
        // y is captured by reference, so each row moves the caller's position down and the final
        // value is what addTable returns.
        y += lineHeight(size);
    };
    addRow(t.header, true);
    out.push_back(
        Polyline{{{left, y - 1}, {left + total, y - 1}}, Stroke{kRule, 0.8}, std::nullopt});
    y += 2;
    for (const auto& row : t.rows)
        addRow(row, false);
    return y;
}

// One network's column from the top `y`; returns the y below it.
double addNetwork(std::vector<Primitive>& out, const ReportNetwork& n, double left, double y,
                  double columnWidth, const TextWidth& width) {
    addText(out, n.title, {left, y + kHeadingSize}, kHeadingSize, true, n.colour);
    y += lineHeight(kHeadingSize) + 4;
    Drawing d = drawSchematic(n.schematic, width);
    // A schematic wider than the column is shrunk to it; a narrower one keeps its size and is not
    // enlarged.
    const double scale = std::min(1.0, columnWidth / d.width);
    place(d.items, {left, y}, scale, out);
    y += d.height * scale + 8;
    for (const ReportSection& s : n.sections) {
        if (!s.heading.empty()) {
            addText(out, s.heading, {left, y + kSectionSize}, kSectionSize, true);
            y += lineHeight(kSectionSize) + 1;
        }
        // Each helper takes the top y and returns the y below what it drew, so the parts stack
        // without knowing one another's height.
        y = addTable(out, s.table, left, y, columnWidth, width);
        y = addLines(out, s.notes, left, y, columnWidth, kTableSize, width);
        y += 6;
    }
    return y;
}

} // namespace

PaperSize a4Paper() {
    return {595.2756 / kPointsPerUnit, 841.8898 / kPointsPerUnit};
}

PaperSize letterPaper() {
    return {612 / kPointsPerUnit, 792 / kPointsPerUnit};
}

// Fills each line with as many words as fit. A single word wider than `most` is not broken but
// gets a line to itself, so callers cannot count on every line fitting.
std::vector<std::string> wrapText(const std::string& text, double most, double size, bool bold,
                                  const TextWidth& width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // The `<=` lets an empty text pass through once; after the last word `start` is size + 1 and
    // the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && width(longer, size, bold) > most) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    // The result is never empty: an empty text gives one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// Works from the top down through title, lines and networks, then sets the footer from the bottom
// up; the plot comes last because it gets the height left between them.
Plot buildReportPage(const ReportPageInput& in, const TextWidth& width) {
    Plot page{in.width, in.height, {1, 1, 1, 1}, {}};
    auto& out = page.items;
    const double left = kMargin, contentWidth = in.width - 2 * kMargin;
    double y = kMargin;
    for (std::string& line : wrapText(in.title, contentWidth, kTitleSize, true, width)) {
        addText(out, std::move(line), {left, y + kTitleSize}, kTitleSize, true);
        y += lineHeight(kTitleSize);
    }
    y = addLines(out, in.lines, left, y + 4, contentWidth, kLineSize, width) + 10;

    // Two columns a row at most, so that every schematic keeps a size to read.
    const std::size_t perRow =
        std::min<std::size_t>(2, std::max<std::size_t>(1, in.networks.size()));
    // On A4 the content is about 778.4 wide: one network takes all of it, two or more get columns
    // of about 376.2. perRow is at least 1, so the division also holds without networks.
    const double columnWidth =
        (contentWidth - kColumnGap * static_cast<double>(perRow - 1)) / static_cast<double>(perRow);
    for (std::size_t first = 0; first < in.networks.size(); first += perRow) {
        // Both columns of a row start at the same y, and the next row starts below the taller one.
        double bottom = y;
        for (std::size_t k = first; k < std::min(first + perRow, in.networks.size()); ++k) {
            const double x = left + static_cast<double>(k - first) * (columnWidth + kColumnGap);
            bottom = std::max(bottom, addNetwork(out, in.networks[k], x, y, columnWidth, width));
        }
        y = bottom + 6;
    }

    double footerTop = in.height - kMargin;
    std::vector<std::string> footer;
    for (const std::string& line : in.footer)
        for (std::string& piece : wrapText(line, contentWidth, kFooterSize, false, width))
            footer.push_back(std::move(piece));
    // The footer is wrapped beforehand because its number of lines decides where it starts.
    // addLines wraps the pieces again, which leaves them as they are, so the count still holds.
    footerTop -= lineHeight(kFooterSize) * static_cast<double>(footer.size());
    addLines(out, footer, left, footerTop, contentWidth, kFooterSize, width, kQuiet);

    if (in.plot) {
        // With neither title nor subtitle the top 58 units of the plot are not counted in the
        // height it needs, and it is moved up by as much when placed.
        const double blank =
            in.plot->title.empty() && in.plot->subtitle.empty() ? kPlotTitleRows : 0;
        const double room = footerTop - 8 - y;
        // The tightest limit wins: with 371 units of room and no titles, 371 / 742 gives 0.5,
        // below the 0.65 that A4's width allows. The 1.0 keeps the plot from being enlarged.
        const double scale =
            std::min({contentWidth / kPlotWidth, room / (kPlotHeight - blank), 1.0});
        // When the content above already reaches the footer, the room is zero or negative and the
        // plot is left out.
        if (scale > 0) {
            PlotInput p = *in.plot;
            // The plot is laid out at its full 1200 by 800 and shrunk as a whole, so its text and
            // lines keep their proportions at any scale.
            p.width = kPlotWidth;
            p.height = kPlotHeight;
            const Plot drawn = buildPlot(p, width).plot;
            const double x = left + (contentWidth - kPlotWidth * scale) / 2;
            // Without its own titles the plot's first rows are empty.
            place(drawn.items, {x, y - blank * scale}, scale, out);
        }
    }
    return page;
}

} // namespace vorb::plot
