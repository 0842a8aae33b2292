// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/Completion.h"

#include "tools/OptionValues.h"

#include <algorithm>
#include <cctype>

namespace vorb::tools {

namespace {

// What an option's value completes to.
enum class ValueKind { none, free, choices, file };

// One option as the three script writers see it; entryOf fills it from CLI11's own record of the
// option.
struct OptionEntry {
    std::vector<std::string> names; // "--fo", "-q"
    std::string help;
    ValueKind value = ValueKind::none;
    // Filled only for ValueKind::choices.
    std::vector<std::string> choices;
};

// Empty pieces are kept, so n separators give n + 1 pieces. For "E6|E12" the bar is found at 2 and
// "E6" stored; the next search starts at 3, finds none, and the rest, "E12", is stored before the
// return.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(by, start);
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// NET.PART for every part of every network.
std::vector<std::string> partNames(const std::vector<const rf::Topology*>& networks,
                                   const char* after) {
    std::vector<std::string> out;
    for (const rf::Topology* t : networks)
        for (const rf::PartSlot& p : t->parts)
            out.push_back(std::string(t->name) + "." + p.name + after);
    return out;
}

// "fixed|constant", "E6|E12": words between bars, not a pattern of values.
bool isChoiceList(const std::string& type) {
    if (type.find('|') == std::string::npos) return false;
    // A dot, an equals sign or a space rules the text out, so a type starting NET.PART is left for
    // entryOf's next test. The cast matters because isalnum is undefined for a negative char.
    return std::all_of(type.begin(), type.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '|' || c == '-';
    });
}

// Sorts an option by its type name; the first test that matches wins. A type that none of them
// knows becomes free, which suggests nothing but still tells the shell that a value follows.
OptionEntry entryOf(const CLI::Option& o, const std::vector<const rf::Topology*>& networks) {
    OptionEntry e;
    for (const std::string& l : o.get_lnames())
        e.names.push_back("--" + l);
    for (const std::string& s : o.get_snames())
        e.names.push_back("-" + s);
    e.help = o.get_description();
    if (o.get_expected_max() == 0) return e; // a flag
    const std::string type = o.get_type_name();
    if (isChoiceList(type)) {
        e.value = ValueKind::choices;
        e.choices = split(type, '|');
    } else if (type.starts_with("NET.PART")) {
        e.value = ValueKind::choices;
        e.choices = partNames(networks, type.find('=') != std::string::npos ? "=" : "");
    } else if (type.find("FILE") != std::string::npos || type == "PREFIX") {
        e.value = ValueKind::file;
    } else {
        e.value = ValueKind::free;
    }
    return e;
}

struct CommandEntry {
    std::string name;
    std::vector<OptionEntry> options;
};

std::vector<CommandEntry> entries(const std::vector<CompletedCommand>& commands,
                                  const std::vector<const rf::Topology*>& networks) {
    std::vector<CommandEntry> out;
    for (const CompletedCommand& c : commands) {
        CommandEntry e{c.name, {}};
        // Positionals have neither kind of name and are left out: the scripts look options up by
        // name, and zshSpec calls front() on the names, which must not be empty.
        for (const CLI::Option* o : c.app->get_options())
            if (!o->get_lnames().empty() || !o->get_snames().empty())
                e.options.push_back(entryOf(*o, networks));
        out.push_back(std::move(e));
    }
    return out;
}

std::string joined(const std::vector<std::string>& items, const char* between) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? between : "") + items[i];
    return out;
}

