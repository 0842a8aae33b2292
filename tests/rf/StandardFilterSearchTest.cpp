// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/StandardFilterSearch.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorb::rf {
namespace {

StandardCapacitorQuery chebyshevQuery(int order, double fcMin, double fcMax, double maxSwr,
                                      ESeries series) {
    StandardCapacitorQuery q;
    q.base.type = FilterType::chebyshev;
    q.base.order = order;
    q.fcMin = fcMin;
    q.fcMax = fcMax;
    q.maxSwr = maxSwr;
    q.series = series;
    return q;
}

// Where the loss first reaches dB, above the passband.
double lossEdge(const FilterDesign& d, double dB) {
    double lo = d.req.fc, hi = 10 * d.req.fc;
    for (int i = 0; i < 100; ++i) {
        const double mid = std::sqrt(lo * hi);
        (-filterGainDb(d, mid) < dB ? lo : hi) = mid;
    }
    return hi;
}

std::vector<double> values(const FilterDesign& d, ElementKind kind) {
    std::vector<double> out;
    for (const FilterArm& arm : d.arms)
        for (const FilterElement& e : arm.elements)
            if (e.kind == kind) out.push_back(e.value);
    return out;
}

// The ARRL Handbook's table of standard-value-capacitor Chebyshev lowpass
// filters (by Ed Wetherhold, W3NQN), 7 elements at 50 ohm, design 25:
// fco 1.68 MHz, 3 dB at 1.93 MHz, 20 dB at 2.35 MHz, 40 dB at 3.03 MHz, SWR
// 1.099; C1,7 1500 pF, L2,6 6.58 uH, C3,5 3300 pF, L4 7.72 uH.
TEST(StandardFilterSearch, ReproducesThePublishedSevenElementDesign) {
    StandardCapacitorQuery q = chebyshevQuery(7, 1.6e6, 1.76e6, 1.1, ESeries::E12);
    q.rejectAt = 3.5e6;
    const auto found = searchStandardCapacitors(q);
    ASSERT_TRUE(found.has_value());
    const FilterDesign& d = found->design;
    EXPECT_NEAR(d.req.fc / 1e6, 1.68, 0.005);
    EXPECT_NEAR(found->swr, 1.099, 0.0005);
    EXPECT_NEAR(lossEdge(d, 3) / 1e6, 1.93, 0.005);
    EXPECT_NEAR(lossEdge(d, 20) / 1e6, 2.35, 0.005);
    EXPECT_NEAR(lossEdge(d, 40) / 1e6, 3.03, 0.005);
    const std::vector<double> C = values(d, ElementKind::C), L = values(d, ElementKind::L);
    const std::vector<double> printedC = {1500e-12, 3300e-12, 3300e-12, 1500e-12};
    const std::vector<double> printedL = {6.58e-6, 7.72e-6, 6.58e-6};
    ASSERT_EQ(C.size(), 4u);
    ASSERT_EQ(L.size(), 3u);
    for (std::size_t i = 0; i < C.size(); ++i)
        EXPECT_NEAR(C[i], printedC[i], 1e-18);
    for (std::size_t i = 0; i < L.size(); ++i)
        EXPECT_NEAR(L[i], printedL[i], 0.005e-6);
    EXPECT_LT(found->worstDeviation, 1e-9);
}

TEST(StandardFilterSearch, FoundDesignsKeepToTheirLimits) {
    struct Case {
        int order;
        FilterForm form;
        double fcMin, fcMax, maxSwr;
        ESeries series;
    };
    const Case cases[] = {{5, FilterForm::pi, 8.03e6, 12.7e6, 1.2, ESeries::E12},
                          {7, FilterForm::t, 8.03e6, 12.7e6, 1.3, ESeries::E24},
                          {9, FilterForm::pi, 3.0e6, 6.0e6, 1.5, ESeries::E24},
                          {3, FilterForm::pi, 15.8e6, 25.4e6, 1.5, ESeries::E12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n=" + std::to_string(c.order));
        StandardCapacitorQuery q = chebyshevQuery(c.order, c.fcMin, c.fcMax, c.maxSwr, c.series);
        q.base.form = c.form;
        q.rejectAt = 2 * c.fcMin;
        const auto found = searchStandardCapacitors(q);
        ASSERT_TRUE(found.has_value());
        const FilterDesign& d = found->design;
        EXPECT_GE(d.req.fc, c.fcMin * (1 - 1e-9));
        EXPECT_LE(d.req.fc, c.fcMax * (1 + 1e-9));
        EXPECT_LE(found->swr, c.maxSwr * (1 + 1e-9));
        EXPECT_LE(found->worstDeviation, q.tolerance);
        for (double C : values(d, ElementKind::C))
            EXPECT_DOUBLE_EQ(C, snapToSeries(c.series, C));
        // The coils as the synthesis gives them for the ripple and cutoff found.
        const FilterDesign ideal = synthesizeFilter(d.req);
        EXPECT_EQ(values(d, ElementKind::L), values(ideal, ElementKind::L));
        // Within the tolerance the response stays the ideal one's.
        double worstSwrLoss = 0;
        for (int i = 0; i <= 400; ++i)
            worstSwrLoss = std::max(worstSwrLoss, -filterGainDb(d, d.req.fc * i / 400.0));
        EXPECT_LT(worstSwrLoss, rippleFromSwr(c.maxSwr) + 0.05);
    }
}

TEST(StandardFilterSearch, NothingWhenNoDesignFits) {
    // One part in 10^4 of cutoff for five free capacitors with a 0.01 %
    // tolerance: nothing lands.
    StandardCapacitorQuery q = chebyshevQuery(9, 5.0e6, 5.0005e6, 1.05, ESeries::E12);
    q.tolerance = 1e-4;
    EXPECT_FALSE(searchStandardCapacitors(q).has_value());
    q.base.order = 4;
    EXPECT_THROW((void)searchStandardCapacitors(q), std::invalid_argument);
}

} // namespace
} // namespace vorb::rf
