// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What every run of vorb-design must be, whatever its command line: it ends
// with status 0, 1 or 2 and never with a signal; a failure says one line on
// standard error and nothing on standard output; a success says nothing on
// standard error and every number it writes, in the report and in each file,
// is finite and reads back as a number. Shared by the tests and the fuzz
// target of the whole command line.
#include "tools/Command.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorb::test {

// The first word in the text that is no finite number but reads as one
// ("nan", "inf", "-inf", "1e999"), if any.
inline std::optional<std::string> nonFiniteWord(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto separator = [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '(' ||
                   c == ')' || c == '=' || c == ':' || c == '"' || c == '[' || c == ']';
        };
        while (i < text.size() && separator(text[i]))
            ++i;
        std::size_t end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        std::string word(text.substr(i, end - i));
        i = end;
        std::string lower;
        for (char c : word)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "nan" || lower == "-nan" || lower == "inf" || lower == "-inf" ||
            lower == "infinity" || lower == "-infinity")
            return word;
        double value = 0;
        const auto [ptr, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc::result_out_of_range) return word;
        if (error == std::errc() && ptr == word.data() + word.size() && !std::isfinite(value))
            return word;
    }
    return std::nullopt;
}

// A null in the document anywhere but the losses of an ideal part.
inline std::optional<std::string> nullIn(const nlohmann::json& doc, const std::string& where) {
    if (doc.is_null())
        return where == "/losses/QuL" || where == "/losses/QuC" ? std::nullopt
                                                                : std::optional(where);
    if (doc.is_number_float() && !std::isfinite(doc.get<double>())) return where;
    if (doc.is_object())
        for (const auto& [key, value] : doc.items())
            if (auto found = nullIn(value, where + "/" + key)) return found;
    if (doc.is_array())
        for (std::size_t k = 0; k < doc.size(); ++k)
            if (auto found = nullIn(doc[k], where + "/" + std::to_string(k))) return found;
    return std::nullopt;
}

inline std::optional<std::string> fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files a run may write in `dir`, by name.
inline const std::vector<std::string>& oracleFiles() {
    static const std::vector<std::string> names = {
        "out.json",      "out.csv",        "t-lowpass.s2p", "t-highpass.s2p",
        "t2-lowpass.ts", "t2-highpass.ts", "out.cir"};
    return names;
}

// The arguments with every file above asked for, in `dir`.
inline std::vector<std::string> withEveryFile(std::vector<std::string> args,
                                              const std::filesystem::path& dir) {
    const std::pair<const char*, const char*> files[] = {{"--json", "out.json"},
                                                         {"--csv", "out.csv"},
                                                         {"--touchstone", "t"},
                                                         {"--touchstone2", "t2"},
                                                         {"--spice", "out.cir"}};
    for (const auto& [option, name] : files) {
        args.push_back(option);
        args.push_back((dir / name).string());
    }
    return args;
}

// A failure's line names the command, or the command and its subcommand
// ("vorb-design: ...", "vorb-design tank: ..."), and is the only line.
inline bool namedFailure(std::string_view errors) {
    if (errors.empty() || errors.find('\n') != errors.size() - 1) return false;
    if (errors.starts_with("vorb-design: ")) return true;
    for (std::string_view command : {"tank", "filter"}) {
        std::string name = "vorb-design ";
        name += command;
        name += ": ";
        if (errors.starts_with(name)) return true;
    }
    return false;
}

// The fault of one run of the command with `args` in `dir` (absolute names
// of the files above), or nothing when it keeps every rule.
inline std::optional<std::string> designFault(const std::vector<std::string>& args,
                                              const std::filesystem::path& dir,
                                              int* statusOut = nullptr) {
    for (const std::string& name : oracleFiles())
        std::filesystem::remove(dir / name);
    std::vector<std::string> command{"vorb-design"};
    command.insert(command.end(), args.begin(), args.end());
    std::ostringstream out, err;
    const int status = tools::runCommand(command, out, err);
    if (statusOut) *statusOut = status;
    const std::string errors = err.str(), output = out.str();
    if (status != 0) {
        if (status != 1 && status != 2) return "status " + std::to_string(status);
        if (!namedFailure(errors)) return "a failure that is not one line: " + errors;
        if (status == 2 && !output.empty()) return "output beside a refusal";
        return std::nullopt;
    }
    if (!errors.empty()) return "a success with errors: " + errors;
    if (auto word = nonFiniteWord(output)) return "the report writes " + *word;
    for (const std::string& name : oracleFiles()) {
        const std::optional<std::string> text = fileText(dir / name);
        if (!text) continue;
        if (name.ends_with(".json")) {
            const auto doc = nlohmann::json::parse(*text, nullptr, false);
            if (doc.is_discarded()) return name + " does not parse";
            if (auto where = nullIn(doc, "")) return name + " holds null at " + *where;
        } else if (auto word = nonFiniteWord(*text)) {
            return name + " writes " + *word;
        }
    }
    return std::nullopt;
}

} // namespace vorb::test
