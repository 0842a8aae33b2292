// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// G and RL of a ladder over many frequencies in the fewest operations: for
// the three-arm shapes (shunt-series-shunt and series-shunt-series, one part
// an arm) the chain matrix written out, and Gamma at the R1 end taken from
// the same denominator as the gain; any other ladder through its chain
// matrix. Its figures agree with analysePoint's to rounding, not to the bit,
// so the command's outputs, which are compared byte for byte, keep to
// analysePoint; the sweep benchmark times this kernel.
#include "rf/Ladder.h"
#include "rf/Parts.h"
#include "rf/Sweep.h"

#include <cstddef>

namespace vorb::rf {

// Fills G[i] and RL[i] (dB) at f[i] (Hz) for i < n, as transducerGainDb and
// returnLossDb (with its floor) give them. A point of a three-arm ladder
// costs 65 (T) or 71 (pi) floating-point operations, 3 or 4 of them
// divisions, and two logarithms.
void gainAndReturnLoss(const Ladder& ladder, const double* f, std::size_t n,
                       const Terminations& terms, const Losses& losses, double* G, double* RL);

} // namespace vorb::rf
