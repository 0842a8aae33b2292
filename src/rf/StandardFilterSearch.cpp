// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/StandardFilterSearch.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace vorb::rf {
namespace {

constexpr int kRippleSteps = 240;

// Where the capacitors sit among the arms, and their values.
std::vector<double*> capacitors(FilterDesign& design) {
    std::vector<double*> out;
    for (FilterArm& arm : design.arms)
        for (FilterElement& e : arm.elements)
            if (e.kind == ElementKind::C) out.push_back(&e.value);
    return out;
}

std::vector<double> capacitorValues(const FilterSpec& req) {
    FilterDesign d = synthesizeFilter(req);
    std::vector<double> values;
    for (double* c : capacitors(d))
        values.push_back(*c);
    return values;
}

// A point of the search: the ripple, and the standard value the first
// capacitor is put on (which fixes the cutoff).
struct Candidate {
    double rippleDb;
    double fc;
    std::vector<double> targets; // the standard values the capacitors are put on
    double worst;                // the largest |C / target - 1|
};

double worstDeviation(const std::vector<double>& ideal, const std::vector<double>& targets) {
    double worst = 0;
    for (std::size_t i = 0; i < ideal.size(); ++i)
        worst = std::max(worst, std::fabs(ideal[i] / targets[i] - 1));
    return worst;
}

// The capacitors at the ripple with the cutoff that puts the first one on
// anchor: they scale as 1 / fc.
struct Scaled {
    double fc;
    std::vector<double> values;
};
Scaled scaledTo(FilterSpec req, double rippleDb, double anchor) {
    req.rippleDb = rippleDb;
    std::vector<double> values = capacitorValues(req);
    const double scale = values[0] / anchor;
    for (double& v : values)
        v /= scale;
    return {req.fc * scale, values};
}

// The ripple between lo and hi at which the capacitors (with the first kept
// on its value) come nearest to the targets: a golden-section search, on the
// ripple's logarithm, of the largest deviation.
Candidate refine(const FilterSpec& req, const std::vector<double>& targets, double lo, double hi) {
    auto cost = [&](double logR) {
        return worstDeviation(scaledTo(req, portable::exp(logR), targets[0]).values, targets);
    };
    const double phi = (std::sqrt(5.0) - 1) / 2;
    double a = portable::log(lo), b = portable::log(hi);
    double x1 = b - phi * (b - a), x2 = a + phi * (b - a);
    double f1 = cost(x1), f2 = cost(x2);
    for (int i = 0; i < 100 && b - a > 1e-13; ++i) {
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - phi * (b - a);
            f1 = cost(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + phi * (b - a);
            f2 = cost(x2);
        }
    }
    const double r = portable::exp(f1 < f2 ? x1 : x2);
    const Scaled s = scaledTo(req, r, targets[0]);
    return {r, s.fc, targets, worstDeviation(s.values, targets)};
}

// The candidates on one ripple: each standard value in the first
// capacitor's range puts the others somewhere; their nearest values are the
// targets.
void candidatesAt(const StandardCapacitorQuery& q, double rippleDb, std::vector<Candidate>& out) {
    FilterSpec req = q.base;
    req.fc = q.fcMin;
    req.rippleDb = rippleDb;
    const std::vector<double> atMin = capacitorValues(req);
    const double highest = atMin[0];
    const double lowest = atMin[0] * q.fcMin / q.fcMax;
    for (long k = floorPlace(q.series, highest); standardValue(q.series, k) >= lowest; --k) {
        const double anchor = standardValue(q.series, k);
        if (anchor > highest) continue;
        const Scaled s = scaledTo(req, rippleDb, anchor);
        std::vector<double> targets;
        for (double v : s.values)
            targets.push_back(snapToSeries(q.series, v));
        out.push_back({rippleDb, s.fc, targets, worstDeviation(s.values, targets)});
    }
}

StandardCapacitorDesign build(const StandardCapacitorQuery& q, const Candidate& c) {
    FilterSpec req = q.base;
    req.fc = c.fc;
    req.rippleDb = c.rippleDb;
    StandardCapacitorDesign out{synthesizeFilter(req), 1, c.worst};
    const std::vector<double*> caps = capacitors(out.design);
    for (std::size_t i = 0; i < caps.size(); ++i)
        *caps[i] = c.targets[i];
    out.swr = q.base.type == FilterType::butterworth ? 1 : swrFromRipple(c.rippleDb);
    return out;
}

} // namespace

std::optional<StandardCapacitorDesign>
searchStandardCapacitors(const StandardCapacitorQuery& query) {
    FilterSpec probe = query.base;
    probe.fc = query.fcMin;
    if (probe.type != FilterType::butterworth) probe.rippleDb = rippleFromSwr(query.maxSwr);
    if (const auto problem = filterSpecProblem(probe)) throw std::invalid_argument(*problem);
    if (!(query.fcMax >= query.fcMin)) throw std::invalid_argument("the cutoff's range is empty");

    std::vector<double> ripples;
    if (query.base.type == FilterType::butterworth) {
        ripples.push_back(0);
    } else {
        const double lo = portable::log(rippleFromSwr(kLowestSearchedSwr));
        const double hi = portable::log(rippleFromSwr(query.maxSwr));
        for (int i = 0; i <= kRippleSteps; ++i)
            ripples.push_back(portable::exp(lo + (hi - lo) * i / kRippleSteps));
    }
    // The grid's near misses name the standard values worth aiming at; for
    // each set of them the ripple is then refined over the whole range (the
    // capacitors' ratios change monotonically with the ripple).
    std::vector<Candidate> near;
    for (double r : ripples)
        candidatesAt(query, r, near);
    std::vector<std::vector<double>> aims;
    std::vector<Candidate> found;
    for (Candidate& c : near) {
        if (ripples.size() > 1) {
            if (c.worst > 0.05 || std::find(aims.begin(), aims.end(), c.targets) != aims.end())
                continue;
            aims.push_back(c.targets);
            c = refine(probe, c.targets, ripples.front(), ripples.back());
        }
        if (c.worst <= query.tolerance && c.fc >= query.fcMin * (1 - 1e-12) &&
            c.fc <= query.fcMax * (1 + 1e-12))
            found.push_back(c);
    }
    std::optional<StandardCapacitorDesign> best;
    double bestLoss = 0;
    for (const Candidate& c : found) {
        StandardCapacitorDesign d = build(query, c);
        if (d.swr > query.maxSwr * (1 + 1e-9)) continue;
        const double loss = query.rejectAt > 0 ? -filterGainDb(d.design, query.rejectAt) : 0;
        const bool better =
            !best || (query.rejectAt > 0 ? loss > bestLoss + 1e-9 : d.swr < best->swr);
        if (better) {
            best = std::move(d);
            bestLoss = loss;
        }
    }
    return best;
}

} // namespace vorb::rf
