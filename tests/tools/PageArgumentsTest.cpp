// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The page's reader of vorb-design's arguments against the command line's
// parser over the same declarations: every option read the same (its count
// and its value), or the same refusal, word for word.
#include "tools/PageArguments.h"

#include "base/ExitStatus.h"
#include "tools/PageReadings.h"

#include <gtest/gtest.h>

namespace vorb::tools {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* refusal; // the line both say, or nullptr when both read the arguments
};

class BothReaders : public ::testing::TestWithParam<Case> {};

TEST_P(BothReaders, ReadTheSameOrRefuseAlike) {
    const Case& c = GetParam();
    const Reading native = byCommandLine(c.args);
    const Reading page = byPage(c.args);
    if (c.refusal) {
        EXPECT_EQ(native.status, kExitBadInput);
        EXPECT_EQ(native.said, std::string(c.refusal) + "\n");
    } else {
        EXPECT_EQ(native.status, std::nullopt) << native.said;
        EXPECT_EQ(native.said, "");
    }
    EXPECT_EQ(page.status, native.status);
    EXPECT_EQ(page.said, native.said);
    if (!c.refusal) {
        EXPECT_EQ(page.options, native.options);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PageArguments, BothReaders,
    ::testing::Values(
        // What the page sends: every value joined to its option.
        Case{"ThePanel",
             {"--fo=14.2", "--fx=7", "--r1=50", "--r2=12.5", "--q=3", "--series=E12", "--qu-l=150",
              "--power=100", "--swr=2", "--json=vorb.json", "--plot=vorb.svg", "-q"},
             nullptr},
        Case{"MinQAndAFile", {"--fo=7.1", "--min-q", "--touchstone2=vorb", "-q"}, nullptr},
        // A typed value may begin with a dash or hold '='; either form takes it.
        Case{"ValuesLikeOptions",
             {"--power=-5", "--swr", "-q", "--qu-c", "--fo", "--json=-", "--part=lowpass.C1=1n",
              "--part", "lowpass.Ls=1u"},
             nullptr},
        Case{"EmptyJoinedValueTakesTheNext", {"--fo=", "7", "--quiet", "--zoom"}, nullptr},
        Case{"Nothing", {}, nullptr},
        // Refused, in the command line's words and order.
        Case{"Unknown",
             {"--fo=7", "--foo=3"},
             "vorb-design: The following argument was not expected: --foo=3; did you mean --fo?"},
        Case{"SeveralUnknown",
             {"--powr", "stray", "--swrr"},
             "vorb-design: The following arguments were not expected: --swrr stray --powr; did "
             "you mean --power?"},
        Case{
            "Stray", {"--fo", "7", "8"}, "vorb-design: The following argument was not expected: 8"},
        Case{"UnknownShort", {"-x"}, "vorb-design: The following argument was not expected: -x"},
        Case{"MissingValue", {"--fo=7", "--json"}, "vorb-design: --json: 1 required FILE missing"},
        Case{"MissingJoinedValue", {"--fo="}, "vorb-design: --fo: 1 required MHZ missing"},
        Case{"MissingBeforeStray",
             {"stray", "--tol-l"},
             "vorb-design: --tol-l: 1 required PERCENT missing"},
        Case{"Twice",
             {"--power=1", "--power", "2"},
             "vorb-design: --power: At Most 1 required but received 2"},
        Case{"TwiceBeforeUnknown",
             {"--foo", "--zoom", "--r1=1", "--power=1", "--r1=2"},
             "vorb-design: --r1: At Most 1 required but received 2"},
        Case{"Empty",
             {"--fo=7", "--power", ""},
             "vorb-design: --power: the value is empty; give one or leave the option out"},
        Case{"ControlCharacters",
             {"--fo\x01"},
             "vorb-design: The following argument was not expected: --fo\\x01; did you mean "
             "--fo?"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Where the command line takes more than the page ever sends, the page's
// reader refuses: a flag with a value, a second word for a repeatable
// option, the help.
TEST(PageArguments, RefusesWhatThePageNeverSends) {
    const struct {
        std::vector<std::string> args;
        const char* refusal;
    } kStricter[] = {
        {{"--zoom=1"}, "vorb-design: --zoom: is a flag and takes no value"},
        {{"--part", "lowpass.C1=1n", "lowpass.Ls=1u"},
         "vorb-design: The following argument was not expected: lowpass.Ls=1u"},
        {{"--help"}, "vorb-design: The following argument was not expected: --help"},
    };
    for (const auto& c : kStricter) {
        const Reading native = byCommandLine(c.args);
        const Reading page = byPage(c.args);
        EXPECT_NE(native.status, kExitBadInput) << c.refusal;
        EXPECT_EQ(page.status, kExitBadInput);
        EXPECT_EQ(page.said, std::string(c.refusal) + "\n");
    }
}

} // namespace
} // namespace vorb::tools
