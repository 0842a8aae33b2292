// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/OptionDeclarations.h"

#include <utility>

namespace vorb::tools {

// Builds option declarations and works out their dashed names from the comma-separated text they
// were declared with. text, list and flag each fill a declaration, point it at the caller's
// variable and pass it to add, which stores it and returns a handle for asking later how often the
// option was given. Both the declarations and the handles hold plain pointers, so the targets and
// the OptionDeclarations object must outlive their use.
std::vector<std::string> OptionDeclaration::dashedNames() const {
    std::vector<std::string> longNames, shortNames;
    std::size_t start = 0;
    // For "-q,--quiet" the first round takes positions 0 to 2, the second starts at 3 and takes
    // the rest, and start then becomes 11, past the size of 10, which ends the loop.
    while (start <= names.size()) {
        std::size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        const std::string one = names.substr(start, end - start);
        if (one.starts_with("--"))
            longNames.push_back(one);
        else if (!one.empty())
            shortNames.push_back(one);
        start = end + 1;
    }
    // Declared order is kept within each group, and name() relies on the front being a long name
    // whenever there is one.
    longNames.insert(longNames.end(), shortNames.begin(), shortNames.end());
    return longNames;
}

std::string OptionDeclaration::name() const {
    const std::vector<std::string> all = dashedNames();
    return all.empty() ? std::string() : all.front();
}

namespace {

OptionDeclaration declaration(OptionDeclaration::Kind kind, const std::string& names,
                              const std::string& help, const std::string& typeName,
                              const std::string& group) {
    OptionDeclaration d;
    d.kind = kind;
    d.names = names;
    d.help = help;
    d.typeName = typeName;
    d.group = group;
    return d;
}

} // namespace

DeclaredOption OptionDeclarations::add(OptionDeclaration declaration) {
    // Appending to a deque leaves its elements in place, so handles given out earlier stay valid;
    // a vector could move them.
    all_.push_back(std::move(declaration));
    return DeclaredOption(all_.back());
}

DeclaredOption OptionDeclarations::text(const std::string& names, std::string& target,
                                        const std::string& help, const std::string& typeName,
                                        const std::string& group) {
    OptionDeclaration d = declaration(OptionDeclaration::Kind::text, names, help, typeName, group);
    d.text = &target;
    return add(std::move(d));
}

DeclaredOption OptionDeclarations::list(const std::string& names, std::vector<std::string>& target,
                                        const std::string& help, const std::string& typeName,
                                        const std::string& group) {
    OptionDeclaration d = declaration(OptionDeclaration::Kind::list, names, help, typeName, group);
    d.list = &target;
    return add(std::move(d));
}

DeclaredOption OptionDeclarations::flag(const std::string& names, bool& target,
                                        const std::string& help, const std::string& group) {
    OptionDeclaration d = declaration(OptionDeclaration::Kind::flag, names, help, "", group);
    d.flag = &target;
    return add(std::move(d));
}

} // namespace vorb::tools
