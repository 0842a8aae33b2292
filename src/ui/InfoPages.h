// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The three information pages of F1.

namespace vorb {

class ScreenDevice;

// Shows the pages from the first one and returns when the user leaves them,
// with the screen cleared and the text window at rows 1 to 28.
void showInformationPages(ScreenDevice& device);

} // namespace vorb
