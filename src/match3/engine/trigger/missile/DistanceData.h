#pragma once
// The breadth-first distance of every position of a frame from the nearest seed position.
// Steps over cells (active or not) cost 1 and are all taken before any hole is crossed; a
// step into a hole costs 1000 and is expanded only when the steps over cells have run dry.
// The first value written to a position stays. Computed lazily at the first query after
// initialize.

#include <cstdint>
#include <functional>
#include <vector>

#include "match3/engine/trigger/missile/GridFrame.h"

namespace match3 {

class EngineCell;
class Field;
class FieldFrame;

class DistanceData {
public:
    using Seed = std::function<bool(int32_t row, int32_t column)>;

    DistanceData(Field& field, Seed evaluator) : field_(field), evaluator_(std::move(evaluator)) {}

    void initialize(const FieldFrame& frame);
    // -1 outside the frame or where no seed is reached; 0 on a seed.
    int32_t query(int32_t row, int32_t column);
    int32_t queryCell(const EngineCell& cell);

private:
    void compute();
    void enqueue(std::vector<int32_t>& queue, int32_t row, int32_t column, int32_t value);
    void visit(int32_t row, int32_t column, int32_t value);

    Field& field_;
    Seed evaluator_;
    GridFrame grid_;
    bool computed_ = false;
    std::vector<int32_t> distance_;
    // Flat triples (row, column, value).
    std::vector<int32_t> queueDirect_;
    std::vector<int32_t> queueJump_;
};

}  // namespace match3
