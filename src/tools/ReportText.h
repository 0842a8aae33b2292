// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What every one-page report shares: values as the page writes them, the
// ratings to buy, the command that made it, the paper and the drawing.
#include "rf/Parts.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/ReportPage.h"

#include <string>
#include <vector>

namespace vorb::tools {

// A value to four figures with its SI prefix: "123.4 pF", "1.2 µH".
std::string siValue(double value, const char* unit);
std::string siValue(const rf::Part& part);

// The rating to buy a part at for the most it sees: "630 V" for a
// capacitor, "5 A rms" for a coil.
std::string ratingText(rf::PartKind kind, double Vpeak, double Irms);

// The words as a shell would need them typed.
std::string commandText(const std::vector<std::string>& words);

// "vorb-design 1.2.0, made by: vorb-design --fo 7.1 ... --report r.pdf"
std::string reportFooter(const std::vector<std::string>& commandLine);

// Refuses (UsageError) a --report name of no image format, a --paper of
// neither a4 nor letter, and --paper without --report; `file` empty when no
// report is asked for.
void checkReportOptions(const std::string& file, bool paperGiven, const std::string& paper);

// "a4" (also for an empty name) or "letter".
plot::PaperSize paperNamed(const std::string& name);

// The page's file: a PDF or SVG as drawn, a PNG at two pixels a unit.
std::string renderReport(const plot::ReportPageInput& page, plot::ImageFormat format);

} // namespace vorb::tools
