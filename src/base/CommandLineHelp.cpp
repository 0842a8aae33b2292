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

namespace {

// The length of the UTF-8 sequence that starts text[i], or 0 when none does
// (a stray byte, a sequence cut short or a C1 control, which a terminal may
// take as the start of a command).
std::size_t sequenceAt(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0                 ? (lead <= 0xEF ? 3 : 0)
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (lead == 0xC2 && byte(i + 1) < 0xA0) return 0; // U+0080 to U+009F
    return length;
}

// Kept whole up to this length; a longer text keeps its start and its end,
// where the reason is.
constexpr std::size_t kLongestLine = 1000;
constexpr std::size_t kKeptEnd = 200;

} // namespace

std::string oneLine(std::string text) {
    std::string line;
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            line += ' ';
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            line += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? sequenceAt(text, i) : 0; length > 0) {
            line.append(text, i, length);
            i += length;
        } else {
            line += "\\x";
            line += hex[c >> 4];
            line += hex[c & 15];
            ++i;
        }
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    if (line.size() > kLongestLine) {
        std::size_t head = kLongestLine - kKeptEnd;
        std::size_t tail = line.size() - kKeptEnd;
        // Cut between characters, not inside one.
        while (head > 0 && (static_cast<unsigned char>(line[head]) & 0xC0) == 0x80)
            --head;
        while (tail < line.size() && (static_cast<unsigned char>(line[tail]) & 0xC0) == 0x80)
            ++tail;
        line = line.substr(0, head) + " [" + std::to_string(tail - head) + " bytes left out] " +
               line.substr(tail);
    }
    return line;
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
    // No option's name is this long; nor is any slip for one.
    if (word.empty() || word.size() > 64) return std::nullopt;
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
