// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/SavedRecord.h"

#include "base/RuntimeFailure.h"
#include "calc/Inputs.h"
#include "support/TempDir.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using test::TempDir;

// Pins down how five floats become one line of decimal text in a file and how such a file is read
// back, including number layout, lenient parsing, rounding and the ways a load or save fails. The
// fixture owns a temporary directory and one path inside it. Load tests put raw bytes there, run
// readSavedRecord and then inputsFromRecord, and compare the resulting Inputs field by field. Save
// tests run recordOf and then writeSavedRecord, and look at the bytes on disk and the names left
// in the directory. Failure tests for loading start from a sentinel Inputs that must come through
// unchanged.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // ASSERT_TRUE needs a function returning void and ends only this helper. The calling test is
    // marked as failed but goes on.
    ASSERT_TRUE(out.good());
}

// Binary mode and istreambuf_iterator keep CR, LF and blanks as they are on disk. A file that
// cannot be opened gives an empty string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reaches floats by their IEEE bit pattern, which the tests use for subnormals: 0x00000001 is
// 2^-149, and 0x007FFFFF is the last value below FLT_MIN.
float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Compares without a tolerance, so a value one bit off fails. 0 and -0 count as equal here.
void expectInputs(const Inputs& actual, const Inputs& expected) {
    EXPECT_EQ(actual.fo, expected.fo);
    EXPECT_EQ(actual.fx, expected.fx);
    EXPECT_EQ(actual.R1, expected.R1);
    EXPECT_EQ(actual.R2, expected.R2);
    EXPECT_EQ(actual.Q1, expected.Q1);
}

// Inputs that no file in these tests holds, so a load that changes nothing shows.
constexpr Inputs untouched{-7.0f, -7.0f, -7.0f, -7.0f, -7.0f};

struct FieldCase {
    // Owned text rather than a char pointer, because some fields are built at run time from
    // millions of digits.
    std::string field;
    float expected;
};

class SavedInputsFile : public ::testing::Test {
protected:
    // A RuntimeFailure from the reader passes through to the test, so this suits only bytes that
    // are expected to load.
    Inputs loadBytes(const std::string& bytes) {
        writeBytes(file, bytes);
        Inputs inputs = untouched;
        inputs = inputsFromRecord(readSavedRecord(file));
        return inputs;
    }

    // Each field is read as the first value of "<field>,2,3,4,5".
    void expectFields(const std::vector<FieldCase>& cases) {
        for (const auto& c : cases) {
            // The trace is cut to 60 characters because VeryLongFields passes fields of about
            // three million.
            SCOPED_TRACE("field \"" + c.field.substr(0, 60) + "\"");
            const Inputs inputs = loadBytes(c.field + ",2,3,4,5");
            EXPECT_EQ(inputs.fo, c.expected);
            // EXPECT_EQ takes -0 and 0 as equal, so the sign bit needs a check of its own: "-0"
            // and "-1E-50" must both give a plain 0.
            EXPECT_FALSE(std::signbit(inputs.fo) && c.expected == 0.0f) << "zero kept a sign";
            // Shows that the field ended at its own comma. If "1.2.3" were taken as two values,
            // the fifth value would be 4 instead of 5.
            EXPECT_EQ(inputs.Q1, 5.0f);
        }
    }

    // Must stay declared before file, whose initializer calls dir.path(): members are initialized
    // in the order of declaration.
    TempDir dir;
    fs::path file = dir.path() / "vorb1.dat";
};

// ---------------------------------------------------------------- number text

struct TextCase {
    float value;
    const char* text;
};

void expectTexts(const std::vector<TextCase>& cases) {
    // The failure message gives the value in hexadecimal because neighbouring floats can share the
    // same seven decimal digits.
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << "value " << std::hexfloat << c.value;
}

