// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Where an arm of a designed ladder sits: along the line or across it. The
// filter's and the tank's own descriptions of a ladder share it.

namespace vorb::rf {

enum class ArmPlace { series, shunt };

} // namespace vorb::rf
