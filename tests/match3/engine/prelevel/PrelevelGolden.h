// Written by tests/tools/prelevel_golden.py; do not edit.
#pragma once

#include <array>
#include <cstdint>

namespace prelevel_golden {

struct Pick {
    int32_t row;
    int32_t column;
    int32_t direction;
};

// oooo/oooo/oooo/oooo, seed 20261227: add_bomb, add_line, add_tint, add_omni, double_fly
inline constexpr std::array<Pick, 5> kEveryBoost{{
    {2, 0, -1},
    {1, 1, 1},
    {0, 0, -1},
    {1, 0, -1},
    {-1, -1, -1},
}};
inline constexpr int32_t kEveryBoostNext = -1133519924;

// fof/fff/ffo, seed 4242: add_bomb, add_bomb, add_bomb
inline constexpr std::array<Pick, 3> kFishyLast{{
    {0, 1, -1},
    {2, 2, -1},
    {2, 1, -1},
}};
inline constexpr int32_t kFishyLastNext = -1683299227;

// co./ocb/soo, seed 77: add_omni, add_line
inline constexpr std::array<Pick, 2> kExcluded{{
    {2, 1, -1},
    {2, 2, 0},
}};
inline constexpr int32_t kExcludedNext = -444588896;

// c./sb, seed 5: add_bomb
inline constexpr std::array<Pick, 1> kNoCandidate{{
    {-1, -1, -1},
}};
inline constexpr int32_t kNoCandidateNext = -1779283521;

}  // namespace prelevel_golden
