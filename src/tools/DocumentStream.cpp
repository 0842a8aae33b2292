// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/DocumentStream.h"

#include "tools/SweepChunks.h"
#include "tools/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vorb::tools {

namespace {

constexpr int kIndent = 2;

bool holdsPlaceholder(const Json& value) {
    if (value.is_binary()) return true;
    if (!value.is_structured()) return false;
    for (const Json& v : value)
        if (holdsPlaceholder(v)) return true;
    return false;
}

// A number as the JSON library writes a double: the shortest text that reads
// back as it, a fraction or an exponent marking it as one, null when it is
// not finite.
void writeNumber(TextWriter& out, double value) {
    if (!std::isfinite(value)) return out.put("null");
    char* start = out.at();
    out.number(value);
    if (std::find_if(start, out.at(), [](char c) { return c == '.' || c == 'e'; }) == out.at())
        out.put(".0");
}

// What a column's chunks need worked out.
unsigned figureOf(SweepColumn column) {
    switch (column) {
    case SweepColumn::G_dB:
        return rf::kGain;
    case SweepColumn::RL_dB:
        return rf::kReturnLoss;
    case SweepColumn::dissipated_dB:
        return rf::kDissipated;
    default:
        return rf::kDelay;
    }
}

// One network's figures at every row of the sweep, kept from the first of
// its columns for the others, when they fit in what the document may take.
struct KeptFigures {
    bool fit = false;
    std::optional<std::size_t> network;
    std::vector<rf::SweepFigures> rows;
};

double valueOf(SweepColumn column, const rf::SweepFigures& p) {
    switch (column) {
    case SweepColumn::G_dB:
        return p.G_dB;
    case SweepColumn::RL_dB:
        return p.RL_dB;
    case SweepColumn::dissipated_dB:
        return p.dissipated_dB;
    default:
        return p.groupDelay_s * 1e9;
    }
}

void writeColumn(const Json& placeholder, const Analysis& run, const std::string& indent,
                 KeptFigures& kept, const ByteSink& sink) {
    const auto column = static_cast<SweepColumn>(placeholder.get_binary().subtype());
    const std::size_t network = placeholder.get_binary().at(0);
    const std::string separator = ",\n" + indent + std::string(kIndent, ' ');
    sink("[");
    const std::string_view first = std::string_view(separator).substr(1);
    const std::size_t most = separator.size() + kShortestChars + 2;
    const auto number = [&](TextWriter& out, std::size_t row, double value) {
        out.put(row == 0 ? first : std::string_view(separator));
        writeNumber(out, value);
    };
    if (column == SweepColumn::f_MHz) {
        writeSweepRows(
            run,
            [&](std::size_t begin, std::size_t end, std::string& text) {
                TextWriter out(text, (end - begin) * most);
                for (std::size_t row = begin; row < end; ++row)
                    number(out, row, run.sweep[row] / 1e6);
            },
            sink);
    } else if (kept.fit && kept.network == network) {
        writeSweepRows(
            run,
            [&](std::size_t begin, std::size_t end, std::string& text) {
                TextWriter out(text, (end - begin) * most);
                for (std::size_t row = begin; row < end; ++row)
                    number(out, row, valueOf(column, kept.rows[row]));
            },
            sink);
    } else {
        // The network's first column: every figure is worked out, and kept
        // for the rest when they fit; each row is its chunk's alone.
        if (kept.fit) {
            kept.network = network;
            kept.rows.resize(run.sweep.size());
        }
        writeSweepFigures(run,
                          [&](const SweepChunk& c, std::string& text) {
                              TextWriter out(text, (c.end - c.begin) * most);
                              for (std::size_t row = c.begin; row < c.end; ++row) {
                                  const rf::SweepFigures& p = c.at(network, row);
                                  if (kept.fit) kept.rows[row] = p;
                                  number(out, row, valueOf(column, p));
                              }
                          },
                          sink, {network, kept.fit ? rf::kEveryFigure : figureOf(column)});
    }
    sink("\n" + indent + "]");
}

void writeValue(const Json& value, const Analysis& run, int depth, KeptFigures& kept,
                const ByteSink& sink) {
    const std::string indent(static_cast<std::size_t>(depth * kIndent), ' ');
    if (value.is_binary()) return writeColumn(value, run, indent, kept, sink);
    if (!holdsPlaceholder(value)) {
        // Laid out by the library, each line then moved in to this depth.
        std::string text;
        for (char c : value.dump(kIndent)) {
            text += c;
            if (c == '\n') text += indent;
        }
        return sink(text);
    }
    // An object holding placeholders (an array never does).
    const std::string inner = indent + std::string(kIndent, ' ');
    sink("{\n");
    bool first = true;
    for (const auto& [key, v] : value.items()) {
        sink((first ? "" : ",\n") + inner + Json(key).dump() + ": ");
        first = false;
        writeValue(v, run, depth + 1, kept, sink);
    }
    sink("\n" + indent + "}");
}

} // namespace

Json sweepColumn(SweepColumn column, std::size_t network) {
    return Json::binary({static_cast<std::uint8_t>(network)}, static_cast<std::uint8_t>(column));
}

void writeDocument(const Json& doc, const Analysis& run, const ByteSink& sink,
                   std::size_t figureBytes) {
    KeptFigures kept;
    kept.fit = run.sweep.size() <= figureBytes / sizeof(rf::SweepFigures);
    writeValue(doc, run, 0, kept, sink);
    sink("\n");
}

} // namespace vorb::tools
