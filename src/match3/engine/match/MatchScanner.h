#pragma once
// Finds matches and builds match groups. A scan draws no random numbers and changes nothing on
// the board but the cells' match marks. A scan batch is beginMatch, scans, queries and
// collectMatches, then endMatch; open batches through Batch so that an exception cannot leave
// marked cells behind, which would keep them out of every later match.
//
// The same list and marks serve bonus generation (generateBonuses), which finds the bonus
// shapes among a hit group's cells and turns each into a bonus chip or, for the super colour,
// a super effect. It runs only outside a scan batch, draws from the engine generator in a
// fixed order and leaves no cell marked, also when it is left by an exception.

#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"

namespace match3 {

class Bonus;
class BonusElement;
class Chip;
class EngineColor;
class Field;
class Match3Engine;
class MatchGroup;

class MatchScanner {
public:
    // Along which axis a neighbour is tested as the middle of a line of five.
    static constexpr int32_t ENCLAVE_VERTICAL = 0;
    static constexpr int32_t ENCLAVE_HORIZONTAL = 1;
    // On which side of a line's middle cell an enclave's sixth cell lies.
    static constexpr int32_t ENCLAVE_LEFT = 0;
    static constexpr int32_t ENCLAVE_TOP = 1;
    static constexpr int32_t ENCLAVE_RIGHT = 2;
    static constexpr int32_t ENCLAVE_BOTTOM = 3;

    // Keeps a scan batch open for its scope and closes it however the scope is left.
    class Batch {
    public:
        explicit Batch(MatchScanner& scanner, bool ignoreLocks = false) : scanner_(scanner) {
            scanner_.beginMatch(ignoreLocks);
        }
        ~Batch() { scanner_.endMatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        MatchScanner& scanner_;
    };

    MatchScanner(Match3Engine& engine, Field& field) : engine_(engine), field_(field) {}
    MatchScanner(const MatchScanner&) = delete;
    MatchScanner& operator=(const MatchScanner&) = delete;

    // Closes any open batch and forgets the locked colours.
    void reset();
    // Starts a scan; cells of colours in the field's locked match mask take part in no match
    // unless the locks are ignored.
    void beginMatch(bool ignoreLocks = false);
    // Records every cell that matches through the cell, and the heaviest shape seen.
    void scanMatchesAround(EngineCell& cell);
    // The flow pass's scan of a touched active cell in a batch of its own, collected: skipped,
    // the batch opened and closed alone, while the memo knows that the colours around the
    // cell leave no room for a shape. A skipped scan leaves the scanner as its empty batch
    // would, but for the locks, which every scan takes before it reads them: outside a batch
    // the best shape is none already (every batch ends by clearing it), so only the tint is
    // cleared. Inline: the flow pass skips most of its touched cells.
    void scanTouchedCell(EngineCell& cell) {
        uint8_t& known = shapeMemo_[static_cast<size_t>(memoIndex(cell.row, cell.column))];
        has_tint_ = false;
        if (!known)
            scanUnknownCell(cell, known);
    }
    // False only when no scan of the cell on the present board can record a match, whatever
    // the colour locks: a cheap test on the colours around it, outside a batch.
    bool mayMatchAround(const EngineCell& cell) const;
    bool hasMatch() const { return !matchedCells_.empty(); }
    // None with recorded cells means runs of three only.
    const Bonus* getBestMatch() const { return bestMatch_; }
    // Appends the matched cells in visit order.
    void getMatchedCells(std::vector<EngineCell*>& out) const;
    // Joins the matched cells into one group, merging the pending groups they touch, and
    // queues the group's hit at the current tick.
    void collectMatches() {
        if (!matchedCells_.empty())
            collectMatchedCells();
    }
    // Clears the marks of the recorded cells and empties the batch; the locked colours stay.
    void endMatch();

    // Kind numbers of the bonus search.
    static constexpr int32_t KIND_ENCLAVE = 0;
    static constexpr int32_t KIND_FIVE = 1;
    static constexpr int32_t KIND_CROSS = 2;
    static constexpr int32_t KIND_FOUR = 3;
    static constexpr int32_t KIND_SQUARE = 4;

    // Makes the group's bonuses: the cells are shuffled, the first shape comes by the fixed
    // priority enclave, five, cross or corner, four, square, every further one from a kind
    // drawn among those not yet exhausted. Each element is reported with onSpawnBonus and
    // numbers the sub-match of its cells. Raises EngineInternalError when the bonus set asks
    // for a chip kind this engine does not have.
    void generateBonuses(MatchGroup* group);

    bool hasTint() const { return has_tint_; }
    Match3Engine& engine() const { return engine_; }
    Field& field() const { return field_; }

