// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// G and RL of a ladder over many frequencies in the fewest operations: the
// chain matrix of the ladder's own shape written out, and Gamma at the R1
// end taken from the same denominator as the gain. Sweeps of a million
// points and more go through here.
#include "rf/Ladder.h"
#include "rf/Parts.h"
#include "rf/Sweep.h"

#include <cstddef>

namespace vorb::rf {

// Fills G[i] and RL[i] (dB) at f[i] (Hz) for i < n, as transducerGainDb and
// returnLossDb (with its floor) give them. A point costs 65 (T) or 71 (pi)
// floating-point operations, 3 or 4 of them divisions, and two logarithms.
void gainAndReturnLoss(const Ladder& ladder, const double* f, std::size_t n,
                       const Terminations& terms, const Losses& losses, double* G, double* RL);

} // namespace vorb::rf
