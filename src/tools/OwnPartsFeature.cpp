// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Your own parts: --part NET.PART=VALUE sets the built value of one part
// (over --series), --solve NET.PART[,NET.PART] re-solves one part for the
// best RL at fo or two for an exact match there, the others held as built
// with their losses. Networks and parts go by the names the topology table
// gives them, so any command that runs features on its own networks gets
// both options.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <cmath>

namespace vorb::tools {

namespace {

struct NamedPart {
    const rf::Topology* network;
    std::size_t part;
};

class OwnPartsFeature final : public Feature {
public:
    explicit OwnPartsFeature(Topologies topologies) : topologies_(std::move(topologies)) {}

    void addOptions(CLI::App& app) override {
        app.add_option("--part", parts_,
                       "the built value of one part, over --series: pF or nH, or with a prefix "
                       "(lowpass.C1=220p, lowpass.Ls=1.447u); repeatable")
            ->type_name("NET.PART=VALUE")
            ->group("Parts");
        app.add_option("--solve", solve_,
                       "re-solve these parts at fo, the others as built with their losses: two "
                       "for an exact match (Zin = R1), one for the best RL")
            ->type_name("NET.PART[,NET.PART]")
            ->group("Parts");
    }

    void prepare(RunPlan& plan) override {
        for (const std::string& text : parts_)
            plan.givenParts.push_back(givenPart(text));
        if (solve_.empty()) return;
        SolvePlan s;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = solve_.find(',', start);
            const NamedPart p = namedPart("--solve", solve_.substr(start, comma - start));
            if (s.network && p.network != s.network)
                throw UsageError("--solve", "'" + solve_ + "' names parts of two networks");
            for (std::size_t i : s.parts)
                if (i == p.part) throw UsageError("--solve", "'" + solve_ + "' names a part twice");
            s.network = p.network;
            s.parts.push_back(p.part);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (s.parts.size() > 2)
            throw UsageError("--solve", "'" + solve_ + "' names more than two parts");
        plan.solve = s;
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!run.ownParts()) return;
        for (const NetworkAnalysis& n : run.networks)
            reportNetwork(run, n, out);
    }

    void addNetworkJson(const Analysis& run, const NetworkAnalysis& n, Json& net) const override {
        Json given = Json::array();
        for (const GivenPart& g : run.plan.givenParts)
            if (g.network == &n.topology()) given.push_back(rf::partName(n.ideal, g.part));
        if (!given.empty()) net["given_parts"] = std::move(given);
        if (!n.solved) return;
        const SolvedParts& s = *n.solved;
        Json parts = Json::array(), before, after;
        for (std::size_t i : s.parts) {
            const char* name = rf::partName(n.ideal, i);
            parts.push_back(name);
            before[name] = s.before.parts[i].value;
            after[name] = n.built.parts[i].value;
        }
        const rf::PointAnalysis& atFo = n.figures.atFo;
        net["solved"] = {{"parts", std::move(parts)},
                         {"aim", s.parts.size() == 2 ? "match" : "best_RL"},
                         {"before", std::move(before)},
                         {"after", std::move(after)},
                         {"RL_fo_dB_before", s.beforeAtFo.RL_dB},
                         {"RL_fo_dB", atFo.RL_dB},
                         {"efficiency", efficiency(atFo)}};
    }

private:
    // Load power over input power.
    static double efficiency(const rf::PointAnalysis& p) {
        return std::pow(10.0, -p.dissipated_dB / 10);
    }

    void reportNetwork(const Analysis& run, const NetworkAnalysis& n, std::ostream& out) const {
        std::vector<std::string> given;
        for (const GivenPart& g : run.plan.givenParts)
            if (g.network == &n.topology())
                given.push_back(format("%s %s", rf::partName(n.ideal, g.part),
                                       engineering({n.ideal.parts[g.part].kind, g.value}).c_str()));
        if (given.empty() && !n.solved) return;
        out << "\n" << n.topology().title << ", own parts";
        if (!given.empty()) out << ": " << listed(given) << " as given";
        out << "\n";
        if (!n.solved) return;
        const SolvedParts& s = *n.solved;
        std::vector<std::string> names;
        for (std::size_t i : s.parts)
            names.emplace_back(rf::partName(n.ideal, i));
        out << format("  %s re-solved for %s at fo %g MHz, the other parts as built%s\n",
                      listed(names).c_str(),
                      s.parts.size() == 2 ? "an exact match (Zin = R1)" : "the best RL",
                      run.foHz() / 1e6, lossy(run.losses) ? " with their losses" : "");
        for (std::size_t i : s.parts) {
            const double a = s.before.parts[i].value, b = n.built.parts[i].value;
            out << format("    %-6s%14s ->%14s  %+8.2f%%\n", rf::partName(n.ideal, i),
                          engineering(s.before.parts[i]).c_str(),
                          engineering(n.built.parts[i]).c_str(), 100 * (b / a - 1));
        }
        const rf::PointAnalysis& atFo = n.figures.atFo;
        out << format("  RL at fo %.2f dB (was %.2f dB), efficiency %.2f %%\n", atFo.RL_dB,
                      s.beforeAtFo.RL_dB, 100 * efficiency(atFo));
    }

    NamedPart namedPart(const char* option, const std::string& text) const {
        const std::size_t dot = text.find('.');
        const std::string net = text.substr(0, dot);
        const rf::Topology* network = nullptr;
        std::vector<std::string> names;
        for (const rf::Topology* t : topologies_) {
            names.emplace_back(t->name);
            if (net == t->name) network = t;
        }
        if (!network)
            throw UsageError(option, "'" + text + "' names no network (" + listed(names) + ")");
        const std::string part = dot == std::string::npos ? std::string() : text.substr(dot + 1);
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < network->parts.size(); ++i) {
            parts.emplace_back(network->parts[i].name);
            if (part == network->parts[i].name) return {network, i};
        }
        throw UsageError(option, "'" + text + "' names no part of " + network->name + " (" +
                                     listed(parts) + ")");
    }

    GivenPart givenPart(const std::string& text) const {
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            throw UsageError("--part", "'" + text + "' is not NET.PART=VALUE");
        const NamedPart p = namedPart("--part", text.substr(0, equals));
        const rf::PartKind kind = p.network->parts[p.part].kind;
        const bool capacitor = kind == rf::PartKind::capacitor;
        const AskedUnit& unit = capacitor ? kPicofarads : kNanohenries;
        const double value = parseNumber("--part", text.substr(equals + 1), unit);
        if (!(value > 0)) throw UsageError("--part", "'" + text + "' must be above 0");
        return {p.network, p.part, value * (capacitor ? 1e-12 : 1e-9)};
    }

    Topologies topologies_;
    std::vector<std::string> parts_;
    std::string solve_;
};

} // namespace

std::unique_ptr<Feature> ownPartsFeature(const Topologies& topologies) {
    return std::make_unique<OwnPartsFeature>(topologies);
}

} // namespace vorb::tools
