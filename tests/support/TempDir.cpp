// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace vorb::test {

// Makes a uniquely named directory under a parent, reads and writes files in it by name, and
// deletes the whole tree when the object goes away. Failing to make the directory or to write a
// file throws, while a file that cannot be opened for reading gives an empty optional.
TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
    // mkdtemp replaces the six X in place, so it needs a writable buffer, which holds the real
    // name afterwards.
    std::string pattern = (parent / "vorb-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Collects a failed removal here, since an exception must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}

std::optional<std::string> TempDir::read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempDir::exists(std::string_view name) const {
    return std::filesystem::exists(path_ / name);
}

std::vector<std::string> TempDir::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so sorting is what makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vorb::test
