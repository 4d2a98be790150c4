#pragma once
// Moves a drill to a target priority within the working set, shifting the other drills of its
// colour that stand between its old and new priority by one towards the gap, each change
// reported. Reusable: it keeps its list of positions between moves.

#include <cstdint>
#include <utility>
#include <vector>

namespace match3 {

class CanvasField;

class PriorityInserter {
public:
    // The drill anchored at (row, column) (one with drill data) gets the target priority.
    void move(CanvasField& canvas, int32_t row, int32_t column, int32_t target);

private:
    std::vector<std::pair<int32_t, int32_t>> others_;
};

}  // namespace match3
