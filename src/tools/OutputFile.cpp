// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/OutputFile.h"

#include "base/UniqueFd.h"
#include "tools/OptionValues.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vorb::tools {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& file, const std::string& what, int error) {
    throw OutputError(file + ": " + what + " (" + std::strerror(error) + ")");
}

// A name beside the target that no other writer picks.
fs::path temporaryBeside(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    fs::path name = target;
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000007);
    return name;
}

void writeAll(const std::string& file, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(file, "cannot write", errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void syncDirectory(const fs::path& target) {
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the rename is done; only its durability is unsure
    const UniqueFd guard(fd);
    ::fsync(fd);
}

// What a name stands for: a link is followed to the file it names, so the
// file is replaced and the link kept.
fs::path resolved(const std::string& file) {
    std::error_code error;
    const fs::path target(file);
    if (!fs::is_symlink(target, error)) return target;
    const fs::path real = fs::weakly_canonical(target, error);
    return error ? target : real;
}

// A name that is there and neither a regular file nor a directory: a device
// such as /dev/null, a pipe or a socket, which is written as it is and never
// replaced.
bool isSpecial(const fs::path& target) {
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// A new file beside the target holding the text, synced and closed.
fs::path stageFile(const std::string& file, const fs::path& target, std::string_view text) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw OutputError(file + ": is a directory");
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = temporaryBeside(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) fail(file, "cannot write", errno);
    }
    UniqueFd guard(fd);
    try {
        writeAll(file, fd, text);
        if (::fsync(fd) != 0) fail(file, "cannot write", errno);
        if (::close(guard.release()) != 0) fail(file, "cannot write", errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    return temporary;
}

void writeSpecial(const std::string& file, const fs::path& target, std::string_view text) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) fail(file, "cannot write", errno);
    UniqueFd guard(fd);
    writeAll(file, fd, text);
    if (::close(guard.release()) != 0) fail(file, "cannot write", errno);
}

} // namespace

StagedOutputs::~StagedOutputs() {
    for (const Staged& s : staged_)
        if (!s.temporary.empty()) ::unlink(s.temporary.c_str());
}

void StagedOutputs::stage(const OutputFile& file) {
    if (file.path == kStandardOutput) {
        staged_.push_back({{}, {}, &file});
        return;
    }
    const fs::path target = resolved(file.path);
    if (isSpecial(target)) {
        staged_.push_back({{}, target, &file});
        return;
    }
    staged_.push_back({stageFile(file.path, target, file.text), target, nullptr});
}

void StagedOutputs::commit() {
    while (!staged_.empty()) {
        const Staged s = staged_.front();
        staged_.erase(staged_.begin());
        if (s.direct && !s.target.empty()) {
            writeSpecial(s.direct->path, s.target, s.direct->text);
            continue;
        }
        if (s.direct) {
            const std::string& text = s.direct->text;
            standardOutput_.write(text.data(), static_cast<std::streamsize>(text.size()));
            standardOutput_.flush();
            if (!standardOutput_) throw OutputError("standard output: cannot write");
            continue;
        }
        if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
            const int error = errno;
            ::unlink(s.temporary.c_str());
            fail(s.target.string(), "cannot replace", error);
        }
        syncDirectory(s.target);
    }
}

void writeOutputs(const std::vector<OutputFile>& files, std::ostream& standardOutput) {
    StagedOutputs outputs(standardOutput);
    for (const OutputFile& file : files)
        outputs.stage(file);
    outputs.commit();
}

} // namespace vorb::tools
