#include "match3/engine/math/CellOffset.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "math/MathExt.h"

namespace match3 {

namespace {

// Offsets near the origin (small spiral indices) are found by index in a list that starts
// with 400 slots and doubles as needed; far offsets, which only odd configurations make,
// live in an ordered map so that one of them cannot make the list huge.
constexpr int32_t DirectLimit = 1 << 16;

struct OffsetCache {
    std::vector<std::unique_ptr<CellOffset>> direct = std::vector<std::unique_ptr<CellOffset>>(400);
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<CellOffset>> far;
};

OffsetCache& cache() {
    static OffsetCache instance;
    return instance;
}

bool nearOrigin(int32_t row, int32_t column) {
    constexpr int32_t Reach = 127;  // (2 * 127 + 1)^2 < DirectLimit
    return row >= -Reach && row <= Reach && column >= -Reach && column <= Reach;
}

}  // namespace

const CellOffset* CellOffset::Get(int32_t row, int32_t column) {
    OffsetCache& c = cache();
    if (nearOrigin(row, column)) {
        const auto key = static_cast<size_t>(kestrel::MathExt::NormalToSpiral(row, column));
        static_assert(DirectLimit > 255 * 255);
        while (key >= c.direct.size())
            c.direct.resize(c.direct.size() * 2);
        std::unique_ptr<CellOffset>& slot = c.direct[key];
        if (!slot)
            slot = std::make_unique<CellOffset>(row, column);
        return slot.get();
    }
    std::unique_ptr<CellOffset>& slot = c.far[{row, column}];
    if (!slot)
        slot = std::make_unique<CellOffset>(row, column);
    return slot.get();
}

}  // namespace match3
