// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The one shape of every message about a file read or replaced: its name,
// then what went wrong. The failure keeps the file and the cause apart too,
// so a screen can say them in its own words.
#include "base/RuntimeFailure.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace vorb {

// What went wrong, and its cause in a few words: the system's reason where
// there is one ("No space left on device"), else the whole text.
struct FileProblem {
    std::string text;
    std::string cause;

    FileProblem(std::string whatWentWrong) : text(whatWentWrong), cause(std::move(whatWentWrong)) {}
    FileProblem(const char* whatWentWrong) : FileProblem(std::string(whatWentWrong)) {}
    FileProblem(std::string whatWentWrong, std::string why)
        : text(std::move(whatWentWrong)), cause(std::move(why)) {}
};

class FileFailure : public RuntimeFailure {
public:
    FileFailure(std::filesystem::path file, const FileProblem& problem)
        : RuntimeFailure(file.string() + ": " + problem.text), file_(std::move(file)),
          cause_(problem.cause) {}

    const std::filesystem::path& file() const { return file_; }
    const std::string& cause() const { return cause_; }

private:
    std::filesystem::path file_;
    std::string cause_;
};

[[noreturn]] inline void failOn(const std::filesystem::path& file, const FileProblem& problem) {
    throw FileFailure(file, problem);
}

// "cannot write (No space left on device)" and the like.
inline FileProblem systemReason(const std::string& what, int error) {
    const std::string reason = std::strerror(error);
    return {what + " (" + reason + ")", reason};
}

} // namespace vorb
