#pragma once
// The five user inputs and the two tuning steps, as the program holds them.

namespace vorb {

struct Inputs {
    float fo = 100.0f; // MHz
    float fx = 200.0f; // MHz
    float R1 = 50.0f;  // ohm
    float R2 = 50.0f;  // ohm
    float Q1 = 1.0f;
};

inline constexpr Inputs DefaultInputs{};

struct TuningSteps {
    float fxStep = 10.0f; // MHz, kept between 0.001 and 100
    float qStep = 0.1f;   // kept between 0.001 and 10
};

} // namespace vorb
