// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The options a command's features declare: each one's names, where its text
// (or its flag) goes, its help, the kind of value it names and its group in
// the help. The declarations know no parser: natively they go into the
// command line's parser (tools/DeclaredCommandLine.h), in the page's module
// the page's own reader fills them (tools/PageArguments.h).
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace vorb::tools {

struct OptionDeclaration {
    enum class Kind { text, list, flag };
    Kind kind = Kind::text;
    std::string names; // "--fo", "-q,--quiet"
    std::string help;
    std::string typeName;                     // "MHZ", "FILE", "fixed|constant"; empty for a flag
    std::string group;                        // empty: the parser's own
    std::string* text = nullptr;              // Kind::text
    std::vector<std::string>* list = nullptr; // Kind::list: every value given, in order
    bool* flag = nullptr;                     // Kind::flag
    std::size_t count = 0;                    // how often it was given, once read

    // Every name with its dashes, the long ones first: "--quiet", "-q".
    std::vector<std::string> dashedNames() const;
    // The name a message gives it: the first long name, else the first short.
    std::string name() const;
};

// A declared option as its feature keeps it, to ask once the arguments are
// read whether it was given.
class DeclaredOption {
public:
    DeclaredOption() = default;
    explicit DeclaredOption(const OptionDeclaration& declaration) : declaration_(&declaration) {}
    std::size_t count() const { return declaration_->count; }
    std::string name() const { return declaration_->name(); }

private:
    const OptionDeclaration* declaration_ = nullptr;
};

class OptionDeclarations {
public:
    // An option with one value.
    DeclaredOption text(const std::string& names, std::string& target, const std::string& help,
                        const std::string& typeName, const std::string& group);
    // An option that may be given again, each value kept.
    DeclaredOption list(const std::string& names, std::vector<std::string>& target,
                        const std::string& help, const std::string& typeName,
                        const std::string& group);
    DeclaredOption flag(const std::string& names, bool& target, const std::string& help,
                        const std::string& group = "");

    // In the order they were declared; the addresses stay put.
    const std::deque<OptionDeclaration>& all() const { return all_; }
    std::deque<OptionDeclaration>& all() { return all_; }

private:
    DeclaredOption add(OptionDeclaration declaration);
    std::deque<OptionDeclaration> all_;
};

} // namespace vorb::tools
