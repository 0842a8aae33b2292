// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/PageAnalysis.h"

#include "platform/web/StoredRecords.h"
#include "rf/Topology.h"
#include "tools/Command.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vorb {

namespace {

// The files of one run, by name; none there before it.
class MemoryRecords final : public RecordStore {
public:
    explicit MemoryRecords(std::map<std::string, std::string>& records) : records_(records) {}

    int load(const std::string& name, std::string& bytes) override {
        const auto it = records_.find(name);
        if (it == records_.end()) return ENOENT;
        bytes = it->second;
        return 0;
    }
    bool store(const std::string& name, const std::string& bytes) override {
        records_[name] = bytes;
        return true;
    }
    void erase(const std::string& name) override { records_.erase(name); }

private:
    std::map<std::string, std::string>& records_;
};

} // namespace

PageAnalysis runPageAnalysis(const std::vector<std::string>& args) {
    std::vector<std::string> command{"vorb-design"};
    command.insert(command.end(), args.begin(), args.end());
    PageAnalysis result;
    MemoryRecords memory(result.files);
    StoredRecordFiles files(memory);
    std::ostringstream out, err;
    // The pair's command itself (vorb-design without a subcommand), so that
    // the tank's and the filter's code stays out of the page.
    result.status = tools::runCommand(command, out, err, rf::pairTopologies(), files);
    result.out = out.str();
    result.err = err.str();
    return result;
}

std::string runPageAnalysisText(const std::string& argumentLines) {
    std::vector<std::string> args;
    std::istringstream lines(argumentLines);
    for (std::string line; std::getline(lines, line);)
        args.push_back(line);
    const PageAnalysis run = runPageAnalysis(args);
    nlohmann::ordered_json document = {{"status", run.status}, {"out", run.out}, {"err", run.err}};
    nlohmann::ordered_json& written = document["files"] = nlohmann::ordered_json::object();
    for (const auto& [name, bytes] : run.files)
        written[name] = bytes;
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace vorb
