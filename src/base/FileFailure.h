#pragma once
// The one shape of every message about a file read or replaced: its name,
// then what went wrong.
#include "base/RuntimeFailure.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace vorb {

[[noreturn]] inline void failOn(const std::filesystem::path& file, const std::string& reason) {
    throw RuntimeFailure(file.string() + ": " + reason);
}

// "cannot write (No space left on device)" and the like.
inline std::string systemReason(const std::string& what, int error) {
    return what + " (" + std::strerror(error) + ")";
}

} // namespace vorb
