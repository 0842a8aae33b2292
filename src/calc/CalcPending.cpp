// Placeholder until the calculation lands; removed with it.
#include "calc/ResponseAnalysis.h"
#include "calc/SectionDesign.h"

namespace vorb {
void updateMinimumQ(Inputs&, SectionDesign&, std::int16_t&) {}
void designSection(Inputs&, SectionDesign&) {}
void analyseResponse(Network, const Inputs&, const SectionDesign&, ResponseTable&) {}
} // namespace vorb
