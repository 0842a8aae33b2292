// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Your own parts: --part NET.PART=VALUE sets the built value of one part
// (over --series), --solve NET.PART[,NET.PART] re-solves one part for the
// best RL at fo or two for an exact match there, the others held as built
// with their losses. Networks and parts go by the names the topology table
// gives them, so any command that runs features on its own networks gets
// both options. The tank's bands are networks of their own, each analysed
// alone: there --solve may name parts of several bands, and a band whose
// parts are given but not re-solved is told what its match then is.
#include "base/PortableMath.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace vorb::tools {

namespace {

// Carries the user's built values and re-solve requests through a run. The option texts land in
// the feature's fields, prepare turns them into the plan's given parts and solves, and the text
// report and the JSON read the finished analysis to show what was given and what the solve
// changed. Plan and analysis are matched by the address of the topology, so both must refer to the
// same topology objects, and the networks must be set before prepare looks names up in them.
struct NamedPart {
    const rf::Topology* network;
    std::size_t part;
};

// The pair's and the filter's networks, or the tank's bands.
enum class Networks { fixed, bands };

// addOptions hands out references to this object's fields, so it must stay alive and in place
// until the arguments have been read.
class OwnPartsFeature final : public NetworkPartsFeature {
public:
    OwnPartsFeature(Topologies topologies, Networks kind)
        : topologies_(std::move(topologies)), bands_(kind == Networks::bands) {}

    // Has to run before prepare, which looks up every name in this list; plans made earlier would
    // keep pointing at the former networks.
    void setNetworks(const Topologies& networks) override { topologies_ = networks; }

    void addOptions(OptionDeclarations& options) override {
        // The two forms store --solve differently: the bands collect a list in bandSolves_, the
        // others keep a single text in solve_. prepare makes the same choice, so the two must
        // change together.
        if (bands_) {
            options.list("--part", parts_,
                         "the built value of one part of one band, over --series: pF or nH, "
                         "or with a prefix (band_40m.L1=4.7u, band_80m.C2=1n5); repeatable",
                         "band_BAND.PART=VALUE", "Parts");
            options.list("--solve", bandSolves_,
                         "re-solve these parts of a band at its f, the others as built with "
                         "their losses: two for an exact match (Zin = R1), one for the best "
                         "RL; repeatable, or several bands in one list",
                         "band_BAND.PART[,...]", "Parts");
            return;
        }
        options.list("--part", parts_,
                     "the built value of one part, over --series: pF or nH, or with a prefix "
                     "(lowpass.C1=220p, lowpass.Ls=1.447u); repeatable",
                     "NET.PART=VALUE", "Parts");
        options.text("--solve", solve_,
                     "re-solve these parts at fo, the others as built with their losses: two "
                     "for an exact match (Zin = R1), one for the best RL",
                     "NET.PART[,NET.PART]", "Parts");
    }

    // Given parts are appended to those already in the plan, while the solves replace what it
    // held. A text that cannot be read ends the run's preparation with UsageError.
    void prepare(RunPlan& plan) override {
        for (const std::string& text : parts_)
            plan.givenParts.push_back(givenPart(text));
        std::vector<SolvePlan> solves;
        if (bands_) {
            for (const std::string& text : bandSolves_)
                addSolves(text, solves);
            // Checked only after all texts are joined, because separate --solve options may add to
            // the same band: two parts in one and a third in the next make three, which is
            // refused.
            for (const SolvePlan& s : solves)
                if (s.parts.size() > 2)
                    throw UsageError("--solve", std::string("names more than two parts of ") +
                                                    s.network->name);
        } else if (!solve_.empty()) {
            addSolves(solve_, solves);
            // addSolves has either thrown or left exactly one entry, since without bands it
            // refuses a second network, so the front is the whole request.
            if (solves.front().parts.size() > 2)
                throw UsageError("--solve", "'" + solve_ + "' names more than two parts");
        }
        plan.solves = std::move(solves);
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!run.ownParts()) return;
        for (const NetworkAnalysis& n : run.networks)
            reportNetwork(run, n, out);
    }

