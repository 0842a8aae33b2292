// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/GraphicsMacro.h"

#include "base/RuntimeFailure.h"
#include "device/GraphicsTestSupport.h"
#include "support/ExpectFailure.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vorb {

// Readable failure messages.
void PrintTo(const MacroCommand& command, std::ostream* os) {
    // A MacroCommand holds one alternative at a time and get_if gives null for the others, so one
    // branch prints, as by(0,-1) for a bare u. The function stands outside the unnamed namespace
    // so that GoogleTest finds it by argument-dependent lookup.
    if (auto* by = std::get_if<MacroMoveBy>(&command))
        *os << "by(" << by->dx << "," << by->dy << ")";
    if (auto* to = std::get_if<MacroMoveTo>(&command)) *os << "to(" << to->x << "," << to->y << ")";
    if (std::holds_alternative<MacroBlank>(command)) *os << "blank";
    if (auto* c = std::get_if<MacroColour>(&command)) *os << "colour(" << c->colour << ")";
}

namespace {

std::vector<MacroCommand> readAll(std::string_view text, MacroVariables variables = {}) {
    MacroReader reader(text, variables);
    std::vector<MacroCommand> commands;
    // The loop ends on the nullopt that marks the end of the text. A malformed command throws out
    // of here instead, and the commands gathered so far are lost with the vector.
    while (auto command = reader.next())
        commands.push_back(*command);
    return commands;
}

struct ReadCase {
    std::string text;
    std::vector<MacroCommand> commands;
};

class MacroReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MacroReadTest, ReadsCommands) {
    EXPECT_EQ(readAll(GetParam().text), GetParam().commands) << '"' << GetParam().text << '"';
}

// Rows grow downwards, so u lowers y: U30 is by(0,-30) and u+4 is by(0,-4). R0 moves by nothing,
// while a bare r moves by 1. In m8,-3 the first number has no sign, so -3 is an absolute row.
INSTANTIATE_TEST_SUITE_P(
    Macros, MacroReadTest,
    ::testing::Values(
        ReadCase{"", {}}, ReadCase{" \t ", {}},
        // Moves count 1 when no number follows.
        ReadCase{"u d l r",
                 {MacroMoveBy{0, -1}, MacroMoveBy{0, 1}, MacroMoveBy{-1, 0}, MacroMoveBy{1, 0}}},
        ReadCase{"U30D2L7R0",
                 {MacroMoveBy{0, -30}, MacroMoveBy{0, 2}, MacroMoveBy{-7, 0}, MacroMoveBy{0, 0}}},
        ReadCase{"r-3 u+4", {MacroMoveBy{-3, 0}, MacroMoveBy{0, -4}}},
        // Blanks and tabs anywhere, even inside a number.
        ReadCase{"b\tm -8 , 0\tr1 6", {MacroBlank{}, MacroMoveBy{-8, 0}, MacroMoveBy{16, 0}}},
        // Only a sign on the first number makes M relative.
        ReadCase{"bm+8,-0", {MacroBlank{}, MacroMoveBy{8, 0}}},
        ReadCase{"bm-8,0", {MacroBlank{}, MacroMoveBy{-8, 0}}},
        ReadCase{"m8,-3", {MacroMoveTo{8, -3}}}, ReadCase{"M 0 , +32", {MacroMoveTo{0, 32}}},
        ReadCase{"c3 C 1 5", {MacroColour{3}, MacroColour{15}}},
        ReadCase{"BM-8,0 R16", {MacroBlank{}, MacroMoveBy{-8, 0}, MacroMoveBy{16, 0}}},
        // Four digits anywhere, five when the number ends the macro.
        ReadCase{"r9999u", {MacroMoveBy{9999, 0}, MacroMoveBy{0, -1}}},
        ReadCase{"d12345", {MacroMoveBy{0, 12345}}},
        ReadCase{"m1,1 2 3 4 5 \t", {MacroMoveTo{1, 12345}}},
        ReadCase{"r0000", {MacroMoveBy{0, 0}}}));

// The table holds pointers to the two locals, so changing a local between calls to next() shows
// when the reader looks at it. Names match whatever their case.
TEST(MacroReaderTest, ReferenceIsReadWhenItsCommandIsRead) {
    std::int16_t colour = 3;
    std::int16_t step = 7;
    const MacroVariable variables[] = {{"colour", &colour}, {"step", &step}};
    // Blanks count for nothing, inside a name as anywhere else.
    MacroReader reader("c=colour; r=STEP; l-= step ; c = Colour ; d=s\tt e p; c=col our;",
                       variables);
    EXPECT_EQ(reader.next(), MacroCommand(MacroColour{3}));
    // The first command has been handed out but r=STEP has not been read yet. A reader that parsed
    // ahead would still answer 7.
    step = 9;
    EXPECT_EQ(reader.next(), MacroCommand(MacroMoveBy{9, 0}));
    // The minus in l-= turns the move round: left by -9 is right by 9.
    EXPECT_EQ(reader.next(), MacroCommand(MacroMoveBy{9, 0}));
    colour = 12;
    EXPECT_EQ(reader.next(), MacroCommand(MacroColour{12}));
    EXPECT_EQ(reader.next(), MacroCommand(MacroMoveBy{0, 9}));
    EXPECT_EQ(reader.next(), MacroCommand(MacroColour{12}));
    EXPECT_EQ(reader.next(), std::nullopt);
}

// Blanks do not part digits, so "d1234 5 6" has six of them, and leading zeros count, so c00003
// has five with a command still to come. A reference needs its semicolon and the whole name:
// neither colours nor colou finds colour.
TEST(MacroReaderTest, MalformedCommandsAreIllegal) {
    std::int16_t colour = 3;
    const MacroVariable variables[] = {{"colour", &colour}};
    for (const char* text : {
             "x",         "r5 x",     ";",        ",",                  // not a command
             "m10",       "m10 20",   "m+1;2",                          // M without its comma
             "m",         "m,5",      "m10,",     "m10,u",      "m+,5", // M without its numbers
             "c",         "cu",       "c ",       "c+",                 // C without a number
             "r+",        "u-d",      "m1,-",                           // a sign without digits
             "r12345u",   "r123456",  "m12345,0", "c00003 r",   "d1234 5 6", // too many digits
             "c=nobody;", "c=colour", "c=;",      "c=colours;", "c=colou;", "r=", // bad references
             "c= ;",      "c=colour r",                                              // bad references
         }) {
        SCOPED_TRACE(text);
        // The text has to be read to its end, since in "r5 x" the first command is good and the
        // failure comes with the second.
        test::expectFailure([&] { readAll(text, variables); }, kIllegalFunctionCall);
    }
}

// Calls next() directly, because readAll would lose the good commands when the last one throws.
// The b of bm1,2 comes out as a command of its own, ahead of the move.
TEST(MacroReaderTest, CommandsBeforeAMalformedOneAreHandedOut) {
    MacroReader reader("r5 bm1,2 q");
    EXPECT_EQ(reader.next(), MacroCommand(MacroMoveBy{5, 0}));
    EXPECT_EQ(reader.next(), MacroCommand(MacroBlank{}));
    EXPECT_EQ(reader.next(), MacroCommand(MacroMoveTo{1, 2}));
    EXPECT_THROW(reader.next(), RuntimeFailure);
}

} // namespace
} // namespace vorb
