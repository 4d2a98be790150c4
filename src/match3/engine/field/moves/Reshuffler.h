#pragma once
// Rearranges the chips in place when no move is left, and answers whether a move is left.
// Every draw comes from the engine generator in a fixed order, so a reshuffle is replayed
// exactly. Whether a swap or a use is valid is the swap evaluation's answer, attached with
// setMoveEvaluation; without it no move can be tested and no reshuffle is ever asked for.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace match3 {

class Chip;
class EngineCell;
class EngineZone;
class Field;

// One chip moved by a reshuffle step: from the cell it stood in when the step began to the
// cell it stands in when the step ends.
class ReshuffleAction {
public:
    static ReshuffleAction* Make(EngineCell* from, Chip* chip, EngineCell* to);
    void dispose();

    EngineCell* from = nullptr;
    Chip* chip = nullptr;
    EngineCell* to = nullptr;
};

class Reshuffler {
public:
    // Whether swapping the cell with the position is a valid move now (a position without
    // an active cell fails).
    using SwapValidity = std::function<bool(EngineCell& cell, int32_t row, int32_t column)>;
    // Whether using (tapping) the cell is a valid move now.
    using UseValidity = std::function<bool(EngineCell& cell)>;

    explicit Reshuffler(Field& field) : field_(field) {}
    Reshuffler(const Reshuffler&) = delete;
    Reshuffler& operator=(const Reshuffler&) = delete;
    Field& field() const { return field_; }

    void setMoveEvaluation(SwapValidity swap, UseValidity use) {
        swapValidity_ = std::move(swap);
        useValidity_ = std::move(use);
    }
    bool canEvaluateMoves() const { return swapValidity_ && useValidity_; }

    // Any valid swap with the neighbour below or to the right, or any valid use, among the
    // active cells. No draw, no change to the board.
    bool hasAvailableMoves();
    // Any valid swap of two active cells that both lie inside the zone; uses do not count.
    bool hasAvailableMovesInZone(const EngineZone& zone);
    // 0 (not needed) while a move is left or moves cannot be evaluated; else 1 (not
    // available) once the turn's reshuffles are spent, else 2 (required).
    int32_t checkForReshuffle();
    // A strict step, then a weak step when the strict one found no arrangement with a move.
    void reshuffle();

private:
    // One step; whether it ends with a move available. Reports its records either way.
    bool step(bool weak);
    void keepOnly(bool weak, size_t from);
    // The two moves of a kept exchange of a (the earlier entry) and b.
    void record(EngineCell& a, EngineCell& b);
    void recordMove(EngineCell& from, Chip* chip, EngineCell& to);
    void clearActions();

    Field& field_;
    SwapValidity swapValidity_;
    UseValidity useValidity_;
    std::vector<EngineCell*> reshufflable;
    // The records of the current step, in the order their chips first moved, and the index
    // of each chip's record (looked up, never walked).
    std::vector<ReshuffleAction*> actions_;
    std::unordered_map<const Chip*, size_t> recordOf_;
    // Within one reshuffle: the last move search found none and no exchange was kept since.
    bool withoutMove_ = false;
    // The index in the active cells where the last move search found a move.
    size_t moveFoundAt_ = 0;
};

}  // namespace match3