    // The memo of scanTouchedCell, one entry a position of the active frame. Told of every
    // change of the active grid's cells and their chips (a chip has the colour it is made
    // with), it forgets the entries of the scans that read the position: fitShapeMemo, then
    // forgetShapesAround for a cell entering or leaving the grid, forgetShapesAround for a
    // change of the chip in one of its cells.
    void fitShapeMemo();
    void forgetShapesAround(const EngineCell& cell);
    // Drops every entry and colour, for a field that lets all its cells go at once without
    // telling the memo: a new board on the same frame may leave an old chip's position empty,
    // where no cell would ever take the old colour back.
    void dropShapeMemo();

private:
    // The frame's corner is folded into memoOrigin_: one multiply and two adds a look-up.
    int64_t memoIndex(int32_t row, int32_t column) const {
        return static_cast<int64_t>(row) * memoStride_ + column + memoOrigin_;
    }
    // The scan of scanTouchedCell that the memo does not skip, with the memo's entry for the
    // cell. Out of line: most touched cells are skipped.
    [[gnu::noinline]] void scanUnknownCell(EngineCell& cell, uint8_t& known);
    // The steps of scanUnknownCell after the falling test, and its falling test of a chip of
    // another kind than a plain one, a call. Out of line and taken last, so that the scan of a
    // falling plain chip saves no register.
    [[gnu::noinline]] void scanStillCell(EngineCell& cell, uint8_t& known, const Chip& chip);
    [[gnu::noinline]] void scanOtherKindCell(EngineCell& cell, uint8_t& known, const Chip& chip);
    // The part of scanTouchedCell after the colour test on the memo's colours, given the
    // cell's position among them and its colour there. Out of line: most scans end before it.
    [[gnu::noinline]] void scanShapesOfTouched(EngineCell& cell, const uint8_t* at, uint8_t k);
    // The scan of scanMatchesAround; true when it ended on the colours alone: no coloured chip
    // in the cell, or no room for a shape by the colours around it.
    bool scanAround(EngineCell& cell);
    EngineCell* usableAt(int32_t row, int32_t column) const;
    // The cell at the position when it matches the colour of the scanned cell (every cell a
    // scan asks about from has that colour, which the scan reads once).
    EngineCell* matchingAt(int32_t row, int32_t column) const;
    bool matches(const EngineCell* other) const;
    int32_t arm(const EngineCell& cell, int32_t dRow, int32_t dColumn) const;
    // The part of scanMatchesAround after the cheap tests on colour, given the arms counted
    // on colour alone. Out of line: most scans end before it.
    [[gnu::noinline]] void recordShapesAround(EngineCell& cell, int32_t left, int32_t right,
                                              int32_t up, int32_t down);
    // Whether the cell, which matches the scanned colour, has two matching cells on each side
    // along the axis.
    bool isMiddleOfFive(const EngineCell& middle, int32_t axis) const;
    void visit(int32_t row, int32_t column);
    void report(const Bonus* shape);
    void straight(int32_t row, int32_t column, int32_t rows, int32_t columns);
    void enclave(int32_t row, int32_t column, int32_t type);
    void cross(int32_t left, int32_t up, int32_t right, int32_t down);
    void block(int32_t row, int32_t column);
    void collectMatchedCells();
    void queueHit(MatchGroup& target);
    void takeOver(MatchGroup& target, MatchGroup& source);

    // Bonus generation: a cell is free while it is marked.
    class Generation;
    bool isFree(int32_t row, int32_t column) const;
    int32_t freeLine(const EngineCell& cell, int32_t dRow, int32_t dColumn, int32_t limit) const;
    // Appends the cell to the pending element and takes it out of every later shape.
    void take(EngineCell& cell);
    void takeLine(const EngineCell& from, int32_t dRow, int32_t dColumn, int32_t count);
    void beginElement();
    // Produces the pending element, reports it when produced and releases it.
    bool finishElement(MatchGroup& group, const Bonus& shape);
    bool searchBonus(MatchGroup& group, int32_t kind);
    bool testEnclave(MatchGroup& group, EngineCell& cell);
    bool testFive(MatchGroup& group, EngineCell& cell);
    bool testFour(MatchGroup& group, EngineCell& cell);
    bool testCross(MatchGroup& group, EngineCell& cell);
    bool testSquare(MatchGroup& group, EngineCell& cell);
    void markCentre(EngineCell& cell) const;
    bool produceBonus(MatchGroup& group, BonusElement& element, const Bonus& shape);
    void startSuperEffect(MatchGroup& group, BonusElement& element, const Bonus& shape,
                          int32_t hitFlags, bool swapped);
    // The chip of the shape in the engine's bonus set.
    Chip* makeBonusChip(const Bonus& shape, const MatchGroup& group) const;

    Match3Engine& engine_;
    Field& field_;
    int32_t lockedColors_ = 0;
    // The colour of the cell scanMatchesAround is scanning.
    const EngineColor* scanColor_ = nullptr;
    const Bonus* bestMatch_ = nullptr;
    bool has_tint_ = false;
    int32_t submatch_id_ = 0;
    std::vector<EngineCell*> matchedCells_;
    std::vector<MatchGroup*> matchGroups_;
    // Nonzero where the last scan of the position's cell ended on the colours alone and no
    // position it read has gained its colour since (its colour, or a mark for none). Margins
    // of two on every side.
    std::vector<uint8_t> shapeMemo_;
    // The colour at each position of shapeMemo_ as the grid has it (0 for none), for the flow
    // pass's colour tests.
    std::vector<uint8_t> memoColours_;
    int64_t memoRow_ = 0;
    int64_t memoColumn_ = 0;
    int64_t memoStride_ = 0;
    // The index of position (0, 0): -(memoRow_ * memoStride_ + memoColumn_).
    int64_t memoOrigin_ = 0;
    // How many of the generation's cells are still free: every cell taken was free.
    int32_t freeCells_ = 0;
    // The element being built, released by the generation however it ends.
    BonusElement* pending_ = nullptr;
    // Scratch of every scanner: the kinds still in the draw, and the chips lifted out of
    // spawn cells until the end of the generation.
    static std::vector<int32_t> BonusGen;
    static std::vector<Chip*> decayedChips;
};

}  // namespace match3
