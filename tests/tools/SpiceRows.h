// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The rows ngspice prints for the exported netlist: index, frequency, then G
// and RL of each network in turn (the pair's lowpass and highpass unless
// told how many).
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {

struct SpiceRow {
    double f = 0;
    std::vector<double> G, RL; // by network
};

inline std::vector<SpiceRow> printedRows(const std::string& output, std::size_t networks = 2) {
    std::vector<SpiceRow> rows;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] < '0' || line[0] > '9' || line.find('\t') == std::string::npos)
            continue;
        std::istringstream fields(line);
        int index = 0;
        SpiceRow r;
        r.G.resize(networks);
        r.RL.resize(networks);
        bool read = static_cast<bool>(fields >> index >> r.f);
        for (std::size_t n = 0; read && n < networks; ++n)
            read = static_cast<bool>(fields >> r.G[n] >> r.RL[n]);
        if (read) rows.push_back(r);
    }
    return rows;
}

} // namespace vorb::test
