// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The amateur bands a transmitter's tank is switched through: their edges
// (ITU Region 2, the widest allocation; 60 m the WRC-15 band common to all
// regions) and the frequency each is designed at, the geometric mean of its
// edges, so that the tuning runs the same ratio either way to the edges.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorb::rf {

struct Band {
    std::string name; // "40m", or a range as given: "3.5-4.0"
    double low_Hz = 0, high_Hz = 0;
    double design_Hz() const;
};

struct BandEdges {
    const char* name;
    double low_MHz, high_MHz;
};

// 160m to 6m, lowest first.
std::span<const BandEdges> amateurBands();
// The bands designed when none are named: 160m to 10m.
std::vector<Band> defaultHfBands();

// A band's name from the table, or a range in MHz "LOW-HIGH" with 0 < LOW < HIGH.
// Anything else is refused (std::invalid_argument naming the text and the bands).
Band parseBand(std::string_view text);
// Names or ranges separated by blanks or commas.
std::vector<Band> parseBands(std::string_view list);

} // namespace vorb::rf
