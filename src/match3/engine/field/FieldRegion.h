#pragma once
// A small set of cell positions stored as spiral indices, in insertion order, without
// duplicates (highlight regions of hints and of the board view).

#include <cstdint>
#include <vector>

namespace match3 {

class FieldRegion {
public:
    void add(int32_t row, int32_t column);
    bool has(int32_t row, int32_t column) const;
    void clear() { coords.clear(); }
    void copyFrom(const FieldRegion& other) { coords = other.coords; }
    bool empty() const { return coords.empty(); }

    std::vector<int32_t> coords;
};

}  // namespace match3