// Text inside single quotes of any of the three shells.
std::string singleQuoted(const std::string& text) {
    // A quote would end the string early, so each one closes it, adds an escaped quote and opens
    // it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The shell function's name in the bash and zsh scripts. Characters other than letters and digits
// turn into underscores, so a program called rf-tool gives _rf_tool.
std::string identifier(const std::string& program) {
    std::string out = "_";
    for (char c : program)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

std::vector<std::string> subcommands(const std::vector<CommandEntry>& commands) {
    std::vector<std::string> out;
    for (const CommandEntry& c : commands)
        if (!c.name.empty()) out.push_back(c.name);
    return out;
}

// The script works in two stages: it scans the words before the cursor for a subcommand, then
// enters that command's arm, where the previous word decides whether an option's value or the
// general word list is completed.
std::string bashScript(const std::string& program, const std::vector<CommandEntry>& commands) {
    const std::string fn = identifier(program);
    std::string s =
        "# bash completion for " + program + ", written by " + program + " --completion bash\n" +
        fn + "() {\n" +
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "    local command=\"\" word\n"
        "    for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
        "        case \"$word\" in\n";
    for (const std::string& sub : subcommands(commands))
        s += "        " + sub + ") command=" + sub + " ;;\n";
    s += "        esac\n    done\n    local words\n    case \"$command\" in\n";
    for (const CommandEntry& c : commands) {
        std::vector<std::string> all;
        // The command itself gets the pattern "", which matches while no subcommand has been seen.
        s += "    " + (c.name.empty() ? std::string("\"\"") : c.name) + ")\n";
        s += "        case \"$prev\" in\n";
        for (const OptionEntry& o : c.options) {
            all.insert(all.end(), o.names.begin(), o.names.end());
            // Each arm returns once it has set COMPREPLY, so the word list is not offered where a
            // value belongs. A flag gets no arm and falls through to that list.
            const std::string names = joined(o.names, "|");
            if (o.value == ValueKind::choices)
                s += "        " + names + ") COMPREPLY=($(compgen -W " +
                     singleQuoted(joined(o.choices, " ")) + " -- \"$cur\")); return ;;\n";
            else if (o.value == ValueKind::file)
                s += "        " + names + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
            else if (o.value == ValueKind::free)
                s += "        " + names + ") COMPREPLY=(); return ;;\n";
        }
        s += "        esac\n";
        // Subcommands are offered in this arm alone, so they go away once one has been typed.
        if (c.name.empty()) {
            const std::vector<std::string> subs = subcommands(commands);
            all.insert(all.begin(), subs.begin(), subs.end());
        }
        s += "        words=" + singleQuoted(joined(all, " ")) + " ;;\n";
    }
    // The -- keeps a typed word such as --fo from being read as an option of compgen.
    s += "    esac\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "    [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n"
         "}\n"
         "complete -F " +
         fn + " " + program + "\n";
    return s;
}

// One _arguments entry: names, help in brackets, and what the value takes.
std::string zshSpec(const OptionEntry& o) {
    // Brackets and colons separate the fields of an _arguments entry, so inside the help they
    // become spaces.
    std::string help = o.help;
    for (char& c : help)
        if (c == '[' || c == ']' || c == ':') c = ' ';
    std::string value;
    if (o.value == ValueKind::choices)
        value = ":value:(" + joined(o.choices, " ") + ")";
    else if (o.value == ValueKind::file)
        value = ":file:_files";
    else if (o.value == ValueKind::free)
        value = ":value: ";
    const std::string names =
        o.names.size() > 1 ? "{" + joined(o.names, ",") + "}" : o.names.front();
    // An option with several names comes out as '(--quiet -q)'{--quiet,-q}'[help]'. The braces
    // stay outside the quotes so that zsh expands them into one entry for each name, and the list
    // in parentheses stops the other names being offered once one is used.
    const std::string entry = "[" + help + "]" + value;
    return o.names.size() > 1 ? "'(" + joined(o.names, " ") + ")'" + names + singleQuoted(entry)
                              : singleQuoted(names + entry);
}

std::string zshScript(const std::string& program, const std::vector<CommandEntry>& commands) {
    const std::string fn = identifier(program);
    std::string s = "#compdef " + program + "\n# zsh completion for " + program + ", written by " +
                    program + " --completion zsh\n" + fn + "() {\n";
    const std::vector<std::string> subs = subcommands(commands);
    // Still true after the loop when there are no subcommands; the command's own options then go
    // in a plain brace block instead of an else branch, and the closing text has to match.
    bool first = true;
    for (const CommandEntry& c : commands) {
        if (c.name.empty()) continue;
        // words[2] is the first argument. Shifting words and lowering CURRENT go together: they
        // make _arguments see the subcommand as the command's name.
        s += std::string(first ? "    if" : "    elif") + " [[ ${words[2]} == " + c.name +
             " ]]; then\n        shift words\n        (( CURRENT-- ))\n        _arguments -s";
        for (const OptionEntry& o : c.options)
            s += " \\\n            " + zshSpec(o);
        s += "\n";
        first = false;
    }
    s += first ? "    {\n" : "    else\n";
    s += "        _arguments -s";
    for (const CommandEntry& c : commands) {
        if (!c.name.empty()) continue;
        for (const OptionEntry& o : c.options)
            s += " \\\n            " + zshSpec(o);
    }
    if (!subs.empty())
        s += " \\\n            " + singleQuoted("1::subcommand:(" + joined(subs, " ") + ")");
    s += first ? "\n    }\n" : "\n    fi\n";
    s += "}\n" + fn + " \"$@\"\n";
    return s;
}

std::string fishScript(const std::string& program, const std::vector<CommandEntry>& commands) {
    std::string s =
        "# fish completion for " + program + ", written by " + program + " --completion fish\n";
    const std::vector<std::string> subs = subcommands(commands);
    // Used only when there is at least one subcommand; without any, the condition would have no
    // names to test.
    const std::string none = "not __fish_seen_subcommand_from " + joined(subs, " ");
    for (const CommandEntry& c : commands) {
        const std::string when = c.name.empty() ? (subs.empty() ? std::string() : none)
                                                : "__fish_seen_subcommand_from " + c.name;
        const std::string condition = when.empty() ? "" : " -n " + singleQuoted(when);
        if (!c.name.empty())
            s += "complete -c " + program + " -n " + singleQuoted(none) + " -f -a " + c.name +
                 " -d " + singleQuoted(c.name + " subcommand") + "\n";
        for (const OptionEntry& o : c.options) {
            s += "complete -c " + program + condition;
            // Fish takes names without their dashes. Both kinds start with a dash, so the test is
            // for two: --csv gives -l csv, and -q gives -s q.
            for (const std::string& n : o.names)
                s += n.starts_with("--") ? " -l " + n.substr(2) : " -s " + n.substr(1);
            // Here -x requires a value and keeps file names out, while -r -F requires one and
            // offers files; a flag gets neither.
            if (o.value == ValueKind::choices)
                s += " -x -a " + singleQuoted(joined(o.choices, " "));
            else if (o.value == ValueKind::file)
                s += " -r -F";
            else if (o.value == ValueKind::free)
                s += " -x";
            // Only the first phrase of the help is shown: "print the script and exit; alone" stops
            // before the semicolon. When none of these characters occurs, find_first_of gives npos
            // and the whole text stays.
            std::string help = o.help.substr(0, o.help.find_first_of(":;("));
            // If nothing but spaces and commas is left, npos + 1 wraps to 0 and the whole text is
            // erased.
            help.erase(help.find_last_not_of(" ,") + 1);
            s += " -d " + singleQuoted(help);
            s += "\n";
        }
    }
    return s;
}

} // namespace

std::optional<std::string> completionScript(const std::string& shell, const std::string& program,
                                            const std::vector<CompletedCommand>& commands,
                                            const std::vector<const rf::Topology*>& networks) {
    // All three writers share this table, so a change in entryOf reaches every shell.
    const std::vector<CommandEntry> all = entries(commands, networks);
    if (shell == "bash") return bashScript(program, all);
    if (shell == "zsh") return zshScript(program, all);
    if (shell == "fish") return fishScript(program, all);
    return std::nullopt;
}

} // namespace vorb::tools
