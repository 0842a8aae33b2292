// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The check every layer's tests make of a run-time failure.
#include "base/RuntimeFailure.h"

#include <gtest/gtest.h>

namespace vorb::test {

// The work fails with the run-time failure of the given message.
template <typename Work> void expectFailure(Work&& work, const char* message) {
    try {
        work();
        ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& failure) {
        EXPECT_STREQ(failure.what(), message);
    }
}

} // namespace vorb::test
