// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The rows ngspice prints for the exported netlist: index, frequency, then G
// and RL of the lowpass and of the highpass.
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {

struct SpiceRow {
    double f, G[2], RL[2]; // lowpass, highpass
};

inline std::vector<SpiceRow> printedRows(const std::string& output) {
    std::vector<SpiceRow> rows;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] < '0' || line[0] > '9' || line.find('\t') == std::string::npos)
            continue;
        std::istringstream fields(line);
        int index = 0;
        SpiceRow r{};
        if (fields >> index >> r.f >> r.G[0] >> r.RL[0] >> r.G[1] >> r.RL[1]) rows.push_back(r);
    }
    return rows;
}

} // namespace vorb::test
