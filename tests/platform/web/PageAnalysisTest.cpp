// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The page's analysis against vorb-design itself, writing its files to disk
// in a directory of the test's: the same files, byte for byte, and the same
// report, refusals and status.
#include "platform/web/PageAnalysis.h"

#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace vorb {
namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::string> kAllFiles = {
    "--json", "design.json", "--csv",      "design.csv", "--touchstone", "design", "--touchstone2",
    "design", "--spice",     "design.cir", "-q"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
};

class PageAnalysisTest : public ::testing::TestWithParam<Case> {};

TEST_P(PageAnalysisTest, WritesWhatTheCommandWrites) {
    const std::vector<std::string> args = with(GetParam().args, kAllFiles);
    test::TempDir dir;
    const test::ProcessResult command = test::runDesignHere(args, dir.path());
    const PageAnalysis page = runPageAnalysis(args);
    ASSERT_EQ(command.exitStatus, 0) << command.errors;
    EXPECT_EQ(page.status, command.exitStatus);
    EXPECT_EQ(page.out, command.output);
    EXPECT_EQ(page.err, command.errors);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : page.files) {
        kept.push_back(name);
        EXPECT_EQ(bytes, fileText(dir.path() / name)) << name;
    }
    EXPECT_EQ(kept, written);
    EXPECT_EQ(kept.size(), 7u); // JSON, CSV, two Touchstone 1 and two 2, SPICE
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PageAnalysisTest,
    ::testing::Values(
        Case{"Ideal", {"--fo", "14.2", "--fx", "7", "--r1", "50", "--r2", "12.5", "--q", "3"}},
        Case{"Lossy",
             {"--fo", "7.1", "--fx", "21", "--r1", "200", "--r2", "50", "--min-q", "--qu-l", "150",
              "--qu-c", "800", "--series", "E12", "--power", "100", "--swr", "2"}},
        Case{"Tolerances",
             {"--fo",    "100", "--fx",    "200",        "--r1",     "50",         "--r2",
              "50",      "--q", "1",       "--series-l", "E24",      "--series-c", "E6",
              "--tol-l", "5",   "--tol-c", "10",         "--trials", "500"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The page's form: a line of JSON, then the files' texts in its order.
struct PageText {
    nlohmann::json head;
    std::map<std::string, std::string> files;
};

PageText readPageText(const std::string& text) {
    const std::size_t end = text.find('\n');
    PageText read{nlohmann::json::parse(text.substr(0, end)), {}};
    std::size_t at = end + 1;
    for (const auto& file : read.head["files"]) {
        const auto bytes = file["bytes"].get<std::size_t>();
        read.files[file["name"].get<std::string>()] = text.substr(at, bytes);
        at += bytes;
    }
    EXPECT_EQ(at, text.size());
    return read;
}

TEST(PageAnalysisText, CarriesTheFilesAndARefusal) {
    const PageText run = readPageText(runPageAnalysisText(
        "--fo\n14.2\n--r1\n50\n--r2\n12.5\n--q\n3\n--json\nd.json\n--csv\nd.csv\n-q\n"));
    EXPECT_EQ(run.head["status"], 0);
    EXPECT_EQ(run.head["out"], "");
    // The files as the command alone writes them, in the order of their names.
    const PageAnalysis direct =
        runPageAnalysis({"--fo", "14.2", "--r1", "50", "--r2", "12.5", "--q", "3", "--json",
                         "d.json", "--csv", "d.csv", "-q"});
    EXPECT_EQ(run.files, direct.files);
    EXPECT_EQ(run.head["files"][0]["name"], "d.csv");
    EXPECT_TRUE(nlohmann::json::parse(run.files.at("d.json")).contains("inputs"));

    // The page's inputs can be out of the command's bounds: said, not thrown.
    const PageText refused = readPageText(runPageAnalysisText("--r1\n10\n--r2\n50\n"));
    EXPECT_EQ(refused.head["status"], 2);
    EXPECT_EQ(refused.files.size(), 0u);
    EXPECT_EQ(refused.head["err"].get<std::string>().rfind("vorb-design: ", 0), 0u);
}

TEST(PageAnalysisText, CountsEachFileAsJavaScriptDoes) {
    // The plot's title carries ohm signs (two bytes, one unit each); the
    // count must agree with one made apart from the bytes.
    const PageText run = readPageText(runPageAnalysisText(
        "--fo\n7.1\n--fx\n21\n--r1\n50\n--r2\n12.5\n--q\n3\n--plot\np.svg\n-q\n"));
    ASSERT_EQ(run.head["status"], 0) << run.head["err"];
    const std::string& svg = run.files.at("p.svg");
    std::size_t twoByte = 0, threeByte = 0, fourByte = 0;
    for (std::size_t i = 0; i < svg.size(); ++i) {
        const auto b = static_cast<unsigned char>(svg[i]);
        twoByte += b >= 0xC0 && b < 0xE0;
        threeByte += b >= 0xE0 && b < 0xF0;
        fourByte += b >= 0xF0;
    }
    EXPECT_GT(twoByte, 0u);
    const std::size_t expected = svg.size() - twoByte - 2 * threeByte - 2 * fourByte;
    EXPECT_EQ(run.head["files"][0]["units"].get<std::size_t>(), expected);
}

} // namespace
} // namespace vorb
