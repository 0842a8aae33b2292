// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The page's localStorage as the store of the saved records, one character
// per byte under the record's own name.
#include "platform/web/StoredRecords.h"

namespace vorb {

class LocalStorage final : public RecordStore {
public:
    // A stored text with a character beyond 255 is no record of bytes.
    int load(const std::string& name, std::string& bytes) override;
    bool store(const std::string& name, const std::string& bytes) override;
    void erase(const std::string& name) override;
};

} // namespace vorb
