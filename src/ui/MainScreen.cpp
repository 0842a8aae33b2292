// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/MainScreen.h"

#include "calc/StoredFloat.h"
#include "device/ScreenDevice.h"
#include "ui/Look.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace vorb {

namespace {

using Place = look::TextPlace;

// Prints the main screen's labels, inputs, design values and response tables at fixed places. The
// places and most number pictures are constants at the top, and all output goes through printAt or
// printValues, which set the cursor before they write, so no call depends on where the last one
// left it. The colour is different: only printStaticLabels and printInputFields set it, and the
// other functions print in whatever colour the device then has.
struct Label {
    Place at;
    std::string_view text;
};

using look::kLabelColour;
using look::kValueColour;

// The static labels in the order they are printed; the character 242 between
// R1 and R2 makes row 6 read R1 >= R2.
constexpr std::array kStaticLabels = {
    Label{{6, 3}, "  R1   R2 "}, Label{{6, 8}, "\xF2"}, Label{{8, 9}, "R1"},   Label{{8, 33}, "R2"},
    Label{{6, 23}, "Ls"},        Label{{13, 9}, "C1"},  Label{{13, 30}, "C2"}, Label{{6, 56}, "C1"},
    Label{{6, 65}, "C2"},        Label{{13, 58}, "Lp"}, Label{{8, 45}, "R1"},  Label{{8, 69}, "R2"},
    Label{{11, 9}, "Q1"},        Label{{11, 33}, "Q2"},
};

constexpr std::array kCaptions = {Label{{4, 18}, "Lowpass"}, Label{{4, 53}, "Highpass"}};

constexpr std::array kRowLabels = {
    Label{{21, 3}, "fo/3"}, Label{{22, 3}, "fo/2"}, Label{{23, 3}, "fo"},
    Label{{24, 3}, "2*fo"}, Label{{25, 3}, "3*fo"},
};
constexpr Label kTableHeader{{17, 27}, "G        RL                        G        RL"};

// Input fields.
constexpr Place kFoField{15, 3};
constexpr std::string_view kFoPicture = "fo =######.### MHz";
// Each resistance stands on the screen twice, once for the lowpass and once for the highpass
// circuit, so both places must be written when it changes.
constexpr std::array kR1Fields = {Place{9, 6}, Place{9, 42}};
constexpr std::array kR2Fields = {Place{9, 30}, Place{9, 66}};
constexpr std::string_view kOhmPicture = "#####.# ohm";
// Two columns left of kQ1Field with a picture two characters longer, so the decimal point stays in
// column 15 in both (10 + 5 and 12 + 3) and the wider print covers the narrower one.
constexpr Place kQ1TunedField{11, 10};
constexpr std::string_view kQ1TunedPicture = "#####.#";
constexpr Place kQ1Field{11, 12};
constexpr Place kQ2Field{11, 36};
constexpr std::string_view kQPicture = "###.#";
constexpr Place kFxField{19, 3};
constexpr std::string_view kFxPicture = "fx  ######.### MHz";

// Design values, each with its unit choice: above `upper` (when there is
// one) a text, above 1000 the larger unit, otherwise the smaller.
struct UnitField {
    Place at;
    std::string_view largePicture; // value / 1000
    std::string_view smallPicture;
    bool tooLargeText; // a highpass series capacitor
};

// Nine characters, the width of the capacitor pictures, so that it covers a value printed there
// before.
constexpr std::string_view kTooLargeText = "   >>    ";
// Both limits are in the smaller unit, the one in which the values arrive.
constexpr float kTooLargeLimit = 100000.0f;
constexpr float kUnitLimit = 1000.0f;

// The two pictures of a field are equally wide, so a value that changes its unit overwrites the
// old one completely. Keep them so when changing one.
constexpr UnitField kLowpassC1{{13, 11}, "###.## nF", "####.# pF", false};
constexpr UnitField kLowpassC2{{13, 32}, "###.## nF", "####.# pF", false};
constexpr UnitField kLs{{7, 18}, "#####.## uH", "######.# nH", false};
constexpr UnitField kHighpassC1{{7, 52}, "###.## nF", "####.# pF", true};
constexpr UnitField kHighpassC2{{7, 61}, "###.## nF", "####.# pF", true};
constexpr UnitField kLp{{13, 60}, "####.## uH", "#####.# nH", false};

// The response table: row 19 holds fx, rows 21 to 25 the harmonics.
constexpr int kFxTableRow = 19;
constexpr int kFirstHarmonicRow = 21;
constexpr int kLowpassColumn = 8;
constexpr int kHighpassColumn = 57;

void printAt(ScreenDevice& device, const Label& label) {
    device.setCursor(label.at.row, label.at.column);
    device.printLine(label.text);
}

void printValues(ScreenDevice& device, Place at, std::string_view picture,
                 std::initializer_list<float> values) {
    device.setCursor(at.row, at.column);
    device.printFormatted(picture, values);
}

// A highpass capacitor of 1500 pF prints as 1.50 nF, one of exactly 1000 pF stays in pF, and one
// of 150000 pF gives the text. A lowpass capacitor of 150000 pF has no such text and prints as
// 150.00 nF.
void showUnitField(ScreenDevice& device, const UnitField& field, float value) {
    // Tested first, because a value above this limit is above kUnitLimit too.
    if (field.tooLargeText && value > kTooLargeLimit) {
        printAt(device, Label{field.at, kTooLargeText});
    } else if (value > kUnitLimit) {
        printValues(device, field.at, field.largePicture, {store(Ext{value} / 1000.0f)});
    } else {
        printValues(device, field.at, field.smallPicture, {value});
    }
}

} // namespace

