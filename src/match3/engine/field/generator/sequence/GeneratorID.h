#pragma once
// The number each sequence node kind reports and saves under "id".

#include <cstdint>

namespace match3::sequence {

struct GeneratorID {
    static constexpr int32_t Bag = 1;
    static constexpr int32_t Empty = 2;
    static constexpr int32_t Factory = 3;
    static constexpr int32_t Join = 4;
    static constexpr int32_t List = 5;
    static constexpr int32_t Literal = 6;
    static constexpr int32_t Loop = 7;
    static constexpr int32_t Once = 8;
    static constexpr int32_t Ref = 9;
    static constexpr int32_t Repeat = 10;
    static constexpr int32_t TakeN = 11;
};

}  // namespace match3::sequence
