// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The load a load text names, at the frequencies given: one line
// "f re im" (Hz, ohm) for each, so that another tool can read them back.
// Usage: vorb_load_probe LOAD FO_HZ F_HZ...
#include "rf/Load.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LOAD FO_HZ F_HZ...\n", argv[0]);
        return 2;
    }
    try {
        const vorb::rf::Load load = vorb::rf::loadFromText(argv[1], std::stod(argv[2]));
        for (int i = 3; i < argc; ++i) {
            const double f = std::stod(argv[i]);
            const vorb::rf::Complex Z = load.impedance(f);
            std::printf("%.17g %.17g %.17g\n", f, Z.real(), Z.imag());
        }
    } catch (const vorb::rf::LoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
