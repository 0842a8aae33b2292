// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Shell completion written from the option tables: the bash script run by
// bash itself on partial command lines, and every option of both commands
// in the zsh and fish scripts.
#include "support/Process.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

std::string script(const std::string& shell) {
    TempDir dir;
    const ProcessResult r = runDesignHere({"--completion", shell}, dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    return r.output;
}

struct Typed {
    std::vector<std::string> words; // after the program's name, the last being completed
    std::string offered;            // COMPREPLY, blank-separated
};

void PrintTo(const Typed& t, std::ostream* os) {
    for (const std::string& w : t.words)
        *os << "'" << w << "' ";
}

class BashCompletion : public ::testing::TestWithParam<Typed> {};

TEST_P(BashCompletion, OffersWhatTheOptionTablesHold) {
    TempDir dir;
    dir.write("completion.bash", script("bash"));
    dir.write("design.json", "");
    std::string words = "vorb-design";
    for (const std::string& w : GetParam().words)
        words += " '" + w + "'";
    const std::string command = "source ./completion.bash; COMP_WORDS=(" + words +
                                "); COMP_CWORD=" + std::to_string(GetParam().words.size()) +
                                "; _vorb_design; echo \"${COMPREPLY[*]}\"";
    const ProcessResult r = runProcess("/bin/bash", {"-c", command}, dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_EQ(r.output, GetParam().offered + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BashCompletion,
    ::testing::Values(Typed{{"--q-l"}, "--q-law"}, Typed{{"--q-law", ""}, "fixed constant"},
                      Typed{{"--series-c", "E1"}, "E12 E192"},
                      Typed{{"--solve", "high"}, "highpass.C1 highpass.Lp highpass.C2"},
                      Typed{{"--part", "lowpass.L"}, "lowpass.Ls="},
                      Typed{{"--neigh"}, "--neighbours"}, Typed{{"ta"}, "tank"},
                      Typed{{"--fo", "7"}, ""}, Typed{{"--json", "des"}, "design.json"},
                      Typed{{"tank", "--topo"}, "--topology"},
                      Typed{{"tank", "--topology", ""}, "pi pi-l"},
                      Typed{{"tank", "--class", "A"}, "A AB"}, Typed{{"--completion", "z"}, "zsh"},
                      Typed{{"filter", "--series", "E4"}, "E48"}));

TEST(Completion, EveryOptionOfBothCommandsIsInEachScript) {
    TempDir dir;
    const std::string help = runDesignHere({"--help"}, dir.path()).output;
    const std::string tankHelp = runDesignHere({"tank", "--help"}, dir.path()).output;
    const std::string filterHelp = runDesignHere({"filter", "--help"}, dir.path()).output;
    const std::string zsh = script("zsh"), fish = script("fish");
    EXPECT_TRUE(zsh.starts_with("#compdef vorb-design\n"));
    for (const std::string& text : {help, tankHelp, filterHelp}) {
        std::size_t at = 0;
        int options = 0;
        while ((at = text.find("  --", at)) != std::string::npos) {
            const std::size_t end = text.find_first_of(" ,=\n", at + 4);
            const std::string name = text.substr(at + 2, end - at - 2);
            at = end;
            ++options;
            EXPECT_NE(zsh.find(name + "["), std::string::npos) << name;
            EXPECT_NE(fish.find(" -l " + name.substr(2) + " "), std::string::npos) << name;
        }
        EXPECT_GT(options, 10);
    }
    EXPECT_NE(zsh.find("--q-law["), std::string::npos);
    EXPECT_NE(zsh.find(":value:(fixed constant)"), std::string::npos);
    EXPECT_NE(fish.find("-n '__fish_seen_subcommand_from tank' -l topology -x -a 'pi pi-l'"),
              std::string::npos)
        << fish;
}

TEST(Completion, AnotherShellOrMoreOptionsAreRefused) {
    TempDir dir;
    EXPECT_TRUE(refusedSaying(runDesignHere({"--completion", "tcsh"}, dir.path()),
                              "--completion: 'tcsh' is not bash, zsh or fish\n"));
    EXPECT_TRUE(refusedSaying(runDesignHere({"--fo", "7", "--completion", "bash"}, dir.path()),
                              "--completion: takes the shell alone"));
}

} // namespace
} // namespace vorb::test
