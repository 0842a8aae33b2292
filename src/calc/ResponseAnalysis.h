#pragma once
// Placeholder until the response analysis lands.
#include "calc/Inputs.h"
#include "calc/SectionDesign.h"

namespace vorb {

enum class Network { lowpass, highpass };

struct ResponseTable {
    float freq[6] = {};
    struct NetworkResponse {
        float G[6] = {};
        float RL = 0;
    } lowpass, highpass;
};

void analyseResponse(Network network, const Inputs& inputs, const SectionDesign& design,
                     ResponseTable& table);

} // namespace vorb
