#pragma once
// How many loaded cells refer to each border, so that the presenter makes a plate's object when
// the first of the border's two cells loads and drops it when the last one unloads. Both cells
// of a border give the same index: the side is first reduced to the cell whose right (vertical)
// or bottom (horizontal) border it is, and the index is that cell's spiral index times 2, plus
// 1 for a vertical border. A border whose naming cell lies outside the spiral index's range
// has no index and never a count (the engine has no border there).

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace match3 {

class Side;

class BordersCache {
public:
    // The index of the border on the side of the cell; none outside the spiral range. A side
    // that is not straight is refused ("not a border side").
    static std::optional<int64_t> BorderIndex(int32_t row, int32_t column, const Side& side);

    // Counts one more loaded cell; true when it is the first (the count becomes 1).
    bool load(int32_t row, int32_t column, const Side& side);
    // Counts one loaded cell less; true when none remains. A border without a count answers
    // false and stays without one.
    bool unload(int32_t row, int32_t column, const Side& side);
    // The loaded cells counted for the border; 0 without a count.
    int32_t count(int32_t row, int32_t column, const Side& side) const;
    // Forgets every count.
    void reset() { counts_.clear(); }
    bool empty() const { return counts_.empty(); }

private:
    // Looked up only, never walked.
    std::unordered_map<int64_t, int32_t> counts_;
};

}  // namespace match3
