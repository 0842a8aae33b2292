// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/DeclaredCommandLine.h"

#include "base/CommandLine.h"

namespace vorb::tools {

namespace {

// The parser keeps a reference to the variable the declaration points at, so that variable must
// still exist when the arguments are parsed.
CLI::Option* addDeclared(CLI::App& app, OptionDeclaration& d) {
    using Kind = OptionDeclaration::Kind;
    CLI::Option* option = nullptr;
    switch (d.kind) {
    case Kind::text:
        option = app.add_option(d.names, *d.text, d.help)->type_name(d.typeName);
        break;
    case Kind::list:
        option = app.add_option(d.names, *d.list, d.help)->type_name(d.typeName);
        break;
    case Kind::flag:
        option = app.add_flag(d.names, *d.flag, d.help);
        break;
    }
    // Without a group the option stays under CLI11's default heading.
    if (!d.group.empty()) option->group(d.group);
    return option;
}

} // namespace

DeclaredCommandLine::DeclaredCommandLine(const std::string& name, const std::string& description,
                                         OptionDeclarations& options)
    : CLI::App{description}, options_(options) {
    this->name(name);
    addStandardFlags(*this);
    // parsed_ follows the order of options_.all(), which read relies on to pair the two; the
    // standard flags are not in it.
    for (OptionDeclaration& d : options_.all())
        parsed_.push_back(addDeclared(*this, d));
}

std::optional<int> DeclaredCommandLine::read(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err) {
    const std::optional<int> status = parseCommandLine(*this, args, out, err, false);
    std::size_t i = 0;
    // The counts are copied whatever the status. There is one parsed_ entry for each declaration
    // made before construction, so none may be added afterwards.
    for (OptionDeclaration& d : options_.all())
        d.count = parsed_[i++]->count();
    return status;
}

} // namespace vorb::tools
