// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The document's sweep columns with each network's figures kept from its
// first column for the others, against each column working out its own.
#include "tools/DocumentStream.h"

#include "calc/SectionCalculation.h"
#include "rf/Topology.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace vorb::tools {
namespace {

std::string written(const Json& doc, const Analysis& run, std::size_t figureBytes) {
    std::string text;
    writeDocument(
        doc, run, [&](std::string_view bytes) { text += bytes; }, figureBytes);
    return text;
}

// 5001 points on three threads, so that chunks end inside the sweep; the
// columns in an order that goes back to a network after the other, and
// asks for a network's columns in any order.
TEST(DocumentStream, KeptFiguresWriteWhatEachColumnWorksOutAlone) {
    RunPlan plan;
    plan.inputs = DefaultInputs;
    plan.state = calculateSection(DefaultInputs);
    plan.QuL = 100;
    plan.QuC = 400;
    plan.law = rf::QLaw::constant;
    plan.sweep = {10e6, 1000e6, 5001, false, true, 3};
    plan.needs.sweep = true;
    const Analysis run = analyse(plan, rf::pairTopologies());
    ASSERT_EQ(run.networks.size(), 2U);
    const Json doc = {
        {"f_MHz", sweepColumn(SweepColumn::f_MHz)},
        {"a",
         {{"delay", sweepColumn(SweepColumn::group_delay_ns, 0)},
          {"G", sweepColumn(SweepColumn::G_dB, 0)}}},
        {"b",
         {{"RL", sweepColumn(SweepColumn::RL_dB, 1)},
          {"lost", sweepColumn(SweepColumn::dissipated_dB, 1)}}},
        {"c",
         {{"lost", sweepColumn(SweepColumn::dissipated_dB, 0)},
          {"RL", sweepColumn(SweepColumn::RL_dB, 0)},
          {"G", sweepColumn(SweepColumn::G_dB, 1)}}},
    };
    const std::string alone = written(doc, run, 0);
    // Said by where the texts first differ, rather than by both of them.
    const auto same = [&](const std::string& text) {
        const auto at = std::mismatch(text.begin(), text.end(), alone.begin(), alone.end());
        return testing::AssertionResult(text == alone)
               << "they differ from byte " << (at.first - text.begin());
    };
    EXPECT_TRUE(same(written(doc, run, kDocumentFigureBytes)));
    // Too little room for this sweep's figures: each column on its own.
    EXPECT_TRUE(same(written(doc, run, 5000 * sizeof(rf::SweepFigures))));
    EXPECT_GT(alone.size(), 9 * 5001 * 10U);
    EXPECT_EQ(alone.find("null"), std::string::npos);
}

} // namespace
} // namespace vorb::tools
