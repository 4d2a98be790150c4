#pragma once
// Layer numbers of tiles. A cell holds at most one tile per layer, in ascending layer order.
// The value 3 is unused.

#include <cstdint>

namespace match3 {

class TileLayer {
public:
    static constexpr int32_t Belt = 0;
    static constexpr int32_t Gum = 1;
    static constexpr int32_t Ice = 2;
    static constexpr int32_t Golden = 4;
    static constexpr int32_t Road = 5;
    static constexpr int32_t Jam = 6;
};

}  // namespace match3
