// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/CommandLineHelp.h"

#include <algorithm>
#include <vector>

namespace vorb {

namespace {

// Optimal string alignment distance: insertions, deletions, substitutions
// and swaps of two neighbours each count one.
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

std::string_view bare(std::string_view name) {
    while (name.starts_with('-'))
        name.remove_prefix(1);
    return name;
}

} // namespace

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string refusalLine(std::string_view program, std::string_view why) {
    std::string line(program);
    line += ": ";
    line += oneLine(std::string(why));
    line += " (see ";
    line += program;
    line += " --help)";
    return line;
}

std::optional<std::string> likelyMeant(std::string_view typed, std::span<const std::string> known) {
    typed = typed.substr(0, typed.find('='));
    const std::string_view word = bare(typed);
    if (word.empty()) return std::nullopt;
    const std::size_t allowed = word.size() <= 4 ? 1 : 2;
    std::optional<std::string> best;
    std::size_t bestDistance = allowed + 1;
    bool tie = false;
    for (const std::string& name : known) {
        const std::size_t distance = editDistance(word, bare(name));
        if (distance == 0 && typed == name) return std::nullopt; // no slip at all
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && best && *best != name) {
            tie = true;
        }
    }
    if (!best || tie) return std::nullopt;
    return best;
}

} // namespace vorb
