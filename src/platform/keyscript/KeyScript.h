// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The key script of the headless driver and of the web page's links: the keys
// a scripted user presses, one after another. Each delivery is what the user
// presses at once: one key, or the keys of a braced group.
#include "device/Platform.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorb {

using KeyDelivery = std::vector<KeyEvent>;
using KeyScript = std::vector<KeyDelivery>;

// A malformed script, with the line (from 1) and the token at fault.
class KeyScriptError : public std::runtime_error {
public:
    KeyScriptError(int line, std::string token, const std::string& problem);

    int line() const { return line_; }
    const std::string& token() const { return token_; }

private:
    int line_;
    std::string token_;
};

// Throws KeyScriptError for the first fault in the text.
KeyScript parseKeyScript(std::string_view text);

} // namespace vorb
