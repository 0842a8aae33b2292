// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Prints a synthesised ladder's transducer gain over 0.1 fc to 10 fc, for a
// check by a program of someone else's making (filter_prototype_check.py).
//
//   vorb_filter_sweep TYPE FORM ORDER RIPPLE_DB STOP_DB R1 R2 POINTS
//
// Output: "fs FS_OVER_FC"; one "arm series|shunt KIND VALUE [KIND VALUE]"
// line per arm from the R1 end; then one "F_OVER_FC GAIN_DB" line per point,
// logarithmically spaced; fc is 1 MHz.
#include "rf/FilterSynthesis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    using namespace vorb::rf;
    if (argc != 9) {
        std::fprintf(stderr, "usage: %s TYPE FORM ORDER RIPPLE_DB STOP_DB R1 R2 POINTS\n", argv[0]);
        return 2;
    }
    try {
        FilterSpec req;
        req.type = parseFilterType(argv[1]).value();
        req.form = parseFilterForm(argv[2]).value();
        req.order = std::atoi(argv[3]);
        req.fc = 1e6;
        req.rippleDb = std::atof(argv[4]);
        req.stopDb = std::atof(argv[5]);
        req.R1 = std::atof(argv[6]);
        req.R2 = std::atof(argv[7]);
        const int points = std::atoi(argv[8]);
        const FilterDesign design = synthesizeFilter(req);
        std::printf("fs %.17g\n", design.fs / req.fc);
        for (const FilterArm& arm : design.arms) {
            std::printf("arm %s", arm.place == ArmPlace::series ? "series" : "shunt");
            for (const FilterElement& e : arm.elements)
                std::printf(" %c %.17g", e.kind == ElementKind::L ? 'L' : 'C', e.value);
            std::printf("\n");
        }
        for (int i = 0; i < points; ++i) {
            const double x = std::pow(10.0, -1.0 + 2.0 * i / (points - 1));
            std::printf("%.17g %.17g\n", x, filterGainDb(design, x * req.fc));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