    // Adds "given_parts" only when this network has some and "solved" only when it was re-solved,
    // so a reader of the JSON must expect either key to be absent.
    void addNetworkJson(const Analysis& run, const NetworkAnalysis& n, Json& net) const override {
        Json given = Json::array();
        for (const GivenPart& g : run.plan.givenParts)
            if (g.network == &n.topology()) given.push_back(rf::partName(n.ideal, g.part));
        if (!given.empty()) net["given_parts"] = std::move(given);
        if (!n.solved) return;
        const SolvedParts& s = *n.solved;
        Json parts = Json::array(), before, after;
        // The same index picks a part in the ideal network, in the one before the solve and in the
        // built one, so their parts must share one order.
        for (std::size_t i : s.parts) {
            const char* name = rf::partName(n.ideal, i);
            parts.push_back(name);
            before[name] = s.before.parts[i].value;
            after[name] = n.built.parts[i].value;
        }
        const rf::PointAnalysis& atFo = n.figures.atFo;
        // The aim follows from the number of parts: two can meet an exact match, one can only
        // reach the best RL.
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
        // The loss counts as a positive number of dB: 0 dB gives 1 and 3 dB gives 10^-0.3, about
        // 0.50.
        return portable::pow(10.0, -p.dissipated_dB / 10);
    }

    // Each part of one network in a list, and its parts not given.
    static std::vector<std::size_t> givenIn(const Analysis& run, const NetworkAnalysis& n) {
        std::vector<std::size_t> given;
        for (const GivenPart& g : run.plan.givenParts)
            if (g.network == &n.topology()) given.push_back(g.part);
        return given;
    }

    // A band's parts given but none re-solved: its match at f, and the
    // capacitors not given that --solve would set for it.
    static void reportMismatch(const Analysis& run, const NetworkAnalysis& n,
                               const std::vector<std::size_t>& given, std::ostream& out) {
        std::vector<std::string> settable;
        // Stops at two, the most that --solve takes for one network. Given parts are passed over
        // so that the hint does not propose changing a value the user has fixed.
        for (std::size_t i = 0; i < n.built.parts.size() && settable.size() < 2; ++i)
            if (n.built.parts[i].kind == rf::PartKind::capacitor &&
                std::find(given.begin(), given.end(), i) == given.end())
                settable.push_back(std::string(n.topology().name) + "." + rf::partName(n.ideal, i));
        out << format("  RL at %s %g MHz %.2f dB with the other parts as built", run.plan.foName,
                      run.foHz() / 1e6, n.figures.atFo.RL_dB);
        // With every capacitor given there is nothing to propose, and the line ends after the RL.
        if (!settable.empty()) {
            std::string list = settable.front();
            if (settable.size() == 2) list += "," + settable.back();
            out << format("; --solve %s sets %s", list.c_str(),
                          settable.size() == 2 ? "them for an exact match" : "it for the best RL");
        }
        out << "\n";
    }

    void reportNetwork(const Analysis& run, const NetworkAnalysis& n, std::ostream& out) const {
        // The indices are kept besides the printable texts below because reportMismatch has to
        // tell which capacitors are still free.
        const std::vector<std::size_t> givenParts = givenIn(run, n);
        std::vector<std::string> given;
        // The kind comes from the ideal part but the number from the user, so the value given is
        // printed in the form that suits the part.
        for (const GivenPart& g : run.plan.givenParts)
            if (g.network == &n.topology())
                given.push_back(format("%s %s", rf::partName(n.ideal, g.part),
                                       engineering({n.ideal.parts[g.part].kind, g.value}).c_str()));
        // A network that was neither given parts nor re-solved prints nothing, not even a heading.
        if (given.empty() && !n.solved) return;
        out << "\n" << n.topology().title << ", own parts";
        if (!given.empty()) out << ": " << listed(given) << " as given";
        out << "\n";
        // Without a solve, only a band gets the line on its match; for the other networks the
        // heading with the given values is all.
        if (!n.solved) {
            if (bands_) reportMismatch(run, n, givenParts, out);
            return;
        }
        const SolvedParts& s = *n.solved;
        std::vector<std::string> names;
        for (std::size_t i : s.parts)
            names.emplace_back(rf::partName(n.ideal, i));
        out << format("  %s re-solved for %s at %s %g MHz, the other parts as built%s\n",
                      listed(names).c_str(),
                      s.parts.size() == 2 ? "an exact match (Zin = R1)" : "the best RL",
                      run.plan.foName, run.foHz() / 1e6,
                      lossy(run.losses) ? " with their losses" : "");
        for (std::size_t i : s.parts) {
            // The change is relative to the value before the solve: from 200 to 210 it is 100 *
            // (210 / 200 - 1), printed as +5.00%.
            const double a = s.before.parts[i].value, b = n.built.parts[i].value;
            out << format("    %-6s%14s ->%14s  %+8.2f%%\n", rf::partName(n.ideal, i),
                          engineering(s.before.parts[i]).c_str(),
                          engineering(n.built.parts[i]).c_str(), 100 * (b / a - 1));
        }
        const rf::PointAnalysis& atFo = n.figures.atFo;
        out << format("  RL at %s %.2f dB (was %.2f dB), efficiency %.2f %%\n", run.plan.foName,
                      atFo.RL_dB, s.beforeAtFo.RL_dB, 100 * efficiency(atFo));
    }

