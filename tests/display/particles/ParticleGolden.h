// Written by tests/tools/particle_golden.py; do not edit.
// clang-format off
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace particle_golden {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Sample {
    double input;
    int32_t random;
    double value;
    double gradient;
};

// Control points, then the spline Compute makes of them (similarity off).
inline constexpr std::array<double, 21> kBlendPoints{0.0, 0.0, kNaN, kNaN, 1.0, kNaN, kNaN, 0.25, 2.0, kNaN, kNaN, -1.0, 0.5, kNaN, 1.0, 0.5, -2.0, kNaN, 3.0, kNaN, kNaN};
inline constexpr bool kBlendSimilarity = false;
inline constexpr int32_t kBlendSeed = 129;
inline constexpr std::array<double, 19> kBlendValues{0.0, 0.25, 1.0, 0.0, 0.0, 64.0, -128.0, 1.0, 0.0, -98.0, 264.0, 2.0, -2.0, 0.0, 0.0, -1.0, 5.333333333333333, 7.111111111111111, -9.481481481481481};
inline constexpr std::array<Sample, 7> kBlendSamples{{
    {-0.5, 7, -7.0, 0.0},
    {0.0, 7, 0.9862213134765625, 0.0},
    {0.1, 12353, 0.4063182983398438, -0.6069750976562505},
    {0.25, 500, 0.6103668212890625, 1.396881103515625},
    {0.6, 78345353, 1.3145896576304494, 2.1196767849392364},
    {1.0, 42, 2.53033447265625, -8.622069182219327},
    {1.5, 42, -7.0, -8.622069182219327},
}};

// Control points, then the spline Compute makes of them (similarity on).
inline constexpr std::array<double, 14> kSimilarPoints{0.0, 1.0, kNaN, kNaN, 0.0, kNaN, kNaN, 2.0, 0.0, kNaN, kNaN, 4.0, kNaN, kNaN};
inline constexpr bool kSimilarSimilarity = true;
inline constexpr int32_t kSimilarSeed = 129;
inline constexpr std::array<double, 10> kSimilarValues{0.0, 2.0, 1.0, 0.0, -0.75, 0.25, 0.0, 0.0, 3.0, -1.0};
inline constexpr std::array<Sample, 5> kSimilarSamples{{
    {0.0, 3, 0.0059051513671875, 0.0},
    {1.0, 3, 1.9911422729492188, 2.977855682373047},
    {2.0, 11, 3.91339111328125, 2.918804168701172},
    {-1.0, 11, -7.0, 0.0},
    {2.5, 3, -7.0, 2.977855682373047},
}};

// The system after its steps: x, y, rotation, width, height, age, red, green, blue,
// alpha of every particle; then how many uniform numbers were drawn in all.
inline constexpr std::array<std::array<double, 10>, 6> kSystem{{
    {108.0940805614439, 12.929446072987892, -1.1707740642378868, 11.398129775334308, 6.803983968975174, 0.6710861491265568, 0.2701354989523249, 0.7543865186206774, 0.664776379731538, 0.2685773288134925},
    {111.20430264700781, 10.501869120684306, -1.224132636060995, 13.874594204739413, 7.426125299359538, 0.7547498001870823, 0.19191322817149678, 0.8499003838448752, 0.8473125578585963, 0.15915045127989735},
    {116.70599300106402, 10.964876674886046, -1.1937744807785333, 13.71502032262675, 9.179630164563472, 0.845135189574183, 0.1176807563805912, 0.8235251718004941, 0.8072970378348623, 0.0676930380971601},
    {118.67598680277474, 43.40429914010547, -0.8711415393884907, 6.016605576570205, 2.0491675106326763, 0.04859154629453499, 0.6150398381136178, 0.35172107117171353, 0.13261525954970604, 0.10371549800513032},
    {90.79240911148395, 60.98147396862771, -0.9389895562471965, 7.694515772495287, 2.384221870718754, 0.17534199927427122, 0.7218283470462619, 0.5084761390965444, 0.25524997250990283, 0.8633836318293647},
    {94.38587136867847, 58.930305657599106, -0.8562054946408159, 7.003067697675497, 3.3735361083684223, 0.3079051654227033, 0.6347583721332419, 0.4601157826345294, 0.268693086142084, 0.8493794351779158},
}};
inline constexpr int32_t kSystemDraws = 99;

}  // namespace particle_golden
// clang-format on