// Shows the layout: no zero before the point, no trailing zeros, at most seven significant digits,
// and an exponent with a sign and at least two digits.
TEST(NumberText, RecordTable) {
    expectTexts({
        {100.0f, "100"},
        {0.5f, ".5"},
        {0.001f, ".001"},
        {0.0001f, ".0001"},
        {0.0000001f, ".0000001"},
        {0.00000001f, "1E-08"},
        {0.0009765625f, "9.765625E-04"},
        {1234.5678f, "1234.568"},
        {1000000.0f, "1000000"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {-5.0f, "-5"},
        {1.0f / 3.0f, ".3333333"},
    });
}

// Rounding works on the exact decimal expansion of the binary value. 16777215 has the digits
// 1677721|5, so the eighth digit lifts the seventh and the text is 1.677722E+07.
TEST(NumberText, SevenDigitsOfTheExactValueTheEighthDeciding) {
    expectTexts({
        // exact 1000000.5: a tie goes up, not to the even digit
        {1000000.5f, "1000001"},
        {1000001.5f, "1000002"},
        // exact 1.0000154|97...: the eighth digit is 4, so nothing rounds up
        // even though the digits behind it would round it to 5
        {1.0000154972076416f, "1.000015"},
        // exact 0.100000001...: the float's error does not show
        {0.1f, ".1"},
        {123456.7f, "123456.7"},
        {0.1234567f, ".1234567"},
        {16777215.0f, "1.677722E+07"},
        // carries through every digit
        {1e11f, "1E+11"},         // exact 99999997952
        {1e38f, "1E+38"},         // exact 9999999|68...E+37
        {1.234e-5f, "1.234E-05"}, // exact 1.233999|955...E-05
        {0.0001234f, ".0001234"}, // exact 1.233999|937...E-04
        {1.2e-7f, "1.2E-07"},     // exact 1.199999|957...E-07
    });
}

// Fixed form holds as long as seven places suffice on either side of the point. 9999999 fits and
// 12000000 does not; .0000012 needs seven decimals and stays fixed, while 1.2e-7 above would need
// eight and goes scientific.
TEST(NumberText, FixedOrScientific) {
    expectTexts({
        {9999999.0f, "9999999"},
        {1200000.0f, "1200000"},
        {12000000.0f, "1.2E+07"},
        {4.5f, "4.5"},
        {0.0000012f, ".0000012"}, // exponent -7 is still fixed
        {0.125f, ".125"},
        {1.0f, "1"},
    });
}

// Zero loses its sign but other negative values keep theirs. FLT_MIN and the largest subnormal
// differ only beyond the seventh digit, so they share one text, and a text does not identify a
// single float.
TEST(NumberText, SignsZerosAndTheEndsOfTheRange) {
    expectTexts({
        {0.0f, "0"},
        {-0.0f, "0"},
        {-0.5f, "-.5"},
        {-0.00000001f, "-1E-08"},
        {-12345678.0f, "-1.234568E+07"},
        {FLT_MAX, "3.402823E+38"},
        {-FLT_MAX, "-3.402823E+38"},
        {FLT_MIN, "1.175494E-38"},
        {fromBits(0x007FFFFF), "1.175494E-38"}, // largest subnormal
        {fromBits(0x00000001), "1.401298E-45"}, // least subnormal
        {fromBits(0x00000002), "2.802597E-45"},
    });
}

// numberText has no text for a value that is not finite and throws for either sign of infinity.
TEST(NumberText, RefusesInfinityAndNaN) {
    EXPECT_THROW(numberText(std::numeric_limits<float>::infinity()), RuntimeFailure);
    EXPECT_THROW(numberText(-std::numeric_limits<float>::infinity()), RuntimeFailure);
    EXPECT_THROW(numberText(std::numeric_limits<float>::quiet_NaN()), RuntimeFailure);
}

// ---------------------------------------------------------------- reading

struct ReadCase {
    const char* name;
    // A std::string so that a case can hold NUL bytes. Such literals need the s suffix, since a
    // plain literal would end at its first NUL.
    std::string bytes;
    Inputs expected;
};

// A comma, a run of blanks, a CR and a CR LF each separate values, and blanks beside a comma or
// line end belong to that same separator. A further comma then makes an empty field, which reads
// 0. Tabs, NULs and a lone LF vanish inside a field. Ctrl-Z ends the input, and nothing after the
// fifth value matters.
TEST_F(SavedInputsFile, ReadsTheRecordAndItsLenientForms) {
    // Literals are split after \x1a and \0 because an escape takes in the digits that follow it:
    // "\x1a7" would be one escape, not Ctrl-Z and a 7.
    const std::vector<ReadCase> cases = {
        {"written record", "100,200,50,50,1\r\n", {100, 200, 50, 50, 1}},
        {"no line end", "100,200,50,50,1", {100, 200, 50, 50, 1}},
        {"single blanks", "1 2 3 4 5", {1, 2, 3, 4, 5}},
        {"blanks around commas", "  1  ,  2 ,3, 4 ,5  \r\n", {1, 2, 3, 4, 5}},
        {"five CR LF lines", "1\r\n2\r\n3\r\n4\r\n5\r\n", {1, 2, 3, 4, 5}},
        {"bare CR lines", "1\r2\r3\r4\r5", {1, 2, 3, 4, 5}},
        {"blank then line end", "1 \r\n2  \r\n3 4 5", {1, 2, 3, 4, 5}},
        {"empty line reads 0", "\r\n2,3,4,5", {0, 2, 3, 4, 5}},
        {"empty field reads 0", "1,,3,4,5", {1, 0, 3, 4, 5}},
        {"comma after comma-ended blank", "1 ,,3,4,5", {1, 0, 3, 4, 5}},
        {"text reads 0", "100,abc,50,50,1", {100, 0, 50, 50, 1}},
        {"trailing text ignored", "100,12abc,50,50,1", {100, 12, 50, 50, 1}},
        {"sixth value ignored", "1,2,3,4,5,6\r\n7,8\r\n", {1, 2, 3, 4, 5}},
        {"out-of-range sixth value is not read", "1,2,3,4,5,1E+99", {1, 2, 3, 4, 5}},
        {"binary after the fifth value", "1,2,3,4,5\r\n\xff\xfe\x80"s, {1, 2, 3, 4, 5}},
        {"Ctrl-Z after the record",
         "1,2,3,4,5\r\n\x1a"
         "garbage",
         {1, 2, 3, 4, 5}},
        {"Ctrl-Z ends the last field",
         "1,2,3,4,56\x1a"
         "7",
         {1, 2, 3, 4, 56}},
        {"NUL bytes dropped",
         "1\0"
         "00,2\0\0"
         "00,5\0"
         "0,50,\0"
         "1"s,
         {100, 200, 50, 50, 1}},
        {"tabs inside numbers", "1\t00,\t200,5\t0\t,5.\t5,1E\t1", {100, 200, 50, 5.5f, 10}},
        {"LF inside a field joins digits", "1\n2,3,4,5,6", {12, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectInputs(loadBytes(c.bytes), c.expected);
    }
}

// The longest valid start of a field counts, the rest is ignored, and no valid start gives 0. D
// serves as an exponent letter like E. An exponent without digits is dropped, so "1e+" is 1, and
// "1.5e2.5" stops at the second point and gives 150. A zero mantissa stays 0 under a huge
// exponent, and leading zeros do not make an exponent large.
TEST_F(SavedInputsFile, NumberSyntax) {
    expectFields({
        {"2.5D+02", 250},
        {"2.5d2", 250},
        {"2.5e+02", 250},
        {"25E1", 250},
        {".25E3", 250},
        {"2500D-1", 250},
        {"-5", -5},
        {"+5", 5},
        {"-.5", -0.5f},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"0", 0},
        {"-0", 0},
        {"000123.4500", 123.45f},
        {"1e", 1},
        {"1e+", 1},
        {"1.5ex", 1.5f},
        {"1.5e2.5", 150},
        {"1.2.3", 1.2f},
        {"--1", 0},
        {"+-1", 0},
        {"E5", 0},
        {".E5", 0},
        {"&H10", 0},
        {"12%", 12},
        {"\t\t7", 7},
        {"0E99999", 0},
        {"1E0000000000000000000000000000000002", 100},
    });
}

// The decimal must be rounded once, straight to float. Going through double would turn
// 1.000000059604644775390626 into the exact midpoint, and the second rounding would then give 1
// instead of the next float. At the bottom, half of the least subnormal is about 7.006E-46, so
// 8E-46 rounds up to it and 7E-46 rounds to 0.
TEST_F(SavedInputsFile, NearestFloat) {
    expectFields({
        {"0.1", 0.1f},
        {"1234.5678", 1234.5678f},
        {"9.765625E-04", 0.0009765625f},
        // ties go to the even neighbour
        {"16777217", 16777216.0f},
        {"16777219", 16777220.0f},
        // 1 + 2^-24 is the midpoint between 1 and the next float
        {"1.000000059604644775390625", 1.0f},
        {"1.000000059604644775390626", std::nextafter(1.0f, 2.0f)},
        // the largest float and the start of the overflow region
        {"3.4028235E+38", FLT_MAX},
        {"340282356779733661637539395458142568447", FLT_MAX},
        // subnormals and underflow
        {"1.401298E-45", fromBits(1)},
        {"1.17549421E-38", fromBits(0x007FFFFF)},
        {"8E-46", fromBits(1)},
        {"7E-46", 0},
        {"1E-46", 0},
        {"1E-50", 0},
        {"-1E-50", 0},
        {"1E-99999999999999999999999", 0},
    });
}

// Range can be judged only after the digit count and the exponent are combined. In the third case
// 25 stands behind three million zeros, which is 25 x 10^-3000002, and the exponent 3000001 brings
// it back to 2.5, although neither part fits a float by itself.
TEST_F(SavedInputsFile, VeryLongFields) {
    const std::string zeros(3'000'000, '0');
    expectFields({
        // a nonzero digit far behind the kept ones still
        // decides a tie
        {"1.000000059604644775390625" + zeros, 1.0f},
        {"1.000000059604644775390625" + zeros + "1", std::nextafter(1.0f, 2.0f)},
        // the point moved far by the digits, back by the exponent
        {"." + zeros + "25E3000001", 2.5f},
        {"25" + zeros + "E-3000001", 2.5f},
        {zeros + "7", 7},
        {"3" + std::string(1'000'000, '3') + "E-1000001", 1.0f / 3.0f},
        {"1E" + zeros + "3", 1000},
    });
}

struct FailureCase {
    const char* name;
    std::string bytes;
    // Only a part of the message, so a case need not spell out the path.
    const char* reason;
};

// Values are counted from 1. A separator at the very end does not open an empty field, so
// "100,200,50,50," lacks value 5, while an empty field with a separator after it reads 0. Overflow
// starts at the midpoint above FLT_MAX: the integer ending in 448 is refused here, and the one
// ending in 447 loads in NearestFloat.
TEST_F(SavedInputsFile, ReadFailuresLeaveTheInputsUnchanged) {
    const std::vector<FailureCase> cases = {
        {"empty file", "", "ends before value 1"},
        {"only blanks", "     ", "ends before value 1"},
        {"Ctrl-Z first",
         "\x1a"
         "1,2,3,4,5",
         "ends before value 1"},
        {"four values", "100,200,50,50", "ends before value 5"},
        {"four values and a line end", "100,200,50,50\r\n", "ends before value 5"},
        {"four values and a comma", "100,200,50,50,", "ends before value 5"},
        {"LF line ends join into one field", "100\n200\n50\n50\n1\n", "ends before value 2"},
        {"Ctrl-Z before the fifth value",
         "1,2,3,4,\x1a"
         "5",
         "ends before value 5"},
        {"1E+39", "100,1E+39,50,50,1", "value 2 lies beyond the float range"},
        {"-1E+39", "100,200,-1E+39,50,1", "value 3 lies beyond"},
        {"just above the overflow midpoint", "3.402824E+38,2,3,4,5", "value 1 lies beyond"},
        {"the overflow midpoint itself", "340282356779733661637539395458142568448,2,3,4,5",
         "value 1 lies beyond"},
        {"huge exponent", "1,2,3,4,1E99999999999999999999999", "value 5 lies beyond"},
        {"many digits", std::string(2'000'000, '9') + ",2,3,4,5", "value 1 lies beyond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.bytes);
        Inputs inputs = untouched;
        try {
            // The assignment happens only after both calls have returned, so a throw from either
            // leaves the sentinel in place.
            inputs = inputsFromRecord(readSavedRecord(file));
            ADD_FAILURE() << "no failure";
        } catch (const RuntimeFailure& failure) {
            const std::string message = failure.what();
            // The message has to name the file as well as the reason.
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        expectInputs(inputs, untouched);
    }
}

TEST_F(SavedInputsFile, FailsOnWhatIsNotAReadableFile) {
    Inputs inputs = untouched;
    EXPECT_THROW(inputs = inputsFromRecord(readSavedRecord(dir.path() / "missing.dat")),
                 RuntimeFailure);
    // A directory exists and has a valid path, yet it must fail like a missing file.
    EXPECT_THROW(inputs = inputsFromRecord(readSavedRecord(dir.path())), RuntimeFailure);
    // A named pipe with no writer would block an ordinary open for ever.
    const fs::path pipe = dir.path() / "pipe.dat";
    // Has to be an ASSERT: without the pipe the next load would throw because the file is missing,
    // and the test would pass without trying a pipe.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(inputs = inputsFromRecord(readSavedRecord(pipe)), RuntimeFailure);
    expectInputs(inputs, untouched);
}

TEST_F(SavedInputsFile, ArbitraryBytesGiveFiniteValuesOrAFailure) {
    // A fixed seed makes each run try the same bytes, so a failing round can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "0123456789+-.,EeDd \t\r\n\x1a"s + '\0';
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 199, so empty files can occur too.
        std::string bytes(random() % 200, '\0');
        for (auto& b : bytes) {
            // Even rounds draw from all byte values. Odd rounds draw from digits, signs,
            // separators and the special bytes, which form numbers and fields far more often.
            b = round % 2 == 0 ? static_cast<char>(random() % 256)
                               : alphabet[random() % alphabet.size()];
        }
        writeBytes(file, bytes);
        Inputs inputs = untouched;
        try {
            inputs = inputsFromRecord(readSavedRecord(file));
        } catch (const RuntimeFailure&) {
            // A failed load must leave no partial result. The finite check below is for loads that
            // succeed.
            expectInputs(inputs, untouched);
            continue;
        }
        for (float v : {inputs.fo, inputs.fx, inputs.R1, inputs.R2, inputs.Q1})
            EXPECT_TRUE(std::isfinite(v)) << "round " << round;
    }
}

// ---------------------------------------------------------------- writing

TEST_F(SavedInputsFile, DefaultsAreSeventeenBytes) {
    writeSavedRecord(file, recordOf(DefaultInputs));
    // Fifteen characters of values and commas, then CR LF, make the seventeen bytes.
    EXPECT_EQ(readBytes(file), "100,200,50,50,1\r\n");
    expectInputs(loadBytes(readBytes(file)), DefaultInputs);
}

// The values stand in the order of the Inputs members, with one comma and no blank between them
// and a CR LF only at the end.
TEST_F(SavedInputsFile, RecordJoinsTheNumberTexts) {
    writeSavedRecord(file, recordOf({0.001f, 12345678.0f, -5.0f, 0.0009765625f, 1.0f / 3.0f}));
    EXPECT_EQ(readBytes(file), ".001,1.234568E+07,-5,9.765625E-04,.3333333\r\n");
}

// Exact equality holds because each of these floats is the nearest one to its own printed text. It
// would fail for 12345678, which is written as 1.234568E+07 and reads back as 12345680.
TEST_F(SavedInputsFile, ValuesWithSevenDigitsSurviveARoundTrip) {
    const std::vector<Inputs> cases = {
        {0.001f, 10000.0f, 1e-8f, 0.0009765625f, 0.0001f},
        {-5.0f, 1000001.0f, 1e11f, 1e-30f, 0.0f},
        {1234.568f, 0.1f, 4.5f, 9999999.0f, -1e-8f},
    };
    for (const auto& inputs : cases) {
        writeSavedRecord(file, recordOf(inputs));
        Inputs read = untouched;
        read = inputsFromRecord(readSavedRecord(file));
        expectInputs(read, inputs);
    }
}

// Every finite float is written so that it reads back, to within the seven
// digits, never beyond the range.
TEST_F(SavedInputsFile, AnyFloatReadsBackNearItself) {
    std::mt19937 random(2024);
    // FLT_MAX could overflow on the way back if its text were rounded up. It is written as
    // 3.402823E+38, slightly below the true value, and so stays in range.
    std::vector<float> values = {FLT_MAX, -FLT_MAX, FLT_MIN, fromBits(1), fromBits(0x007FFFFF)};
    while (values.size() < 500) {
        // Random bit patterns spread over the whole exponent range, where random decimal values
        // would crowd into a few magnitudes. Infinities and NaNs are dropped on the next line.
        const float v = fromBits(static_cast<std::uint32_t>(random()));
        if (std::isfinite(v)) values.push_back(v);
    }
    // The list holds exactly 500 values, a multiple of five, so values[i + 4] stays inside it.
    for (std::size_t i = 0; i < values.size(); i += 5) {
        const Inputs written{values[i], values[i + 1], values[i + 2], values[i + 3], values[i + 4]};
        writeSavedRecord(file, recordOf(written));
        Inputs read = untouched;
        ASSERT_NO_THROW(read = inputsFromRecord(readSavedRecord(file))) << readBytes(file);
        const float pairs[][2] = {{written.fo, read.fo},
                                  {written.fx, read.fx},
                                  {written.R1, read.R1},
                                  {written.R2, read.R2},
                                  {written.Q1, read.Q1}};
        for (const auto& p : pairs) {
            // Seven digits are off by at most 5e-7 of the value, reached near 1.000000, and
            // rounding to a float adds up to 2^-24, about 0.6e-7. The added 2^-149 is one
            // subnormal step, needed where the relative part is smaller than the spacing of
            // floats.
            const double tolerance = 5.6e-7 * std::fabs(double{p[0]}) + std::ldexp(1.0, -149);
            EXPECT_NEAR(p[1], p[0], tolerance) << numberText(p[0]);
        }
    }
}

TEST_F(SavedInputsFile, SaveReplacesTheFileAndKeepsItsPermissions) {
    writeBytes(file, "a much longer old record that must not leave a tail behind\r\n");
    // 0640 differs from the 0644 and 0600 that new files commonly get, so the check below shows
    // that the old mode was carried over.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    writeSavedRecord(file, recordOf(DefaultInputs));
    EXPECT_EQ(readBytes(file), "100,200,50,50,1\r\n");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A leftover temporary file would appear here as a second name.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
}

TEST_F(SavedInputsFile, SaveThroughALinkReplacesTheFileItLeadsTo) {
    const fs::path real = dir.path() / "real.dat";
    writeBytes(real, "old\r\n");
    // The target is relative, so it is resolved from the directory of the link and not from the
    // working directory.
    fs::create_symlink("real.dat", file);
    writeSavedRecord(file, recordOf(DefaultInputs));
    // Renaming a new file onto the link's own path would replace the link and leave real.dat with
    // its old content.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readBytes(real), "100,200,50,50,1\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"real.dat", "vorb1.dat"}));
}

// The ways a save fails below all work for root too, which ignores
// permission bits: a directory that does not exist, a directory where the
// file should be, and a file-size limit that cuts the write short.
void expectSaveFailure(const fs::path& file, const Inputs& inputs) {
    try {
        // recordOf is not given the path, so a failure that names the file has to come from
        // writeSavedRecord.
        writeSavedRecord(file, recordOf(inputs));
        ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find(file.string()), std::string::npos)
            << failure.what();
    }
}

TEST_F(SavedInputsFile, SaveFailsInAMissingDirectory) {
    expectSaveFailure(dir.path() / "no-such-dir" / "vorb1.dat", DefaultInputs);
    // The save neither creates the missing directory nor leaves anything in its parent.
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(SavedInputsFile, SaveFailsOverADirectoryAndCleansUp) {
    fs::create_directory(file);
    expectSaveFailure(file, DefaultInputs);
    EXPECT_TRUE(fs::is_directory(file));
    // The failed save must remove whatever it made beside the directory.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
}

// A file the user may not write refuses the save even though its directory
// would allow the rename. Root may write anything, so as root the save runs in
// a child that has given up its rights for those of an ordinary user.
TEST_F(SavedInputsFile, SaveRefusesAFileTheUserMayNotWrite) {
    const std::string old = "1,2,3,4,5\r\n";
    writeBytes(file, old);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // Lets the child, as an ordinary user, create and rename files here, so that the file's own
    // mode 0444 is the ground for the refusal.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    // Returns a bool instead of asserting, because a failure recorded in the forked child would
    // never reach the parent's test report.
    const auto saveRefused = [&] {
        try {
            writeSavedRecord(file, recordOf(DefaultInputs));
            return false;
        } catch (const RuntimeFailure&) {
            return true;
        }
    };
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit on each path, so it does not go on with the remaining
        // tests or run destructors and exit handlers copied from the parent.
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            // The group has to go first: once setuid has given up root, setgid would no longer be
            // permitted.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
            ::_exit(saveRefused() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit code, so this must hold before WEXITSTATUS is
        // read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save went through, 2: no ordinary user";
    } else {
        EXPECT_TRUE(saveRefused());
    }
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
}

// Cuts every write off after a few bytes; writes beyond fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process. It is ignored before the limit drops, so
        // that an oversized write returns an error instead.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, which lets a process without
        // privileges raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the limit and the handler a second time, possibly while another limit
    // is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Undoes the constructor in reverse: the limit is lifted while the signal is still ignored, so
    // no write can meet the low limit with the old handler back in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SavedInputsFile, AWriteCutShortLeavesTheOldFileWhole) {
    const std::string old = "1,2,3,4,5\r\n";
    writeBytes(file, old);
    {
        // Four bytes cut the seventeen-byte record in its second value. The limit holds for the
        // whole process, so the block ends before the file is read back.
        FileSizeLimit limit(4);
        expectSaveFailure(file, DefaultInputs);
    }
    // A save that truncated the target before writing would have lost the old record by now.
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
}

TEST_F(SavedInputsFile, AValueThatCannotBeWrittenLeavesTheOldFileWhole) {
    const std::string old = "1,2,3,4,5\r\n";
    writeBytes(file, old);
    Inputs inputs = DefaultInputs;
    // R2 is the fourth value, so three good values come before the bad one. Writing them straight
    // into the file would already have damaged it.
    inputs.R2 = std::numeric_limits<float>::infinity();
    expectSaveFailure(file, inputs);
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
}

} // namespace
} // namespace vorb

