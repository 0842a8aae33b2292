// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/ReportText.h"

#include "base/Version.h"
#include "rf/Ratings.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

#include <array>
#include <cmath>

namespace vorb::tools {

namespace {

// A PNG page sharp enough to read on a screen: 1700 pixels across A4.
constexpr double kPngPixelsPerUnit = 2;

// Leaves a word as it is only if all its characters are in the list; the rest go in single quotes,
// where a shell takes everything literally. An empty word becomes '' so that it still counts as an
// argument.
std::string shellWord(const std::string& word) {
    const bool plain = !word.empty() &&
                       word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_.,:/=+@%") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string siValue(double value, const char* unit) {
    static constexpr std::array<std::pair<double, const char*>, 5> kPrefixes{
        {{1e-15, "f"}, {1e-12, "p"}, {1e-9, "n"}, {1e-6, "\u00b5"}, {1e-3, "m"}}};
    double scale = 1;
    const char* prefix = "";
    // The steps rise, so the last one that the value reaches wins: 1.234e-10 passes f and p but
    // not n, and reads 123.4 p. The size alone is compared, so negative values scale alike. Zero
    // reaches no step and stays without a prefix.
    for (const auto& [s, p] : kPrefixes) {
        if (std::abs(value) >= s * 0.9995) scale = s, prefix = p;
    }
    return format("%.4g %s%s", value / scale, prefix, unit);
}

std::string siValue(const rf::Part& part) {
    return siValue(part.value, part.kind == rf::PartKind::capacitor ? "F" : "H");
}

// The part's kind decides which of the two figures counts.
std::string ratingText(rf::PartKind kind, double Vpeak, double Irms) {
    return kind == rf::PartKind::capacitor ? format("%g V", rf::capacitorVoltageRating(Vpeak))
                                           : format("%g A rms", rf::inductorCurrentRating(Irms));
}

std::string commandText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text += ' ';
        text += shellWord(w);
    }
    return text;
}

std::string reportFooter(const std::vector<std::string>& commandLine) {
    return std::string("vorb-design ") + kVersion + ", made by: " + commandText(commandLine);
}

// A wrong paper name is reported before a missing --report, so with both faults the user hears
// about the name first.
void checkReportOptions(const std::string& file, bool paperGiven, const std::string& paper) {
    if (paperGiven && paper != "a4" && paper != "letter")
        throw UsageError("--paper", "'" + paper + "' is neither a4 nor letter");
    if (paperGiven && file.empty()) throw UsageError("--paper", "needs --report");
    if (!file.empty() && !plot::formatOfName(file))
        throw UsageError("--report", "'" + file + "' ends in neither .pdf, .svg nor .png");
}

// Any name but "letter" gives A4, so checkReportOptions() has to refuse unknown names beforehand.
plot::PaperSize paperNamed(const std::string& name) {
    return name == "letter" ? plot::letterPaper() : plot::a4Paper();
}

std::string renderReport(const plot::ReportPageInput& page, plot::ImageFormat format) {
    const plot::Plot drawn = plot::buildReportPage(page, plot::cairoTextWidth());
    std::string bytes = plot::renderPlot(drawn, format, kPngPixelsPerUnit);
    // The bytes are complete by now, so the fonts are no longer needed.
    plot::releaseFontCaches();
    return bytes;
}

} // namespace vorb::tools
