// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/PageArguments.h"

#include "base/CommandLineHelp.h"
#include "base/ExitStatus.h"

namespace vorb::tools {

namespace {

using Kind = OptionDeclaration::Kind;

// Reads a page's words into the targets of the declared options and returns a refusal as text.
// readPageArguments first sorts the words by declaration, counting options and setting flags on
// the way, then checks and stores the values, then reports unknown words and last empty values.
// The first refusal in that order is the one returned, and targets may have changed by then.
// readPageCommandLine adds the command's name and the exit status.
struct NamedOption {
    std::string name;  // with its dashes
    std::size_t index; // of its declaration
};

std::vector<NamedOption> namedOptions(const OptionDeclarations& options) {
    std::vector<NamedOption> named;
    // The vector from dashedNames lives as long as the inner loop, so its strings can be moved
    // out. "-q,--quiet" gives two entries with one index.
    for (std::size_t i = 0; i < options.all().size(); ++i)
        for (std::string& name : options.all()[i].dashedNames())
            named.push_back({std::move(name), i});
    return named;
}

// The largest size_t, which no declaration's index reaches.
constexpr std::size_t kNotDeclared = static_cast<std::size_t>(-1);

// If two declarations share a name, the earlier one gets it.
std::size_t find(const std::vector<NamedOption>& named, const std::string& name) {
    for (const NamedOption& n : named)
        if (n.name == name) return n.index;
    return kNotDeclared;
}

// "; did you mean --fo?" for the first unexpected option that is a slip for
// a declared one, else nothing.
std::string suggestion(const std::vector<std::string>& unexpected,
                       const std::vector<NamedOption>& named) {
    std::vector<std::string> known;
    for (const NamedOption& n : named)
        known.push_back(n.name);
    for (const std::string& word : unexpected) {
        // A stray value is no misspelt option, so it gets no suggestion.
        if (!word.starts_with('-')) continue;
        if (const auto meant = likelyMeant(word, known)) return "; did you mean " + *meant + "?";
    }
    return "";
}

// The words not expected, the last first, as the command line lists them.
std::string unexpectedText(const std::vector<std::string>& unexpected) {
    std::string text = unexpected.size() > 1 ? "The following arguments were not expected:"
                                             : "The following argument was not expected:";
    for (auto word = unexpected.rbegin(); word != unexpected.rend(); ++word) {
        text += ' ';
        text += *word;
    }
    return text;
}

} // namespace

std::optional<std::string> readPageArguments(OptionDeclarations& options,
                                             const std::vector<std::string>& args) {
    const std::vector<NamedOption> named = namedOptions(options);
    std::vector<std::string> unexpected;
    // Only noted during the first pass, so that this refusal takes its turn in declaration order.
    std::vector<bool> flagGivenValue(options.all().size(), false);
    std::vector<std::vector<std::string>> values(options.all().size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a long name can carry a value after '=': "--fo=7.1" splits into "--fo" and "7.1",
        // while "-q=1" is looked up whole.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::size_t index = find(named, arg.substr(0, equals));
        if (index == kNotDeclared) {
            // The word after an unknown option is not skipped; it is read on its own and may be
            // listed as well.
            unexpected.push_back(arg);
            continue;
        }
        OptionDeclaration& d = options.all()[index];
        ++d.count;
        if (d.kind == Kind::flag) {
            if (equals != std::string::npos) flagGivenValue[index] = true;
            *d.flag = true;
            continue;
        }
        // "--name=" waits for its value in the next word, as "--name" does.
        std::string value = equals == std::string::npos ? "" : arg.substr(equals + 1);
        // The next word is taken as it stands, even when it starts with a dash, so "--fo --quiet"
        // makes "--quiet" the value.
        if (value.empty()) {
            if (i + 1 == args.size()) return d.name() + ": 1 required " + d.typeName + " missing";
            value = args[++i];
        }
        values[index].push_back(std::move(value));
    }
    // The values, option by option in the order they were declared.
    for (std::size_t index = 0; index < values.size(); ++index) {
        OptionDeclaration& d = options.all()[index];
        const std::vector<std::string>& given = values[index];
        if (d.kind == Kind::text && given.size() > 1)
            return d.name() + ": At Most 1 required but received " + std::to_string(given.size());
        if (flagGivenValue[index]) return d.name() + ": is a flag and takes no value";
        // An option not given leaves its target as it was, so a default set beforehand survives.
        if (d.kind == Kind::text && !given.empty()) *d.text = given.front();
        // Values are added after what the target already holds.
        if (d.kind == Kind::list) d.list->insert(d.list->end(), given.begin(), given.end());
    }
    // Values come first: too many of them are reported even when there are unknown words too.
    if (!unexpected.empty()) return unexpectedText(unexpected) + suggestion(unexpected, named);
    for (std::size_t index = 0; index < values.size(); ++index)
        for (const std::string& value : values[index])
            if (value.empty())
                return options.all()[index].name() +
                       ": the value is empty; give one or leave the option out";
    return std::nullopt;
}

std::optional<int> readPageCommandLine(const std::string& name, OptionDeclarations& options,
                                       const std::vector<std::string>& args, std::ostream& err) {
    // The first word is the command's own name and is dropped; with no words at all the range is
    // simply empty.
    const std::vector<std::string> afterName(args.begin() + (args.empty() ? 0 : 1), args.end());
    const std::optional<std::string> refused = readPageArguments(options, afterName);
    // An empty result tells the caller to go on; a number is the exit status to end with.
    if (!refused) return std::nullopt;
    err << name << ": " << oneLine(*refused) << "\n";
    return kExitBadInput;
}

} // namespace vorb::tools
