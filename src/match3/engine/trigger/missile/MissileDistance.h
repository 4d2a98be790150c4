#pragma once
// The neighbour score of every position of a frame: how well a cell is connected to the
// places where new chips enter. Generator cells start at 50000000 (open) or 10000000
// (closed), cells on the rim of the board at 2000000 or 1000000, and the best value spreads
// best first over the board, each step losing the cost of entering the next cell (2 for a
// covered cell or a hostile chip, 0 otherwise), 1 more across a plate, 10 more through a
// portal. Computed by initialize.
//
// The field is a pure function of what it reads: the frame, each position's cost and entry
// score, the plates between neighbours and the diagonal and portal edges of each cell; it
// makes no draws and no reports. Every target search calls initialize, and its values are
// those of a computation from the board of that moment; that is all "computed at every
// search" promises, since nothing else is observable. So initialize reads those inputs (the
// edges only when an edge changed since it last read them, which the edges' revision count
// tells) and computes the field again only when one of them differs from the last
// computation: every search sees the values a fresh computation would give, without paying
// for one while the board stands still.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/trigger/missile/GridFrame.h"
#include "match3/engine/trigger/missile/PriorityQueue.h"

namespace match3 {

class Field;
class FieldFrame;

class MissileDistance {
public:
    static constexpr int32_t NoCell = INT32_MAX;
    static constexpr int32_t GeneratorOpen = 50000000;
    static constexpr int32_t GeneratorClosed = 10000000;
    static constexpr int32_t EdgeOpen = 2000000;
    static constexpr int32_t EdgeClosed = 1000000;
    static constexpr int32_t PortalCost = 10;

    explicit MissileDistance(Field& field);
    MissileDistance(const MissileDistance&) = delete;
    MissileDistance& operator=(const MissileDistance&) = delete;

    void initialize(const FieldFrame& frame);
    // Whether initialize may be left to a walk of the caller's over the frame's positions that
    // asks keepsCost of every one of them: the last computation read this frame, no edge
    // changed since, and the frame is the active frame without a plate now or at that
    // computation, where initialize would compare the positions' costs alone. The values stand
    // when every position keeps its cost; otherwise the caller calls initialize.
    bool checksInWalk(const FieldFrame& frame) const;
    // Whether the cost of the position now (CostOf its active cell or none) is the one the last
    // computation read there. Asked for every position of a walk, so it is inline.
    bool keepsCost(size_t index, int32_t cost) const { return cost_[index] == cost; }
    // The cost of entering a position: none without an active cell, 2 for a covered cell or a
    // hostile chip (which also makes a generator or rim entry closed), else 0.
    static int32_t CostOf(const EngineCell* cell) {
        return cell ? (IsOpen(*cell) ? 0 : 2) : NoCell;
    }
    // -1 outside the frame or where no score reached. Every evaluated cell asks, so it is
    // inline.
    int32_t query(int32_t row, int32_t column) const {
        return grid_.inside(row, column) ? distance_[grid_.indexOf(row, column)] : -1;
    }
    int32_t queryCell(const EngineCell& cell) const;
    // The value at a position of the frame by its row-major index, as query answers there.
    int32_t atIndex(size_t index) const { return distance_[index]; }

private:
    // Entries per position at the start of the inputs: cost, entry score, plate sides.
    static constexpr size_t PerPosition = 3;
    static constexpr size_t FrameEntries = 4;

    static bool IsOpen(const EngineCell& cell) {
        return !cell.covers.hasAny() && !(cell.incomingChip && cell.incomingChip->isBadGuy());
    }

    // Where a position's score starts, read with the edges.
    static constexpr uint8_t EntryNone = 0;
    static constexpr uint8_t EntryRim = 1;
    static constexpr uint8_t EntryGenerator = 2;

    // The diagonal and portal edges of the active cells, cell by cell, into edges, and where
    // each position's score starts.
    void readEdges(std::vector<int32_t>& edges);
    // The frame and each position's entries into out, with the starts of the last edge reading.
    void readPositions(std::vector<int32_t>& out) const;
    // Whether readPositions would read what the last computation read, with the edges read
    // since: compared in place, so that a board standing still costs no copy.
    bool samePositions() const;
    // The active grid's slots of the positions in order, when the frame is the field's active
    // frame; none otherwise.
    EngineCell* const* activeSlots() const;
    // The plate sides of a position, as readPosition reads them.
    int32_t readPlates(int32_t row, int32_t column) const;
    // The cost of entering the position, the score that starts there and its plate sides (read
    // only with a plate on the board). Asked for every position of every search, so it is
    // inline.
    inline void readPosition(const EngineCell* cell, int32_t row, int32_t column, uint8_t entryKind,
                             bool anyPlate, int32_t* entry) const;
    void compute(size_t area);
    void enqueue(int32_t index, int32_t value);
    void expand(int32_t index, int32_t value);
    void portalStep(const EngineCell& to, int32_t value);
    void diagonalStep(int32_t row, int32_t column, const EngineCell& to, int32_t value);
    void edgeStep(int32_t row, int32_t column, const EngineCell* to, bool weak, int32_t portal,
                  int32_t value);
    int32_t crossCost(int32_t row, int32_t column) const;
    int32_t plate(int32_t row, int32_t column, int32_t toRow, int32_t toColumn) const;

    Field& field_;
    GridFrame grid_;
    bool computed_ = false;
    // What the last computation read, and the reading of the current board.
    std::vector<int32_t> inputs_;
    // Whether the last computation read a plate side on any position.
    bool platesRead_ = false;
    std::vector<int32_t> edges_;
    std::vector<int32_t> reading_;
    std::vector<int32_t> readingEdges_;
    // The edge count (CellEdge::Revision) at the last edge reading, and what it found.
    uint64_t edgesRevision_ = 0;
    std::vector<uint8_t> entryKind_;
    // Each position's cost as the last computation read it.
    std::vector<int32_t> cost_;
    std::vector<int32_t> distance_;
    PriorityQueue queue_;
};

}  // namespace match3
