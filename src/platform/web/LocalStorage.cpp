// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/LocalStorage.h"

#include <cerrno>
#include <emscripten.h>

namespace vorb {

namespace {

// Keeps byte records as text in the page's store, each byte as one character with a code from 0 to
// 255. The JavaScript helpers reach the store through Module.vorbPage and read or fill the
// program's memory through HEAPU8, and the class's methods turn their results into errno values or
// a bool.
constexpr int kNone = -1;
constexpr int kNotBytes = -2;

// clang-format off
// The record's size, or kNone, or kNotBytes; its bytes go to `out` when they fit.
EM_JS(int, loadRecord, (const char* name, unsigned char* out, int capacity), {
    const record = Module.vorbPage.loadRecord(UTF8ToString(name));
    if (record === null) return -1;
    for (let i = 0; i < record.length; ++i) {
        if (record.charCodeAt(i) > 255) return -2;
    }
    if (record.length <= capacity) {
        for (let i = 0; i < record.length; ++i) HEAPU8[out + i] = record.charCodeAt(i);
    }
    return record.length;
});
EM_JS(int, storeRecord, (const char* name, const unsigned char* bytes, int size), {
    let record = "";
    for (let i = 0; i < size; ++i) record += String.fromCharCode(HEAPU8[bytes + i]);
    return Module.vorbPage.storeRecord(UTF8ToString(name), record) ? 1 : 0;
});
EM_JS(void, eraseRecord, (const char* name), {
    Module.vorbPage.eraseRecord(UTF8ToString(name));
});
// clang-format on

} // namespace

int LocalStorage::load(const std::string& name, std::string& bytes) {
    bytes.assign(256, '\0');
    // The size is known only after asking, so a load can take two passes. A record of 300 bytes
    // doesn't fit the first 256: nothing is copied, the buffer grows to 300 and the next pass
    // fills it. One of 40 bytes is copied at once and the buffer cut to 40.
    for (;;) {
        const int size = loadRecord(name.c_str(), reinterpret_cast<unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size()));
        if (size == kNone) return ENOENT;
        if (size == kNotBytes) return EIO;
        const bool fitted = static_cast<std::size_t>(size) <= bytes.size();
        bytes.resize(static_cast<std::size_t>(size));
        if (fitted) return 0;
    }
}

bool LocalStorage::store(const std::string& name, const std::string& bytes) {
    return storeRecord(name.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size())) != 0;
}

void LocalStorage::erase(const std::string& name) {
    eraseRecord(name.c_str());
}

} // namespace vorb
