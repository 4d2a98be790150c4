#pragma once
// The cells of a straight stroke from a begin cell toward a last cell that shares its row or
// column: i = 0 to n along the step, n the distance. Only the part within the edit range is
// visited (the primitives change nothing beyond it), so a stroke between far-off pointer
// positions stays short and nothing wraps.

#include <algorithm>
#include <cstdint>

#include "match3/level/LevelParser.h"

namespace match3 {

class ToolLineCells {
public:
    // False for a stroke that is diagonal or ends where it began.
    ToolLineCells(int32_t beginRow, int32_t beginColumn, int32_t lastRow, int32_t lastColumn)
        : beginRow_(beginRow), beginColumn_(beginColumn) {
        const int64_t dr = static_cast<int64_t>(lastRow) - beginRow;
        const int64_t dc = static_cast<int64_t>(lastColumn) - beginColumn;
        straight_ = (dr == 0) != (dc == 0);
        stepRow = (dr > 0) - (dr < 0);
        stepColumn = (dc > 0) - (dc < 0);
        n = (dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc);
        first_ = std::max<int64_t>(
            0, std::max(Entry(beginRow, stepRow), Entry(beginColumn, stepColumn)));
        last_ = std::min(n, std::min(Exit(beginRow, stepRow), Exit(beginColumn, stepColumn)));
    }

    bool straight() const { return straight_; }
    // Calls visit(i, row, column) for the visited cells from `from`, in ascending i.
    template <class Visit>
    void forEach(int64_t from, Visit&& visit) const {
        if (!straight_)
            return;
        for (int64_t i = std::max(from, first_); i <= last_; ++i)
            visit(i, static_cast<int32_t>(beginRow_ + i * stepRow),
                  static_cast<int32_t>(beginColumn_ + i * stepColumn));
    }

    int32_t stepRow = 0;
    int32_t stepColumn = 0;
    int64_t n = 0;

private:
    static constexpr int64_t Limit = LevelParser::MAX_COORDINATE;

    // The first and last i at which begin + i * step lies within the range (an empty span
    // when a coordinate that does not move lies outside).
    static int64_t Entry(int64_t begin, int32_t step) {
        if (step == 0)
            return begin >= -Limit && begin <= Limit ? INT64_MIN : INT64_MAX;
        return step > 0 ? -Limit - begin : begin - Limit;
    }
    static int64_t Exit(int64_t begin, int32_t step) {
        if (step == 0)
            return begin >= -Limit && begin <= Limit ? INT64_MAX : INT64_MIN;
        return step > 0 ? Limit - begin : begin + Limit;
    }

    int64_t beginRow_;
    int64_t beginColumn_;
    bool straight_ = false;
    int64_t first_ = 0;
    int64_t last_ = -1;
};

}  // namespace match3
