#pragma once
// Swap and use evaluation on the live board, and the restriction by which level scripts
// confine moves to a zone or to tagged cells. Evaluating never changes the board: the check
// for matches exchanges the two current chips in place and back.

#include <cstddef>
#include <cstdint>

#include "match3/level/FieldFrame.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellTag;
class EngineCell;
class EngineZone;
class Field;
class InteractEvaluation;
class MoveCellFailReason;

class SwapRestriction {
public:
    static constexpr int32_t ModeNone = 0;
    static constexpr int32_t ModeFrame = 1;
    static constexpr int32_t ModeTag = 2;
    static constexpr int32_t AllowSwap = 1;
    static constexpr int32_t AllowUse = 2;
    static constexpr int32_t AllowBooster = 4;
    static constexpr int32_t AllowAll = 7;

    explicit SwapRestriction(Field& field) : field_(field) {}
    SwapRestriction(const SwapRestriction&) = delete;
    SwapRestriction& operator=(const SwapRestriction&) = delete;

    // Unrestricted, everything allowed, the frame emptied; the tag is kept (only the tag mode
    // reads it).
    void clear();
    void reset() { clear(); }
    void setFromZone(const EngineZone& zone, int32_t allowFlags);
    void setFromTag(const CellTag* tag, int32_t allowFlags);

    bool canSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn) const;
    bool canUse(int32_t row, int32_t column) const;
    // The position is not consulted in any mode.
    bool canBooster(int32_t row, int32_t column) const;

    // The object "restrictions", written only while a mode is set.
    void save(kestrel::IStore& store) const;
    // Clears first; raises EngineExternalError "invalid_swap_restriction" for a mode other than
    // 0, 1 or 2.
    void read(kestrel::IRead& read);

    int32_t mode = ModeNone;
    int32_t allowFlags = AllowAll;
    FieldFrame frame;
    const CellTag* tag = nullptr;

private:
    bool allows(int32_t row, int32_t column) const;

    Field& field_;
};

class SwapManager {
public:
    explicit SwapManager(Field& field) : field_(field), restriction_(field) {}
    SwapManager(const SwapManager&) = delete;
    SwapManager& operator=(const SwapManager&) = delete;

    // What a swap's evaluation records of the matches it makes. Listed: every shape. Detected:
    // no shape, for a caller that reads only the validity, the reason, the combo and the fired
    // chips; the match scans stop at the first cell a match forms through, and run only when
    // nothing else makes the swap valid. Known: as Detected, for a caller that knows a match
    // forms through one of the cells on the exchanged board, which no scan then looks for.
    enum class Matches { Listed, Detected, Known };

    // Fill `out`, or the common temporary record when it is null, and return it. The first
    // failing check gives the reason.
    InteractEvaluation& evaluateSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                     int32_t toColumn, InteractEvaluation* out = nullptr,
                                     Matches matches = Matches::Listed);
    // evaluateSwap into out and, when the swap is valid, the same swap made from the other
    // cell into reverse, as evaluateSwap would fill it, without a second evaluation.
    InteractEvaluation& evaluateSwapBothWays(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                             int32_t toColumn, InteractEvaluation& out,
                                             InteractEvaluation& reverse,
                                             Matches matches = Matches::Listed);
    InteractEvaluation& evaluateUse(int32_t row, int32_t column, InteractEvaluation* out = nullptr);
    // Only whether the move is valid, through the temporary record when the swap may be valid
    // (left as it was otherwise).
    bool evaluateSwapValidity(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn);
    // For searches that keep only valid swaps, cheaper than an evaluation: false only when the
    // swap of the two active cells is surely invalid, as it makes no combo, fires no chip and
    // leaves no room for a match through either cell of the exchanged board.
    bool mayBeValidSwap(EngineCell& from, EngineCell& to);
    // Whether an evaluation of the swap gets as far as its match scans: the cells are
    // neighbours inside the restriction, both active and open to swaps, with a chip between
    // them and no plate.
    bool reachesMatchScans(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                           int32_t toColumn) const;
    // The same for two active cells side by side.
    bool reachesMatchScans(const EngineCell& from, const EngineCell& to) const;
    bool evaluateUseValidity(int32_t row, int32_t column);

    SwapRestriction& restriction() { return restriction_; }
    const SwapRestriction& restriction() const { return restriction_; }
    void reset() { restriction_.clear(); }
    void save(kestrel::IStore& store) const { restriction_.save(store); }
    void read(kestrel::IRead& read) { restriction_.read(read); }
    Field& field() const { return field_; }

private:
    // "no-cell" without an active cell, "locked" when the cell refuses swaps, else none.
    const MoveCellFailReason* cellFailReason(int32_t row, int32_t column) const;
    // Adds the shape of the match through the cell, if any.
    void scanShape(EngineCell& cell, InteractEvaluation& evaluation);
    // Whether a match forms through the cell, scanned in a batch of its own.
    bool matchesThrough(EngineCell& cell);
    // evaluateSwap into e; fromShapes is how many of its shapes are the match through the
    // first cell (they come first).
    InteractEvaluation& evaluateSwapInto(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                         int32_t toColumn, InteractEvaluation& e,
                                         size_t& fromShapes, Matches matches);

    Field& field_;
    SwapRestriction restriction_;
};

}  // namespace match3
