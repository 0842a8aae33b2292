// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design --report as a user runs it: one page, read back with
// poppler's pdfinfo and pdftotext and as XML, holding every value the
// document gives, and what it refuses.
#include "rf/Ratings.h"
#include "support/Oracles.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/plot/PlotReadBack.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace vorb::test {
namespace {

using nlohmann::json;

// Each test runs the vorb-design command with --report in a fresh temporary directory and compares
// the page with the JSON document that designJson gives for the same design arguments. The
// document's numbers are turned into the wording the page should use by valueText, fixed2 and
// expectedWords, or by formats written out in the test. The page's own text comes back through
// pdftotext or parseSvgTexts, has its white space squeezed, and is searched for those words. The
// helpers therefore fix the page's rounding, prefixes and minus sign as well as its values. The
// last test covers the refused arguments.
const std::vector<std::string> k20m{"--fo",    "14.2", "--fx",     "7",   "--r1",    "50",
                                    "--r2",    "12.5", "--q",      "3",   "--qu-l",  "100",
                                    "--qu-c",  "400",  "--series", "E12", "--tol-l", "5",
                                    "--tol-c", "2",    "--trials", "500", "--power", "100"};

// The list is taken by value, so the shared k20m stays as it is. The extra arguments go at the
// end, which is why the command quoted on the page is expected to finish with "--report r.pdf -q".
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs of white space as one space, so that words the PDF sets apart in a
// table or a title read as a sentence does.
std::string squeezed(const std::string& text) {
    // Line breaks count as white space here, so a phrase wrapped over two lines is found too. The
    // words searched for must then hold single spaces themselves.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// Runs the tool in the directory holding the report, so a bare file name is enough, and returns
// what it printed.
std::string program(const char* name, const std::vector<std::string>& args,
                    const std::filesystem::path& dir) {
    ProcessResult r = runProcess(std::string("/usr/bin/") + name, args, dir, {});
    // EXPECT is used because googletest's ASSERT macros need a function returning void. After a
    // failure the output is still returned, and the caller's searches run on whatever it holds.
    EXPECT_EQ(r.exitStatus, 0) << name << ": " << r.errors;
    return r.output;
}

// A value as the report writes it, worked out here from the document's
// number: four figures and its SI prefix.
std::string valueText(double value, const std::string& unit) {
    // Ordered from large to small, since the loop takes the first prefix the value reaches:
    // 4.7e-10 F falls short of m, u and n and becomes "470 pF".
    const std::pair<double, const char*> prefixes[] = {
        {1e-3, "m"}, {1e-6, "\u00b5"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
    for (const auto& [scale, prefix] : prefixes) {
        // The factor 0.9995 moves a value just under a prefix up to it. 0.99996e-6 F prints as "1"
        // with the micro sign, where the nano prefix would round it to "1000 nF".
        if (value >= scale * 0.9995) {
            std::array<char, 32> t{};
            std::snprintf(t.data(), t.size(), "%.4g %s%s", value / scale, prefix, unit.c_str());
            return t.data();
        }
    }
    // Zero, a negative value or one below the femto range reaches no prefix.
    return "?";
}

std::string fixed2(double dB) {
    std::array<char, 32> t{};
    std::snprintf(t.data(), t.size(), "%.2f", dB);
    std::string s = t.data();
    // A small loss such as -0.004 rounds to "-0.00", which has to lose its sign before the minus
    // is replaced below.
    if (s == "-0.00") s = "0.00";
    return s[0] == '-' ? "\u2212" + s.substr(1) : s;
}

// Every figure of the networks in the document that the page must show.
std::vector<std::string> expectedWords(const json& doc, const std::vector<std::string>& networks) {
    std::vector<std::string> words{
        "fo/3", "fo/2", "2fo",   "3fo",
        "fx",   "SWR",  "yield", "vorb-design " + doc["program"]["version"].get<std::string>()};
    // Only the networks named by the caller are read, so a document holding both can be checked
    // against a page that shows one.
    for (const std::string& net : networks) {
        // Indexing a const json needs the key to be there. The documents passed in are made from
        // k20m, which gives the power, tolerances and trials that the stress and yield figures
        // below rest on.
        const json& n = doc[net];
        for (const auto& [name, part] : n["parts"].items()) {
            words.push_back(name);
            words.push_back(valueText(part["ideal"], part["unit"]));
            words.push_back(valueText(part["built"], part["unit"]));
            const json& stress = n["stress"]["parts"][name];
            // The unit F marks a capacitor, rated by its peak voltage; any other part is taken as
            // a coil and rated by its rms current. The rating functions turn the stress into the
            // figure to look for.
            words.push_back(
                part["unit"] == "F"
                    ? std::to_string(
                          static_cast<int>(rf::capacitorVoltageRating(stress["V_peak"]))) +
                          " V"
                    : std::to_string(static_cast<int>(rf::inductorCurrentRating(stress["I_rms"]))) +
                          " A rms");
        }
        // Each row's gain is expected with two decimals, in the form fixed2 gives.
        for (const auto& row : n["rows"])
            words.push_back(fixed2(row["G_dB"]));
        // The document holds the yield as a fraction and the page as a percentage: 0.873 becomes
        // "yield 87.3 %".
        std::array<char, 32> yield{};
        std::snprintf(yield.data(), yield.size(), "yield %.1f %%",
                      100 * n["tolerance"]["monte_carlo"]["yield"].get<double>());
        words.push_back(yield.data());
    }
    return words;
}

TEST(ReportCommand, OnePdfPageWhoseTextHoldsEveryValue) {
    VORB_NEED_ORACLE(onPath("pdftotext") && onPath("pdfinfo"), "poppler-utils");
    TempDir dir;
    // The document is made without --report, from the same design arguments, so it serves as the
    // reference for the page.
    const json doc = designJson(k20m, dir.path());
    ProcessResult r = runDesignHere(with(k20m, {"--report", "r.pdf", "-q"}), dir.path());
    // Stops here on failure, as the checks below would otherwise run on a page that may not exist.
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    const std::string info = program("pdfinfo", {"r.pdf"}, dir.path());
    // The line break belongs to the search: without it "10" or "12" pages would match as well.
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // A4 is 210 by 297 mm, and 210 / 25.4 * 72 = 595.276 points.
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    // The "-" sends the extracted text to standard output, which program() returns.
    const std::string text = squeezed(program("pdftotext", {"r.pdf", "-"}, dir.path()));
    // A word may stand anywhere on the page. This shows that each figure is there, not that it
    // stands beside its part.
    for (const std::string& word : expectedWords(doc, {"lowpass", "highpass"}))
        EXPECT_NE(text.find(word), std::string::npos) << word;
    // The inputs with where they came from, and the command that made it.
    EXPECT_NE(text.find("fo 14.2 MHz (--fo)"), std::string::npos);
    // The arguments are expected in the order they were given. Squeezing the text lets the command
    // be found even where the page wraps it.
    EXPECT_NE(text.find("--series E12 --tol-l 5 --tol-c 2 --trials 500 --power 100 --report "
                        "r.pdf -q"),
              std::string::npos);
}

TEST(ReportCommand, LetterPaperAndAPageOfOneNetwork) {
    VORB_NEED_ORACLE(onPath("pdftotext") && onPath("pdfinfo"), "poppler-utils");
    TempDir dir;
    // Made without --network, so the document is the reference for the highpass while the run
    // below draws that network alone.
    const json doc = designJson(k20m, dir.path());
    ProcessResult r = runDesignHere(
        with(k20m, {"--network", "highpass", "--paper", "letter", "--report", "r.pdf", "-q"}),
        dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    // Letter is 8.5 by 11 inches, at 72 points an inch.
    EXPECT_NE(program("pdfinfo", {"r.pdf"}, dir.path()).find("612 x 792 pts (letter)"),
              std::string::npos);
    const std::string text = squeezed(program("pdftotext", {"r.pdf", "-"}, dir.path()));
    for (const std::string& word : expectedWords(doc, {"highpass"}))
        EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_NE(text.find("Highpass T"), std::string::npos);
    // The absence of the lowpass is checked in both spellings, since the search minds upper and
    // lower case.
    EXPECT_EQ(text.find("Lowpass pi"), std::string::npos);
    EXPECT_EQ(text.find("lowpass pi"), std::string::npos); // nor in the plot's legend
}

TEST(ReportCommand, TheSvgPageIsXmlWithTheSameTextAndThePngAPicture) {
    VORB_NEED_ORACLE(kSvgReader, "libxml2");
    TempDir dir;
    const json doc = designJson(k20m, dir.path());
    // The ending of the file name picks the format, and both files are written into the same
    // directory.
    ASSERT_EQ(runDesignHere(with(k20m, {"--report", "r.svg", "-q"}), dir.path()).exitStatus, 0);
    ASSERT_EQ(runDesignHere(with(k20m, {"--report", "r.png", "-q"}), dir.path()).exitStatus, 0);
    std::string all;
    // A space after each element keeps neighbouring words apart, and lets a phrase split over
    // consecutive elements be found.
    for (const SvgText& t : parseSvgTexts(*dir.read("r.svg")))
        all += t.text + " ";
    all = squeezed(all);
    for (const std::string& word : expectedWords(doc, {"lowpass", "highpass"}))
        EXPECT_NE(all.find(word), std::string::npos) << word;
    // The decoder throws when the bytes are no PNG, which fails the test before the sizes are
    // looked at.
    const RgbImage png = readPngFile(dir / "r.png");
    // The width is 595.276 / 0.7 * 2 = 1700.8 and the height 841.89 / 0.7 * 2 = 2405.4 pixels,
    // each taken to the nearest whole one.
    EXPECT_EQ(png.width, 1701); // A4 at two pixels a unit of 0.7 pt
    EXPECT_EQ(png.height, 2405);
}

TEST(ReportCommand, WithAnSwrTheRatingsStandTheWorstPhase) {
    VORB_NEED_ORACLE(onPath("pdftotext"), "poppler-utils");
    TempDir dir;
    const std::vector<std::string> args{"--fo", "7.1", "--fx", "14.2",    "--r1", "50",    "--r2",
                                        "50",   "--q", "1",    "--power", "1000", "--swr", "3"};
    const json doc = designJson(args, dir.path());
    ASSERT_EQ(runDesignHere(with(args, {"--report", "r.pdf", "-q"}), dir.path()).exitStatus, 0);
    const std::string text = squeezed(program("pdftotext", {"r.pdf", "-"}, dir.path()));
    EXPECT_NE(text.find("worst at SWR 3"), std::string::npos);
    for (const char* net : {"lowpass", "highpass"}) {
        // Walks the parts under the SWR's stresses and looks each one up by name among the matched
        // stresses.
        for (const auto& [name, part] : doc[net]["stress"]["swr"]["parts"].items()) {
            const json& matched = doc[net]["stress"]["parts"][name];
            // A part must stand the larger of the two cases, as a mismatch need not raise the
            // stress in every part. The SWR figures are objects with a "value", the matched ones
            // bare numbers.
            const double V =
                std::max(part["V_peak"]["value"].get<double>(), matched["V_peak"].get<double>());
            const double I =
                std::max(part["I_rms"]["value"].get<double>(), matched["I_rms"].get<double>());
            const bool capacitor = doc[net]["parts"][name]["unit"] == "F";
            // %g drops trailing zeros, so a rating of 500 reads "500 V" and one of 2.5 reads "2.5
            // A rms".
            std::array<char, 32> buy{};
            if (capacitor)
                std::snprintf(buy.data(), buy.size(), "%g V", rf::capacitorVoltageRating(V));
            else
                std::snprintf(buy.data(), buy.size(), "%g A rms", rf::inductorCurrentRating(I));
            EXPECT_NE(text.find(buy.data()), std::string::npos) << net << " " << name;
        }
    }
}

TEST(ReportCommand, TheTankOnOnePageWithEveryBandsPartsAndTheRatingsOverTheBands) {
    VORB_NEED_ORACLE(onPath("pdftotext") && onPath("pdfinfo"), "poppler-utils");
    TempDir dir;
    const std::vector<std::string> args{"tank",        "--r1",         "2500", "--bands",
                                        "80m,40m,20m", "--power",      "400",  "--coil-d",
                                        "40",          "--coil-pitch", "3"};
    const json doc = designJson(args, dir.path());
    ASSERT_EQ(runDesignHere(with(args, {"--report", "t.pdf", "-q"}), dir.path()).exitStatus, 0);
    EXPECT_NE(program("pdfinfo", {"t.pdf"}, dir.path()).find("Pages:           1\n"),
              std::string::npos);
    const std::string text = squeezed(program("pdftotext", {"t.pdf", "-"}, dir.path()));
    // A part new to the map starts at zero for both figures, so the first band's stress replaces
    // it.
    std::map<std::string, std::pair<double, double>> most; // V peak, I rms over the bands
    for (const json& band : doc["tank"]["bands"]) {
        EXPECT_NE(text.find(band["name"].get<std::string>()), std::string::npos);
        for (const auto& [name, part] : band["parts"].items()) {
            // The built value is looked for in every band, since a part of the same name may
            // differ from band to band.
            EXPECT_NE(text.find(valueText(part["built"], part["unit"])), std::string::npos)
                << band["name"] << " " << name;
            const json& stress = band["stress"]["parts"][name];
            // Bound by reference, so the two lines below write into the map. Peaks of 300, 420 and
            // 380 V over the three bands leave 420 V.
            auto& [V, I] = most[name];
            V = std::max(V, stress["Vpeak"].get<double>());
            I = std::max(I, stress["Irms"].get<double>());
        }
    }
    // Runs after all bands are gathered, because the page gives the ratings over the bands rather
    // than for each one.
    for (const auto& [name, figures] : most) {
        // The map keeps no unit, so the kind of part is read from the first letter of its name.
        const bool capacitor = name[0] == 'C';
        std::array<char, 64> shown{};
        // Both the voltage and the current are expected for every part, though the rating further
        // down uses just one of them.
        std::snprintf(shown.data(), shown.size(), "%.4g V", figures.first);
        EXPECT_NE(text.find(shown.data()), std::string::npos) << name << " " << shown.data();
        std::snprintf(shown.data(), shown.size(), "%.4g A", figures.second);
        EXPECT_NE(text.find(shown.data()), std::string::npos) << name << " " << shown.data();
        std::array<char, 32> buy{};
        if (capacitor)
            std::snprintf(buy.data(), buy.size(), "%g V",
                          rf::capacitorVoltageRating(figures.first));
        else
            std::snprintf(buy.data(), buy.size(), "%g A rms",
                          rf::inductorCurrentRating(figures.second));
        EXPECT_NE(text.find(buy.data()), std::string::npos) << name;
    }
    // The arguments give the coil's diameter and pitch, and the page must state the winding too.
    EXPECT_NE(text.find("turns/mm"), std::string::npos);
}

TEST(ReportCommand, AFilterWithTrapsOnOnePageWithEveryPartAndTheCommand) {
    VORB_NEED_ORACLE(onPath("pdftotext") && onPath("pdfinfo"), "poppler-utils");
    TempDir dir;
    const std::vector<std::string> args{"filter", "--type",   "elliptic",  "--order", "7",
                                        "--band", "40m",      "--stop-db", "50",      "--ripple",
                                        "0.1",    "--series", "E12"};
    const json doc = designJson(args, dir.path());
    ASSERT_EQ(runDesignHere(with(args, {"--report", "f.pdf", "-q"}), dir.path()).exitStatus, 0);
    EXPECT_NE(program("pdfinfo", {"f.pdf"}, dir.path()).find("Pages:           1\n"),
              std::string::npos);
    const std::string text = squeezed(program("pdftotext", {"f.pdf", "-"}, dir.path()));
    // Four arms of one part and three traps of two make 4 + 3 * 2 = 10. Checking the count keeps
    // the loop below from passing on a short list.
    ASSERT_EQ(doc["filter"]["parts"].size(), 10u); // seven arms, three of them traps
    for (const auto& [name, part] : doc["filter"]["parts"].items()) {
        EXPECT_NE(text.find(name), std::string::npos);
        EXPECT_NE(text.find(valueText(part["ideal"], part["unit"])), std::string::npos) << name;
        EXPECT_NE(text.find(valueText(part["built"], part["unit"])), std::string::npos) << name;
    }
    EXPECT_NE(text.find("Design: elliptic lowpass, 7 arms"), std::string::npos);
    // Looks for the start of the command, with the subcommand "filter" ahead of its options.
    EXPECT_NE(text.find("vorb-design filter --type elliptic --order 7"), std::string::npos);
}

// Each coil's turns beside its name on the schematic, as the document
// gives them and as worked out here: N = 100 sqrt(L / AL) on an iron-powder
// toroid (T50-2: AL 49 uH per 100 turns, as Amidon publishes it), and
// Wheeler's L = d^2 n^2 / (18 d + 40 l) uH (inches) for an air coil.
TEST(ReportCommand, TheFiltersCoilsCarryTheirTurnsOnTheSchematic) {
    VORB_NEED_ORACLE(kSvgReader, "libxml2");
    struct Case {
        std::vector<std::string> winding;
        bool toroid;
    };
    const Case cases[] = {{{"--core", "T50-2"}, true},
                          {{"--coil-d", "12", "--coil-pitch", "1.5"}, false}};
    // Each case gets its own directory, as both write f.svg, and the trace names the winding
    // option in a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winding.front());
        TempDir dir;
        const std::vector<std::string> args = with({"filter", "--band", "40m"}, c.winding);
        const json doc = designJson(args, dir.path());
        ASSERT_EQ(runDesignHere(with(args, {"--report", "f.svg", "-q"}), dir.path()).exitStatus, 0);
        const std::vector<SvgText> texts = parseSvgTexts(*dir.read("f.svg"));
        // Without the count, an empty list of coils would pass the loop unnoticed.
        ASSERT_EQ(doc["filter"]["coils"].size(), 3u);
        for (const json& coil : doc["filter"]["coils"]) {
            // Henries to microhenries, the unit both formulas take.
            const double uH = coil["L_H"].get<double>() * 1e6;
            std::array<char, 64> shown{};
            if (c.toroid) {
                // Whole turns, and at least one: 1 uH gives 100 * sqrt(1 / 49) = 14.29, so 14
                // turns.
                const long turns = std::max(1L, std::lround(100 * std::sqrt(uH / 49)));
                EXPECT_EQ(coil["turns"].get<long>(), turns);
                std::snprintf(shown.data(), shown.size(), "%ld turns T50-2", turns);
            } else {
                // Diameter and length in inches, the length being the turns times the 1.5 mm
                // pitch. The length depends on the turns, so the document's turns are put back
                // into the formula instead of being solved for: 10 turns would give about 0.695
                // uH.
                const double n = coil["turns"], d = 12 / 25.4, l = n * 1.5 / 25.4;
                EXPECT_NEAR(d * d * n * n / (18 * d + 40 * l), uH, 1e-6 * uH);
                std::snprintf(shown.data(), shown.size(), "%.2f turns on 12 mm", n);
            }
            // On the schematic: under the part's name, in the same label.
            const std::string name = coil["part"];
            // Looks for a pair of texts, the part's name and its turns, anchored within 1 unit
            // sideways and with the turns less than 40 units lower. SVG's y grows downwards, so
            // lower means a larger y. Any matching pair will do, so the name may also appear
            // elsewhere on the page.
            const bool beside = std::any_of(texts.begin(), texts.end(), [&](const SvgText& a) {
                return a.text == name &&
                       std::any_of(texts.begin(), texts.end(), [&](const SvgText& b) {
                           return b.text == shown.data() && std::abs(b.at.x - a.at.x) < 1 &&
                                  b.at.y > a.at.y && b.at.y < a.at.y + 40;
                       });
            });
            EXPECT_TRUE(beside) << name << " " << shown.data();
        }
    }
}

TEST(ReportCommand, RefusesWhatItCannotDraw) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The cases are an unknown file ending, an unknown paper, and a paper given without a report.
    const Case cases[] = {
        {{"--report", "r.jpg"}, "--report: 'r.jpg' ends in neither .pdf, .svg nor .png"},
        {{"--report", "r.pdf", "--paper", "a5"}, "--paper: 'a5' is neither a4 nor letter"},
        {{"--paper", "letter"}, "--paper: needs --report"},
    };
    for (const Case& c : cases) {
        ProcessResult r = runDesignHere(c.args, dir.path());
        EXPECT_EQ(r.exitStatus, 2);
        // The whole error output is compared, so a further line or a usage text would fail the
        // test.
        EXPECT_EQ(r.errors, "vorb-design: " + c.error + "\n");
    }
    // Checked after all the cases: a refused command must leave no file behind, not even an empty
    // one.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace vorb::test
