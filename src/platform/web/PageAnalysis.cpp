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

namespace {

// The length of valid UTF-8 text in UTF-16 code units: one for each
// character, two for one beyond the basic plane.
std::size_t utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

} // namespace

std::string runPageAnalysisText(const std::string& argumentLines) {
    std::vector<std::string> args;
    std::istringstream lines(argumentLines);
    for (std::string line; std::getline(lines, line);)
        args.push_back(line);
    const PageAnalysis run = runPageAnalysis(args);
    nlohmann::ordered_json head = {{"status", run.status}, {"out", run.out}, {"err", run.err}};
    nlohmann::ordered_json& written = head["files"] = nlohmann::ordered_json::array();
    std::size_t size = 0;
    for (const auto& [name, bytes] : run.files) {
        written.push_back({{"name", name}, {"bytes", bytes.size()}, {"units", utf16Units(bytes)}});
        size += bytes.size();
    }
    std::string text = head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.reserve(text.size() + 1 + size);
    text += '\n';
    for (const auto& file : run.files)
        text += file.second;
    return text;
}

} // namespace vorb