    // The parts one --solve lists, each joined to its network's plan. The
    // pair's --solve names one network; the tank's, any of its bands.
    void addSolves(const std::string& text, std::vector<SolvePlan>& solves) const {
        // solves carries over from call to call, so a band named in an earlier --solve is found
        // again and gains parts instead of a second entry. In "lowpass.C1,lowpass.Ls" the comma is
        // at 10, so the second name starts at 11 and joins the first one's entry.
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = text.find(',', start);
            // When no comma is left, comma - start is a very large unsigned count, which substr
            // cuts to the rest of the text. An empty piece, as after a trailing comma, is not
            // skipped but looked up like any other.
            const NamedPart p = namedPart("--solve", text.substr(start, comma - start));
            auto s = std::find_if(solves.begin(), solves.end(),
                                  [&](const SolvePlan& plan) { return plan.network == p.network; });
            if (s == solves.end()) {
                // The first network is let in because the list is still empty; after that, a
                // network not found in it is a second one.
                if (!bands_ && !solves.empty())
                    throw UsageError("--solve", "'" + text + "' names parts of two networks");
                // Inserting may move the entries, so s is taken from the result and not from the
                // earlier search.
                s = solves.insert(solves.end(), SolvePlan{p.network, {}});
            }
            // A part listed twice would bring the count to two, which the report takes for an
            // exact match. With bands this also catches a repeat across separate options.
            if (std::find(s->parts.begin(), s->parts.end(), p.part) != s->parts.end())
                throw UsageError("--solve", bands_ ? format("names %s.%s twice", p.network->name,
                                                            p.network->parts[p.part].name)
                                                   : "'" + text + "' names a part twice");
            s->parts.push_back(p.part);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    // Splits at the first dot and compares both halves exactly, including case. The loops gather
    // the names they pass so that a refusal can list the ones that would do; the part returned is
    // its index in the network's table.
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
        // npos + 1 wraps to 0 and would take the whole text as the part. With this guard "lowpass"
        // alone finds its network and is then refused with the list of its parts.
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
        // A part that is not a capacitor is read in nanohenries.
        const AskedUnit& unit = capacitor ? kPicofarads : kNanohenries;
        const double value = parseNumber("--part", text.substr(equals + 1), unit);
        if (!(value > 0)) throw UsageError("--part", "'" + text + "' must be above 0");
        // Brings the number from pF or nH to farads or henries: 220p for a capacitor reads as 220
        // and is stored as 220e-12, and 1.447u for an inductor reads as 1447 and is stored as
        // 1.447e-6.
        return {p.network, p.part, value * (capacitor ? 1e-12 : 1e-9)};
    }

    // Pointers to topologies, which are also copied into the plan, so the topologies must outlive
    // both.
    Topologies topologies_;
    bool bands_;
    std::vector<std::string> parts_;
    // Used without bands; when empty, prepare asks for no solve.
    std::string solve_;
    // Used with bands, one entry for each --solve given.
    std::vector<std::string> bandSolves_;
};

} // namespace

std::unique_ptr<Feature> ownPartsFeature(const Topologies& topologies) {
    return std::make_unique<OwnPartsFeature>(topologies, Networks::fixed);
}

// Starts with no networks, so until setNetworks supplies the bands every --part or --solve would
// be refused as naming no network.
std::unique_ptr<NetworkPartsFeature> bandPartsFeature() {
    return std::make_unique<OwnPartsFeature>(Topologies{}, Networks::bands);
}

} // namespace vorb::tools