namespace vorb {
namespace {

// A record as large as a disk (here a sparse 4 GB file of NUL bytes, which
// the reader skips) is refused after its first 16 MiB, not read whole.
TEST(SavedRecordBounds, AHugeFileIsNotReadWhole) {
    TempDir dir;
    const fs::path file = dir / "vorb1.dat";
    // resize_file works only on a file that exists, so an empty one is made first.
    dir.write("vorb1.dat", "");
    // The shift is done in uintmax_t because 4 << 30 is 2^32, too large for a 32-bit int.
    std::filesystem::resize_file(file, std::uintmax_t{4} << 30);
    const auto start = std::chrono::steady_clock::now();
    try {
        readSavedRecord(file);
        ADD_FAILURE() << "read";
    } catch (const RuntimeFailure& failure) {
        EXPECT_EQ(failure.what(),
                  file.string() + ": holds more than 16 MiB before its fifth value");
    }
    // The same message could also come after reading all 4 GB, so the time taken is checked as
    // well.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Just under the bound, five values still read.
    dir.write("vorb1.dat", std::string((std::size_t{16} << 20) - 20, ' ') + "1,2,3,4,5\r\n");
    // The blanks take 16 MiB less 20 bytes and the record adds 11, so the file ends 9 bytes below
    // the bound.
    EXPECT_EQ(readSavedRecord(file)[4], 5.0f);
}

} // namespace
} // namespace vorb
