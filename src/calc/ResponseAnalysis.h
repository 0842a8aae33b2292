#pragma once
// Response of both designed networks between a source R1 and a load R2 at
// fo/3, fo/2, fo, 2fo, 3fo and fx: the transducer gain in dB at every row and
// the return loss in dB at fx. Reactances here carry their sign: positive for
// an inductor, negative for a capacitor.
#include "calc/Inputs.h"
#include "calc/SectionDesign.h"

#include <array>

namespace vorb {

inline constexpr int kResponseRows = 6;
inline constexpr int kFxRow = 5;

struct NetworkResponse {
    std::array<float, kResponseRows> G{}; // dB
    float RL = 0;                         // dB, at fx
};

struct ResponseTable {
    std::array<float, kResponseRows> freq{}; // MHz
    NetworkResponse lowpass;
    NetworkResponse highpass;
};

enum class Network { lowpass, highpass };

// The lowpass half sets the frequencies and the lowpass rows; the highpass
// half, run after it, the highpass rows.
void analyseResponse(Network network, const Inputs& inputs, const SectionDesign& design,
                     ResponseTable& table);

// A resistance with a reactance, in series or in parallel as the name of the
// conversion says.
struct Impedance {
    float R = 0;
    float X = 0;
};

// Magnitude of the reactance of C (pF) at f (MHz).
float capacitorReactance(float f, float C);
// Reactance of L (nH) at f (MHz).
float inductorReactance(float f, float L);
Impedance parallelToSeries(float Rp, float Xp);
Impedance seriesToParallel(float Rs, float Xs);
// |(R + jX - R0) / (R + jX + R0)|
float reflectionMagnitude(float R0, float R, float X);

} // namespace vorb
