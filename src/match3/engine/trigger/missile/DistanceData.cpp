/*
 * Computes, for every grid position, a distance from the positions the evaluator accepts, and
 * answers queries from the stored result. The work is done on the first query after initialize,
 * which clears computed_. The spread uses two queues: stepping onto a position with a cell adds 1,
 * onto one without a cell 1000.
 */
#include "match3/engine/trigger/missile/DistanceData.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Side.h"

namespace match3 {

void DistanceData::initialize(const FieldFrame& frame) {
    const size_t area = grid_.assign(frame);
    // Every query computes first, and the computation starts by resetting every entry.
    distance_.resize(area);
    queueDirect_.clear();
    queueJump_.clear();
    computed_ = false;
}

int32_t DistanceData::query(int32_t row, int32_t column) {
    if (!computed_)
        compute();
    // Positions outside the grid give -1, the same value as positions the spread did not reach.
    if (!grid_.inside(row, column))
        return -1;
    return distance_[grid_.indexOf(row, column)];
}

int32_t DistanceData::queryCell(const EngineCell& cell) {
    return query(cell.row, cell.column);
}

void DistanceData::enqueue(std::vector<int32_t>& queue, int32_t row, int32_t column,
                           int32_t value) {
    int32_t& entry = distance_[grid_.indexOf(row, column)];
    // The first value written stays, so the order in which compute drains the queues decides the
    // result.
    if (entry != -1)
        return;
    entry = value;
    queue.push_back(row);
    queue.push_back(column);
    queue.push_back(value);
}

void DistanceData::visit(int32_t row, int32_t column, int32_t value) {
    for (const Side* side : Side::PrimaryCW) {
        const int32_t r = row + side->offsetRow;
        const int32_t c = column + side->offsetColumn;
        if (!grid_.inside(r, c))
            continue;
        // From value 2, a neighbour with a cell gets 3 and one without gets 1002.
        if (field_.getAnyCell(r, c))
            enqueue(queueDirect_, r, c, value + 1);
        else
            enqueue(queueJump_, r, c, value + 1000);
    }
}

void DistanceData::compute() {
    distance_.assign(distance_.size(), -1);
    for (int32_t r = grid_.minRow; r <= grid_.maxRow; ++r) {
        for (int32_t c = grid_.minCol; c <= grid_.maxCol; ++c) {
            // Accepted positions are seeded with 0 in the direct queue, whether or not they hold a
            // cell.
            if (evaluator_(r, c))
                enqueue(queueDirect_, r, c, 0);
        }
    }
    size_t direct = 0;
    size_t jump = 0;
    for (;;) {
        // Visiting appends to the queues, so each triple is read out before the visit.
        if (direct < queueDirect_.size()) {
            const int32_t r = queueDirect_[direct], c = queueDirect_[direct + 1],
                          v = queueDirect_[direct + 2];
            direct += 3;
            visit(r, c, v);
        } else if (jump < queueJump_.size()) {
            // A jump is taken only when the direct queue is empty, so plain steps are used up
            // before another gap is crossed. Beside a seed a gap gets 1000, and a cell first
            // reached through it 1001.
            const int32_t r = queueJump_[jump], c = queueJump_[jump + 1], v = queueJump_[jump + 2];
            jump += 3;
            visit(r, c, v);
        } else {
            break;
        }
    }
    // Both read positions start at 0 in the next computation, so old triples must not remain.
    queueDirect_.clear();
    queueJump_.clear();
    computed_ = true;
}

}  // namespace match3
