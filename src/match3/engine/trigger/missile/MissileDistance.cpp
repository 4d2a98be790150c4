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

namespace {

// 1 for a diagonal (weak) edge, 2 for a portal, 0 for an edge that expand does not follow.
int32_t stepKind(const CellEdge& e) {
    return e.type == &CellEdgeType::Weak ? 1 : e.portal != CellEdge::PORTAL_NONE ? 2 : 0;
}

void noteEdge(std::vector<int32_t>& edges, int32_t kind, const EngineCell& to) {
    edges.push_back(kind);
    edges.push_back(to.row);
    edges.push_back(to.column);
}

}  // namespace

int32_t MissileDistance::queryCell(const EngineCell& cell) const {
    return query(cell.row, cell.column);
}

void MissileDistance::readEdges(std::vector<int32_t>& edges) {
    // The edges expand follows: diagonal (weak) and portal edges with a cell at their far end,
    // as kind and far position, each active cell's list closed by a 0; and for every position
    // where its score starts: at a generator, on the rim of the board, or nowhere.
    edges.clear();
    entryKind_.assign(grid_.area(), EntryNone);
    EngineCell* const* slot = activeSlots();
    const int32_t width = grid_.maxCol - grid_.minCol + 1;
    size_t index = 0;
    for (int32_t r = grid_.minRow; r <= grid_.maxRow; ++r) {
        for (int32_t c = grid_.minCol; c <= grid_.maxCol; ++c, ++index) {
            const EngineCell* cell = slot ? slot[index] : field_.getActiveCell(r, c);
            if (!cell)
                continue;
            for (const CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing) {
                if (const int32_t kind = stepKind(*e); kind != 0 && e->target)
                    noteEdge(edges, kind * 2, *e->target);
            }
            bool generator = false;
            for (const CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing) {
                generator = generator || e->generator();
                if (const int32_t kind = stepKind(*e); kind != 0 && e->source)
                    noteEdge(edges, kind * 2 + 1, *e->source);
            }
            edges.push_back(0);
            // Over the active frame a neighbour is the slot one stride away, and none past the
            // frame's edge, as getActiveCell answers there.
            bool rim = false;
            if (slot) {
                const auto w = static_cast<size_t>(width);
                rim = r == grid_.minRow || !slot[index - w] || r == grid_.maxRow ||
                      !slot[index + w] || c == grid_.minCol || !slot[index - 1] ||
                      c == grid_.maxCol || !slot[index + 1];
            } else {
                for (const Side* side : Side::PrimaryCW)
                    rim = rim || !field_.getActiveCell(r + side->offsetRow, c + side->offsetColumn);
            }
            entryKind_[index] = generator ? EntryGenerator : rim ? EntryRim : EntryNone;
        }
    }
}

int32_t MissileDistance::readPlates(int32_t row, int32_t column) const {
    int32_t plates = 0;
    for (const Side* side : Side::PrimaryCW) {
        plates = plates * 2 + field_.hasPlateBetween(row, column, row + side->offsetRow,
                                                     column + side->offsetColumn);
    }
    return plates;
}

void MissileDistance::readPosition(const EngineCell* cell, int32_t row, int32_t column,
                                   uint8_t entryKind, bool anyPlate, int32_t* entry) const {
    if (!cell) {
        entry[0] = NoCell;
        entry[1] = -1;
        entry[2] = 0;
        return;
    }
    const bool open = IsOpen(*cell);
    entry[0] = open ? 0 : 2;
    entry[1] = entryKind == EntryGenerator ? (open ? GeneratorOpen : GeneratorClosed)
               : entryKind == EntryRim     ? (open ? EdgeOpen : EdgeClosed)
                                           : -1;
    // Without a plate on the board every side reads 0, as hasPlateBetween answers.
    entry[2] = anyPlate ? readPlates(row, column) : 0;
}

EngineCell* const* MissileDistance::activeSlots() const {
    // Over the field's active frame the positions are the active grid's slots in order.
    const FieldFrame& active = field_.activeFrame;
    return grid_.area() > 0 && active.contains(grid_.minRow, grid_.minCol) &&
                   active.minRow == grid_.minRow && active.minColumn == grid_.minCol &&
                   active.maxRow == grid_.maxRow && active.maxColumn == grid_.maxCol
               ? field_.activeSlot(grid_.minRow, grid_.minCol)
               : nullptr;
}