void printStaticLabels(ScreenDevice& device) {
    device.setTextColour(kLabelColour);
    // The order counts: the first label covers columns 3 to 12 of row 6, and the second then puts
    // its character into the blank column 8. The other way round, the first label's spaces would
    // wipe it.
    for (const Label& label : kStaticLabels)
        printAt(device, label);
}

// Sets no colour, so the captions take the one set before the call.
void printCaptions(ScreenDevice& device) {
    for (const Label& label : kCaptions)
        printAt(device, label);
}

// The value colour set here also holds for the row labels and the table header, and it stays set
// on return.
void printInputFields(ScreenDevice& device, const Inputs& inputs) {
    device.setTextColour(kValueColour);
    showFo(device, inputs);
    showR1(device, inputs);
    showR2(device, inputs);
    printValues(device, kQ1Field, kQPicture, {inputs.Q1});
    printValues(device, kFxField, kFxPicture, {inputs.fx});
    for (const Label& label : kRowLabels)
        printAt(device, label);
    printAt(device, kTableHeader);
}

// Rewrites this one field without setting a colour, so it can serve both the full print above and
// a change of fo alone.
void showFo(ScreenDevice& device, const Inputs& inputs) {
    printValues(device, kFoField, kFoPicture, {inputs.fo});
}

void showR1(ScreenDevice& device, const Inputs& inputs) {
    for (Place at : kR1Fields)
        printValues(device, at, kOhmPicture, {inputs.R1});
}

void showR2(ScreenDevice& device, const Inputs& inputs) {
    for (Place at : kR2Fields)
        printValues(device, at, kOhmPicture, {inputs.R2});
}

void showQ1Tuned(ScreenDevice& device, const Inputs& inputs) {
    printValues(device, kQ1TunedField, kQ1TunedPicture, {inputs.Q1});
}

// Q1 comes from the inputs and Q2 from the design, so the two arguments have to belong together or
// the screen shows a mixed state.
void showDesign(ScreenDevice& device, const Inputs& inputs, const SectionDesign& design) {
    printValues(device, kQ1Field, kQPicture, {inputs.Q1});
    printValues(device, kQ2Field, kQPicture, {design.Q2});
    showUnitField(device, kLowpassC1, design.lowpass.C1);
    showUnitField(device, kLowpassC2, design.lowpass.C2);
    showUnitField(device, kLs, design.lowpass.Ls);
    showUnitField(device, kHighpassC1, design.highpass.C1);
    showUnitField(device, kHighpassC2, design.highpass.C2);
    showUnitField(device, kLp, design.highpass.Lp);
}

// Only the lowpass branch prints the frequencies; the highpass half shares its rows and relies on
// them being there. RL is a single value for each network and stands in the fx row alone.
void showResponse(ScreenDevice& device, Network network, const ResponseTable& table) {
    if (network == Network::lowpass) {
        const auto& lp = table.lowpass;
        // The decimal point of the frequency falls in column 13 (8 + 5), where kFxPicture has it
        // too (3 + 10), so this print lies exactly over the fx field.
        printValues(device, {kFxTableRow, kLowpassColumn}, "#####.### MHz ####.# dB ####.# dB ",
                    {table.freq[kFxRow], lp.G[kFxRow], lp.RL});
        // The entries before kFxRow are the harmonics, and their order must be that of kRowLabels:
        // k = 2 goes to row 23, which is labelled fo.
        for (int k = 0; k < kFxRow; ++k) {
            printValues(device, {kFirstHarmonicRow + k, kLowpassColumn}, "#####.### MHz ####.# dB",
                        {table.freq[k], lp.G[k]});
        }
    } else {
        const auto& hp = table.highpass;
        printValues(device, {kFxTableRow, kHighpassColumn}, "####.# dB ####.# dB ",
                    {hp.G[kFxRow], hp.RL});
        // The same rows as in the lowpass half, so that each G stands beside its frequency.
        for (int k = 0; k < kFxRow; ++k) {
            printValues(device, {kFirstHarmonicRow + k, kHighpassColumn}, "####.# dB", {hp.G[k]});
        }
    }
}

} // namespace vorb
