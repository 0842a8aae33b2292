// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/CommandLine.h"

#include "base/CommandLineHelp.h"
#include "base/ExitStatus.h"
#include "base/Version.h"

#include <iostream>

namespace vorb {

namespace {

// Every long and short name the parser knows, with its dashes.
std::vector<std::string> optionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            names.push_back("-" + name);
    }
    return names;
}

// "; did you mean --fo?" for the first unknown option that is a slip for a
// known one, else nothing.
std::string suggestion(const CLI::App& app) {
    const std::vector<std::string> known = optionNames(app);
    for (const std::string& extra : app.remaining()) {
        // An extra without a dash is a stray argument rather than a misspelt option, so it gets no
        // suggestion.
        if (!extra.starts_with('-')) continue;
        // An option too far from every known name, or equally close to two, gives nothing here,
        // and the search goes on to the next extra.
        if (const auto meant = likelyMeant(extra, known)) return "; did you mean " + *meant + "?";
    }
    return "";
}

// The first option given an empty value ("--inputs ''"), which would
// otherwise count as not given at all.
std::optional<std::string> emptyValue(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        // Flags take no value and options that were not given have no results, so neither can hold
        // an empty value.
        if (option->get_type_size_max() == 0 || option->count() == 0) continue;
        for (const std::string& value : option->results())
            if (value.empty())
                return option->get_name() +
                       ": the value is empty; give one or leave the option out";
    }
    return std::nullopt;
}

} // namespace

void addStandardFlags(CLI::App& app) {
    // The version text is built here from the program's name, so the name must be set on the
    // parser before this call.
    app.set_version_flag("--version", app.get_name() + " " + kVersion,
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
}

std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err, bool pointToHelp) {
    const auto refuse = [&](const std::string& why) {
        // Both forms pass the reason through oneLine, refusalLine doing so itself, so a line break
        // inside an argument cannot split the message.
        err << (pointToHelp ? refusalLine(app.get_name(), why)
                            : app.get_name() + ": " + oneLine(why))
            << "\n";
        return kExitBadInput;
    };
    // These pointers borrow the strings in args, which must stay unchanged until the parse is
    // done.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        // This check has to follow the parse, which fills in the counts and results it reads.
        if (const std::optional<std::string> empty = emptyValue(app)) return refuse(*empty);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        // The parser reports help and version requests by throwing types derived from ParseError.
        // Their handlers, and the one for ExtrasError, must stay ahead of the general one, or
        // --help would end as a refusal.
        out << app.help();
        return kExitSuccess;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << "\n";
        return kExitSuccess;
    } catch (const CLI::ExtrasError& error) {
        return refuse(error.what() + suggestion(app));
    } catch (const CLI::ParseError& error) {
        return refuse(error.what());
    }
}

std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    return parseCommandLine(app, std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}

} // namespace vorb
