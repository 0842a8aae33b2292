#pragma once
// Placeholder until the section design lands.
#include "calc/Inputs.h"

#include <cstdint>

namespace vorb {

struct SectionDesign {
    float minQ = 0, Q2 = 0, Rv = 0, XC1 = 0, XL1 = 0, XC2 = 0, XL2 = 0, XLs = 0, Xsum = 0, XC1h = 0,
          XC2h = 0, XLp = 0;
    struct {
        float C1 = 0, C2 = 0, Ls = 0;
    } lowpass;
    struct {
        float C1 = 0, C2 = 0, Lp = 0;
    } highpass;
};

void updateMinimumQ(Inputs& inputs, SectionDesign& design, std::int16_t& minQMode);
void designSection(Inputs& inputs, SectionDesign& design);

} // namespace vorb