void MissileDistance::readPositions(std::vector<int32_t>& out) const {
    out.resize(FrameEntries + grid_.area() * PerPosition);
    out[0] = grid_.minRow;
    out[1] = grid_.minCol;
    out[2] = grid_.maxRow;
    out[3] = grid_.maxCol;
    int32_t* entry = out.data() + FrameEntries;
    EngineCell* const* slot = activeSlots();
    const bool anyPlate = field_.anyPlateAdded();
    size_t index = 0;
    for (int32_t r = grid_.minRow; r <= grid_.maxRow; ++r) {
        for (int32_t c = grid_.minCol; c <= grid_.maxCol; ++c) {
            const uint8_t kind = index < entryKind_.size() ? entryKind_[index] : EntryNone;
            readPosition(slot ? slot[index] : field_.getActiveCell(r, c), r, c, kind, anyPlate,
                         entry);
            entry += PerPosition;
            ++index;
        }
    }
}

bool MissileDistance::samePositions() const {
    if (inputs_.size() != FrameEntries + grid_.area() * PerPosition || inputs_[0] != grid_.minRow ||
        inputs_[1] != grid_.minCol || inputs_[2] != grid_.maxRow || inputs_[3] != grid_.maxCol)
        return false;
    // The last computation's entries were read with the entry kinds of the current edge
    // reading (a reading that changed a start was computed afresh), and a position's start
    // follows from its kind and whether it is open, which its cost tells: the same presence
    // of a cell, cost and plate sides give the same three entries.
    const int32_t* entry = inputs_.data() + FrameEntries;
    EngineCell* const* slot = activeSlots();
    const bool anyPlate = field_.anyPlateAdded();
    if (slot && !anyPlate) {
        // The usual case, flat: the active grid's slots in order, every plate side 0, as the
        // last computation read them unless it read a plate.
        if (platesRead_)
            return false;
        const size_t area = grid_.area();
        for (size_t index = 0; index < area; ++index, entry += PerPosition) {
            if (entry[0] != CostOf(slot[index]))
                return false;
        }
        return true;
    }
    size_t index = 0;
    for (int32_t r = grid_.minRow; r <= grid_.maxRow; ++r) {
        for (int32_t c = grid_.minCol; c <= grid_.maxCol; ++c, entry += PerPosition, ++index) {
            const EngineCell* cell = slot ? slot[index] : field_.getActiveCell(r, c);
            if (!cell) {
                if (entry[0] != NoCell)
                    return false;
                continue;
            }
            if (entry[0] != (IsOpen(*cell) ? 0 : 2) ||
                entry[2] != (anyPlate ? readPlates(r, c) : 0))
                return false;
        }
    }
    return true;
}

bool MissileDistance::checksInWalk(const FieldFrame& frame) const {
    GridFrame asked;
    const size_t area = asked.assign(frame);
    return computed_ && area > 0 && asked.minRow == grid_.minRow && asked.minCol == grid_.minCol &&
           asked.maxRow == grid_.maxRow && asked.maxCol == grid_.maxCol &&
           inputs_.size() == FrameEntries + area * PerPosition && cost_.size() == area &&
           inputs_[0] == grid_.minRow && inputs_[1] == grid_.minCol && inputs_[2] == grid_.maxRow &&
           inputs_[3] == grid_.maxCol && CellEdge::Revision() == edgesRevision_ && !platesRead_ &&
           !field_.anyPlateAdded() && activeSlots();
}

void MissileDistance::initialize(const FieldFrame& frame) {
    const size_t area = grid_.assign(frame);
    // While no edge changed since they were last read, the edges of a cell are those read then,
    // so the positions alone tell whether anything changed: a cell that became active or left
    // the frame changes its position's entries, and with the same active cells the rim is the
    // same.
    const uint64_t revision = CellEdge::Revision();
    if (computed_ && revision == edgesRevision_ && samePositions())
        return;
    edgesRevision_ = revision;
    readEdges(readingEdges_);
    readPositions(reading_);
    if (computed_ && reading_ == inputs_ && readingEdges_ == edges_)
        return;
    inputs_.swap(reading_);
    edges_.swap(readingEdges_);
    // A position's third entry holds its plate sides.
    platesRead_ = false;
    for (size_t at = FrameEntries + 2; at < inputs_.size(); at += PerPosition)
        platesRead_ = platesRead_ || inputs_[at] != 0;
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
