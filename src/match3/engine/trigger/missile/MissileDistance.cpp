#include "match3/engine/trigger/missile/MissileDistance.h"

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Side.h"

namespace match3 {

MissileDistance::MissileDistance(Field& field)
    : field_(field), queue_([this](int32_t a, int32_t b) {
          const int32_t da = distance_[static_cast<size_t>(a)];
          const int32_t db = distance_[static_cast<size_t>(b)];
          return da < db ? 1 : (da > db ? -1 : 0);
      }) {}

int32_t MissileDistance::query(int32_t row, int32_t column) const {
    if (!grid_.inside(row, column))
        return -1;
    return distance_[grid_.indexOf(row, column)];
}

int32_t MissileDistance::queryCell(const EngineCell& cell) const {
    return query(cell.row, cell.column);
}

void MissileDistance::readPosition(int32_t row, int32_t column, int32_t& cost,
                                   int32_t& entryScore) const {
    const EngineCell* cell = field_.getActiveCell(row, column);
    if (!cell) {
        cost = NoCell;
        entryScore = -1;
        return;
    }
    // Covered cells and hostile chips cost 2 to enter and make a generator or rim entry closed.
    const bool open =
        !cell->covers.hasAny() && !(cell->incomingChip && cell->incomingChip->isBadGuy());
    cost = open ? 0 : 2;
    for (const CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing) {
        if (e->generator()) {
            entryScore = open ? GeneratorOpen : GeneratorClosed;
            return;
        }
    }
    for (const Side* side : Side::PrimaryCW) {
        if (!field_.getActiveCell(row + side->offsetRow, column + side->offsetColumn)) {
            entryScore = open ? EdgeOpen : EdgeClosed;
            return;
        }
    }
    entryScore = -1;
}

void MissileDistance::readInputs(size_t area, std::vector<int32_t>& out) const {
    out.clear();
    out.push_back(grid_.minRow);
    out.push_back(grid_.minCol);
    out.push_back(grid_.maxRow);
    out.push_back(grid_.maxCol);
    out.resize(FrameEntries + area * PerPosition);
    size_t at = FrameEntries;
    for (int32_t r = grid_.minRow; r <= grid_.maxRow; ++r) {
        for (int32_t c = grid_.minCol; c <= grid_.maxCol; ++c) {
            readPosition(r, c, out[at], out[at + 1]);
            // Without a plate on the board every side reads 0, as hasPlateBetween answers.
            int32_t plates = 0;
            for (const Side* side : Side::PrimaryCW) {
                plates = plates * 2 + (field_.anyPlateAdded() &&
                                               field_.hasPlateBetween(r, c, r + side->offsetRow,
                                                                      c + side->offsetColumn)
                                           ? 1
                                           : 0);
            }
            out[at + 2] = plates;
            at += PerPosition;
        }
    }
    // The edges expand follows: diagonal (weak) and portal edges with a cell at their far
    // end, as kind and far position, each cell's list closed by a 0.
    for (int32_t r = grid_.minRow; r <= grid_.maxRow; ++r) {
        for (int32_t c = grid_.minCol; c <= grid_.maxCol; ++c) {
            const EngineCell* cell = field_.getActiveCell(r, c);
            if (!cell)
                continue;
            const auto note = [&out](const CellEdge& e, const EngineCell* to, int32_t direction) {
                if (!to)
                    return;
                const int32_t kind = e.type == &CellEdgeType::Weak       ? 1
                                     : e.portal != CellEdge::PORTAL_NONE ? 2
                                                                         : 0;
                if (kind == 0)
                    return;
                out.push_back(kind * 2 + direction);
                out.push_back(to->row);
                out.push_back(to->column);
            };
            for (const CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing)
                note(*e, e->target, 0);
            for (const CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing)
                note(*e, e->source, 1);
            out.push_back(0);
        }
    }
}

void MissileDistance::initialize(const FieldFrame& frame) {
    const size_t area = grid_.assign(frame);
    readInputs(area, reading_);
    if (computed_ && reading_ == inputs_)
        return;
    inputs_.swap(reading_);
    computed_ = true;
    compute(area);
}

void MissileDistance::compute(size_t area) {
    distance_.assign(area, -1);
    cost_.assign(area, NoCell);
    queue_.clear();
    for (size_t index = 0; index < area; ++index) {
        cost_[index] = inputs_[FrameEntries + index * PerPosition];
        enqueue(static_cast<int32_t>(index), inputs_[FrameEntries + index * PerPosition + 1]);
    }
    while (!queue_.isEmpty()) {
        const int32_t index = queue_.removeMin();
        const int32_t value = distance_[static_cast<size_t>(index)];
        if (value < 0)
            continue;
        expand(index, value);
    }
    for (size_t i = 0; i < area; ++i) {
        if (cost_[i] != NoCell && distance_[i] > 0)
            distance_[i] += cost_[i];
    }
}

void MissileDistance::enqueue(int32_t index, int32_t value) {
    int32_t& stored = distance_[static_cast<size_t>(index)];
    if (stored < 0 || value > stored) {
        stored = value;
        queue_.insertOrReschedule(index);
    }
}

int32_t MissileDistance::plate(int32_t row, int32_t column, int32_t toRow, int32_t toColumn) const {
    return field_.hasPlateBetween(row, column, toRow, toColumn) ? 1 : 0;
}

int32_t MissileDistance::crossCost(int32_t row, int32_t column) const {
    if (!grid_.inside(row, column))
        return 0;
    const int32_t cost = cost_[grid_.indexOf(row, column)];
    return cost == NoCell || cost < 0 ? 0 : cost;
}

void MissileDistance::expand(int32_t index, int32_t value) {
    const int32_t width = grid_.maxCol - grid_.minCol + 1;
    const int32_t row = grid_.minRow + index / width;
    const int32_t column = grid_.minCol + index % width;
    for (const Side* side : Side::PrimaryCW) {
        const int32_t r = row + side->offsetRow;
        const int32_t c = column + side->offsetColumn;
        if (!grid_.inside(r, c))
            continue;
        const int32_t next = static_cast<int32_t>(grid_.indexOf(r, c));
        const int32_t cost = cost_[static_cast<size_t>(next)];
        if (cost == NoCell)
            continue;
        enqueue(next, value - (cost + plate(row, column, r, c)));
    }
    const EngineCell* cell = field_.getActiveCell(row, column);
    if (!cell)
        return;
    for (const CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing)
        edgeStep(row, column, e->target, e->type == &CellEdgeType::Weak, e->portal, value);
    for (const CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing)
        edgeStep(row, column, e->source, e->type == &CellEdgeType::Weak, e->portal, value);
}

void MissileDistance::edgeStep(int32_t row, int32_t column, const EngineCell* to, bool weak,
                               int32_t portal, int32_t value) {
    if (!to)
        return;
    if (weak)
        diagonalStep(row, column, *to, value);
    else if (portal != CellEdge::PORTAL_NONE)
        portalStep(*to, value);
}

void MissileDistance::portalStep(const EngineCell& to, int32_t value) {
    if (!grid_.inside(to.row, to.column))
        return;
    const int32_t index = static_cast<int32_t>(grid_.indexOf(to.row, to.column));
    const int32_t cost = cost_[static_cast<size_t>(index)];
    if (cost == NoCell)
        return;
    enqueue(index, value - (cost + PortalCost));
}

void MissileDistance::diagonalStep(int32_t row, int32_t column, const EngineCell& to,
                                   int32_t value) {
    if (!grid_.inside(to.row, to.column))
        return;
    const int32_t index = static_cast<int32_t>(grid_.indexOf(to.row, to.column));
    const int32_t cost = cost_[static_cast<size_t>(index)];
    if (cost == NoCell)
        return;
    const int32_t step = cost + crossCost(to.row, column) + crossCost(row, to.column) +
                         plate(row, column, to.row, column) + plate(row, column, row, to.column);
    enqueue(index, value - step);
}

}  // namespace match3
