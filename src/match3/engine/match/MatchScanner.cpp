#include "match3/engine/match/MatchScanner.h"

#include <typeinfo>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/match/Bonus.h"
#include "match3/engine/match/ColourRoom.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

void MatchScanner::reset() {
    endMatch();
    lockedColors_ = 0;
    has_tint_ = false;
}

void MatchScanner::beginMatch(bool ignoreLocks) {
    matchedCells_.clear();
    lockedColors_ = ignoreLocks ? 0 : field_.getLockedMatchMask();
    bestMatch_ = nullptr;
    has_tint_ = false;
}

void MatchScanner::getMatchedCells(std::vector<EngineCell*>& out) const {
    out.insert(out.end(), matchedCells_.begin(), matchedCells_.end());
}

void MatchScanner::endMatch() {
    for (EngineCell* cell : matchedCells_)
        cell->matched = false;
    matchedCells_.clear();
    bestMatch_ = nullptr;
}

EngineCell* MatchScanner::usableAt(int32_t row, int32_t column) const {
    EngineCell* cell = field_.getActiveCell(row, column);
    if (!cell || !cell->canMatch(field_))
        return nullptr;
    if (cell->currentChip->getColor()->colorMask & lockedColors_)
        return nullptr;
    return cell;
}

namespace {

// The cells of the colour in a row from a cell toward each side, whatever their match tests say.
struct ColourArms {
    int32_t left = 0;
    int32_t right = 0;
    int32_t up = 0;
    int32_t down = 0;
};

// Whether the chip is a plain one, told by the address of its kind's type record alone: a
// plain chip taken for another (a record repeated in another module) only takes the calls of
// the general path.
inline bool isPlainChip(const Chip& chip) {
    return &typeid(chip) == &typeid(NormalChip);
}

// The chip's own match test. A plain chip, nearly every one a scan meets, overrides none of the
// tests of Chip::canMatch, and one that is not falling is not falling out of the field, so its
// answer is the base's fields read in place instead of three calls through its kind.
inline bool chipCanMatch(const Chip& chip) {
    if (!isPlainChip(chip))
        return chip.canMatch();
    return chip.protectionEndTimestamp == 0 && chip.matchLockEndTimestamp == 0 &&
           !chip.fallingEnd && !chip.supercharged && !chip.decaying;
}

// Whether a cell whose chip has a colour can match. Without covers, as most cells are, the
// stack's tests pass and the chip's own answer is the cell's.
inline bool colouredCanMatch(const EngineCell& cell, Field& field) {
    return cell.covers.hasAny() ? cell.canMatch(field) : chipCanMatch(*cell.currentChip);
}

inline bool hasColour(const EngineCell* other, const EngineColor* color) {
    return other && other->currentChip && other->currentChip->getColor() == color;
}

// Whether the cell's chip has the colour, never none, and can match. The colour first: it rules
// out most neighbours before the walk over their covers.
inline bool hasMatchingChip(const EngineCell* other, const EngineColor* color, Field& field) {
    return hasColour(other, color) && colouredCanMatch(*other, field);
}

// The matching cells in a row from the slot of an active cell, one stride apart in the active
// grid, at most limit of them.
inline int32_t armFrom(EngineCell* const* at, int64_t stride, int32_t limit,
                       const EngineColor* color, Field& field) {
    int32_t n = 0;
    while (n < limit && hasMatchingChip(at[(n + 1) * stride], color, field))
        ++n;
    return n;
}

// As armFrom, but the cells need only have the colour: the match tests are left for the few
// scans in which a shape can form.
inline int32_t colourRunFrom(EngineCell* const* at, int64_t stride, int32_t limit,
                             const EngineColor* color) {
    int32_t n = 0;
    for (EngineCell* const* next = at + stride; n < limit && hasColour(*next, color);
         next += stride)
        ++n;
    return n;
}

// How many of the first count cells of a colour run can match before the first that cannot:
// together the arm armFrom counts.
inline int32_t matchingRunFrom(EngineCell* const* at, int64_t stride, int32_t count, Field& field) {
    int32_t n = 0;
    while (n < count && colouredCanMatch(*at[(n + 1) * stride], field))
        ++n;
    return n;
}

// Counts the arms of a cell on colour alone, which bounds each arm of its scan from above;
// false when the cell lies outside the active frame or the counts leave no room for a shape,
// so that no scan of it can match. Always inline: the flow pass and the swap checks run it for
// nearly every scan, and in its callers the counts stay in registers.
[[gnu::always_inline]] inline bool colourArms(const Field& field, const EngineCell& cell,
                                              const EngineColor* color, ColourArms& arms) {
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    const FieldFrame& frame = field.activeFrame;
    // The cell's own test asks for the active cell of its position, which only a position
    // inside the active frame has.
    if (!frame.contains(r, c))
        return false;
    // The arms step through the active grid by stride, as far as the frame's edge.
    const int64_t columns = frame.columns();
    EngineCell* const* at = field.activeSlot(r, c);
    arms.left = colourRunFrom(at, -1, c - frame.minColumn, color);
    arms.right = colourRunFrom(at, 1, frame.maxColumn - c, color);
    arms.up = colourRunFrom(at, -columns, r - frame.minRow, color);
    arms.down = colourRunFrom(at, columns, frame.maxRow - r, color);
    const int32_t across = arms.left + arms.right;
    const int32_t along = arms.up + arms.down;
    // Most cells have no neighbour of their colour, and then nothing matches through the cell.
    if (across + along == 0)
        return false;
    if (across >= 2 || along >= 2)
        return true;
    // Without a line of three, only a square or an enclave around a neighbour's line of five
    // can form. A square takes two neighbours across each other and the diagonal cell between
    // them, an enclave the neighbour and the two diagonal cells beside it.
    const bool top = r > frame.minRow;
    const bool bottom = r < frame.maxRow;
    const bool first = c > frame.minColumn;
    const bool last = c < frame.maxColumn;
    // The diagonal cells are read only as far as the answer needs them.
    const auto upLeft = [&] { return top && first && hasColour(at[-columns - 1], color); };
    const auto upRight = [&] { return top && last && hasColour(at[-columns + 1], color); };
    const auto downLeft = [&] { return bottom && first && hasColour(at[columns - 1], color); };
    const auto downRight = [&] { return bottom && last && hasColour(at[columns + 1], color); };
    const bool u = arms.up > 0;
    const bool d = arms.down > 0;
    // Through a neighbour across: a square above or below it, or an enclave around it.
    if (arms.left > 0 && (upLeft() ? u || downLeft() : d && downLeft()))
        return true;
    if (arms.right > 0 && (upRight() ? u || downRight() : d && downRight()))
        return true;
    // Through a neighbour along (its squares are counted above): an enclave around it.
    return (u && upLeft() && upRight()) || (d && downLeft() && downRight());
}

}  // namespace

bool MatchScanner::matches(const EngineCell* other) const {
    // The scanned cell's chip has a colour, so an equal one is never none.
    return hasMatchingChip(other, scanColor_, field_) && !(scanColor_->colorMask & lockedColors_);
}

EngineCell* MatchScanner::matchingAt(int32_t row, int32_t column) const {
    EngineCell* other = field_.getActiveCell(row, column);
    return matches(other) ? other : nullptr;
}

int32_t MatchScanner::arm(const EngineCell& cell, int32_t dRow, int32_t dColumn) const {
    // The cell is an active one of a scan, inside the frame, and the scan's colour is not
    // locked: the arm steps through the active grid by stride, as far as the frame's edge.
    const FieldFrame& frame = field_.activeFrame;
    const int32_t limit = dRow < 0      ? cell.row - frame.minRow
                          : dRow > 0    ? frame.maxRow - cell.row
                          : dColumn < 0 ? cell.column - frame.minColumn
                                        : frame.maxColumn - cell.column;
    return armFrom(field_.activeSlot(cell.row, cell.column), dRow * frame.columns() + dColumn,
                   limit, scanColor_, field_);
}

bool MatchScanner::isMiddleOfFive(const EngineCell& middle, int32_t axis) const {
    if (axis == ENCLAVE_HORIZONTAL)
        return arm(middle, 0, -1) >= 2 && arm(middle, 0, 1) >= 2;
    return arm(middle, -1, 0) >= 2 && arm(middle, 1, 0) >= 2;
}

namespace {

// Records a matching cell of a shape the first time a shape takes it.
[[gnu::always_inline]] inline void record(std::vector<EngineCell*>& matched, EngineCell* cell) {
    if (cell->matched)
        return;
    cell->matched = true;
    matched.push_back(cell);
}

}  // namespace

// Always inline: every shape but a line visits its cells through it.
[[gnu::always_inline]] inline void MatchScanner::visit(int32_t row, int32_t column) {
    // A visited position holds a matching cell, inside the frame.
    record(matchedCells_, *field_.activeSlot(row, column));
}

void MatchScanner::report(const Bonus* shape) {
    bestMatch_ = Bonus::GetBestOf(bestMatch_, shape);
}

void MatchScanner::straight(int32_t row, int32_t column, int32_t rows, int32_t columns) {
    // A line is one row or one column: its cells lie one stride apart in the active grid, in
    // the order of the positions.
    EngineCell* const* at = field_.activeSlot(row, column);
    const int64_t stride = rows > 1 ? field_.activeFrame.columns() : 1;
    const int32_t count = rows > 1 ? rows : columns;
    for (int32_t i = 0; i < count; ++i)
        record(matchedCells_, at[i * stride]);
    if (rows >= 5 || columns >= 5)
        report(&Bonus::FiveOmni);
    else if (rows >= 4)
        report(&Bonus::FourLineVertical);
    else if (columns >= 4)
        report(&Bonus::FourLineHorizontal);
}

void MatchScanner::enclave(int32_t row, int32_t column, int32_t type) {
    if (type == ENCLAVE_LEFT || type == ENCLAVE_RIGHT) {
        for (int32_t y = row - 2; y <= row + 2; ++y)
            visit(y, column);
        visit(row, type == ENCLAVE_LEFT ? column - 1 : column + 1);
    } else {
        for (int32_t x = column - 2; x <= column + 2; ++x)
            visit(row, x);
        visit(type == ENCLAVE_TOP ? row - 1 : row + 1, column);
    }
    bestMatch_ = &Bonus::EnclaveTint;
}

void MatchScanner::cross(int32_t left, int32_t up, int32_t right, int32_t down) {
    const bool corner = (left == 0 || right == 0) && (up == 0 || down == 0);
    report(corner ? &Bonus::CornerBomb : &Bonus::CrossBomb);
}

void MatchScanner::block(int32_t row, int32_t column) {
    visit(row, column);
    visit(row, column + 1);
    visit(row + 1, column);
    visit(row + 1, column + 1);
    report(&Bonus::SquareMine);
}

bool MatchScanner::mayMatchAround(const EngineCell& cell) const {
    const EngineColor* color = cell.currentChip ? cell.currentChip->getColor() : nullptr;
    ColourArms arms;
    return color && colourArms(field_, cell, color, arms);
}

// Always inline: both scans of a cell run it, and the flow pass's for nearly every cell it
// touches.
[[gnu::always_inline]] inline bool MatchScanner::scanAround(EngineCell& cell) {
    // A cell without a coloured chip never matches.
    const EngineColor* color = cell.currentChip ? cell.currentChip->getColor() : nullptr;
    scanColor_ = color;
    if (!color)
        return true;
    // Nothing matches in a locked colour.
    if (color->colorMask & lockedColors_)
        return false;
    // The arms are first counted on colour alone, which bounds each arm from above: the match
    // tests, calls into the chips, then run only when those bounds leave room for a shape.
    ColourArms arms;
    if (!colourArms(field_, cell, color, arms))
        return true;
    recordShapesAround(cell, arms.left, arms.right, arms.up, arms.down);
    return false;
}

void MatchScanner::scanMatchesAround(EngineCell& cell) {
    scanAround(cell);
}

namespace {

// The memo's entries besides 0 (unknown): the colour, or a cell whose own chip matches nothing
// while it stays there: none, one without a colour, or one decaying (a chip stops decaying only
// as it leaves its cell). No neighbour's change reaches the mark, which no colour equals.
constexpr uint8_t KNOWN_NEVER = 0xFF;

uint8_t knownColour(const EngineColor& color) {
    return static_cast<uint8_t>(color.index + 1);
}

// Forgets the entries of the colour among the twelve positions around an entry that its
// scan reads, given the memo's stride.
inline void forgetAround(uint8_t* at, int64_t s, uint8_t kind) {
    // Stored only when it changes: few entries around hold the colour.
    const auto forget = [kind](uint8_t& entry) {
        if (entry == kind)
            entry = 0;
    };
    forget(at[-2]);
    forget(at[-1]);
    forget(at[1]);
    forget(at[2]);
    forget(at[-2 * s]);
    forget(at[-s - 1]);
    forget(at[-s]);
    forget(at[-s + 1]);
    forget(at[s - 1]);
    forget(at[s]);
    forget(at[s + 1]);
    forget(at[2 * s]);
}

// The cells of colour k in a row from a position of the memo's colours, as colourRunFrom
// counts them.
inline int32_t knownRun(const uint8_t* at, int64_t step, uint8_t k) {
    int32_t n = 0;
    for (const uint8_t* next = at + step; *next == k; next += step)
        ++n;
    return n;
}

}  // namespace

// Entries and colours stay across a new grid on the same frame: every position that has a cell
// there was forgotten, and took its colour, as the cell entered it.
void MatchScanner::fitShapeMemo() {
    const FieldFrame& frame = field_.activeFrame;
    const int64_t row = static_cast<int64_t>(frame.minRow) - 2;
    const int64_t column = static_cast<int64_t>(frame.minColumn) - 2;
    const int64_t stride = static_cast<int64_t>(frame.columns()) + 4;
    const size_t size = static_cast<size_t>(frame.rows() + 4) * static_cast<size_t>(stride);
    if (row == memoRow_ && column == memoColumn_ && stride == memoStride_ &&
        size == shapeMemo_.size())
        return;
    memoRow_ = row;
    memoColumn_ = column;
    memoStride_ = stride;
    memoOrigin_ = -(row * stride + column);
    shapeMemo_.assign(size, 0);
    memoColours_.assign(size, 0);
}

void MatchScanner::dropShapeMemo() {
    shapeMemo_.clear();
    memoColours_.clear();
    memoRow_ = 0;
    memoColumn_ = 0;
    memoStride_ = 0;
    memoOrigin_ = 0;
}

// A scan that ends on the colours reads, besides the active frame and its grid, the colour of
// the chips at the position and at most these around it: two cells along each arm (an arm
// below two is read up to the first cell without the colour, and at two the test passes) and
// the four diagonal cells of the squares and enclaves. Each of those positions is one whose
// scan reads this one, by symmetry. The test only asks which of them have the scanned
// colour, and more cells of the colour never take room away, so an entry stands until its
// own chip changes or a position it reads gains its colour: a chip that leaves, or one of
// another colour, leaves it standing.
void MatchScanner::forgetShapesAround(const EngineCell& cell) {
    const int64_t index = memoIndex(cell.row, cell.column);
    uint8_t* at = shapeMemo_.data() + index;
    // Only a cell that entered the active grid tells the memo, and until it leaves the grid
    // holds it at its position (or is still filling up to it), so the chip read there is this
    // cell's own; one leaving has been made inactive first.
    const Chip* chip = cell.active ? cell.currentChip : nullptr;
    const EngineColor* color = chip ? chip->getColor() : nullptr;
    uint8_t& colour = memoColours_[static_cast<size_t>(index)];
    if (!color) {
        // The scan of an active cell without a coloured chip ends at once; an inactive cell is
        // never scanned, and a cell that becomes active tells the memo.
        at[0] = KNOWN_NEVER;
        colour = 0;
        return;
    }
    at[0] = 0;
    colour = knownColour(*color);
    forgetAround(at, memoStride_, colour);
}

void MatchScanner::scanUnknownCell(EngineCell& cell, uint8_t& known) {
    // A scan that ends before it can record a cell leaves the scanner as its empty batch would
    // but for the locks: outside a batch no cell is recorded, and the batch would only have
    // cleared the best shape, none outside a batch, and the tint, which scanTouchedCell clears,
    // and taken the locks, which every scan takes before it reads them (this one just before
    // its lock test).
    Chip* chip = cell.currentChip;
    if (!chip) {
        scanColor_ = nullptr;
        known = KNOWN_NEVER;
        return;
    }
    // A falling chip matches nothing, so its scan would record nothing either: it is skipped,
    // and its entry stays unknown until the chip has landed, which touches the cell (a chip
    // that moves on instead clears the entry anyway). A plain chip keeps the base's answer,
    // read in place.
    if (!isPlainChip(*chip))
        return scanOtherKindCell(cell, known, *chip);
    if (!chip->fallingEnd)
        scanStillCell(cell, known, *chip);
}

void MatchScanner::scanOtherKindCell(EngineCell& cell, uint8_t& known, const Chip& chip) {
    if (!chip.isFalling())
        scanStillCell(cell, known, chip);
}

void MatchScanner::scanStillCell(EngineCell& cell, uint8_t& known, const Chip& chip) {
    // scanAround, with the colour test on the memo's colours: the flow pass runs on the board
    // the grid holds, never inside a temporary exchange, which tells the memo nothing.
    const EngineColor* color = chip.getColor();
    scanColor_ = color;
    if (!color) {
        known = KNOWN_NEVER;
        return;
    }
    const size_t index = static_cast<size_t>(&known - shapeMemo_.data());
    // A decaying chip matches nothing, here or in any scan that reads its position: its colour
    // there is taken back, which only ever takes room away, until a chip comes in.
    if (chip.isDecaying()) {
        known = KNOWN_NEVER;
        memoColours_[index] = 0;
        return;
    }
    lockedColors_ = field_.getLockedMatchMask();
    if (color->colorMask & lockedColors_)
        return;
    const uint8_t k = knownColour(*color);
    // colourArms's test, on the memo's colours: the same answer, as they are the grid's but for
    // decaying chips, which no shape takes.
    if (!ColourRoomAround(memoColours_.data() + index, memoStride_, k)) {
        known = k;
        return;
    }
    scanShapesOfTouched(cell, memoColours_.data() + index, k);
}

void MatchScanner::scanShapesOfTouched(EngineCell& cell, const uint8_t* at, uint8_t k) {
    const int64_t s = memoStride_;
    Batch batch(*this);
    recordShapesAround(cell, knownRun(at, -1, k), knownRun(at, 1, k), knownRun(at, -s, k),
                       knownRun(at, s, k));
    collectMatches();
}

void MatchScanner::recordShapesAround(EngineCell& cell, int32_t left, int32_t right, int32_t up,
                                      int32_t down) {
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    const int64_t columns = field_.activeFrame.columns();
    EngineCell* const* at = field_.activeSlot(r, c);
    // The active cell of the position is nearly always the scanned one, whose chip has a
    // colour that passed the lock test of scanMatchesAround.
    if (at[0] == &cell ? !colouredCanMatch(cell, field_) : !usableAt(r, c))
        return;
    // A local, which the match tests' calls leave in place, where the member would be read
    // again after each.
    Field& field = field_;
    const int32_t L = matchingRunFrom(at, -1, left, field);
    const int32_t R = matchingRunFrom(at, 1, right, field);
    const int32_t U = matchingRunFrom(at, -columns, up, field);
    const int32_t D = matchingRunFrom(at, columns, down, field);
    // Every shape through the cell takes a matching neighbour in its row or its column.
    if (L + R + U + D == 0)
        return;
    const int32_t H = L + R + 1;
    const int32_t V = U + D + 1;
    // Asked only where an enclave can form: few scans reach such a test.
    const auto enclaves = [this] { return engine_.getBonusMode() == BonusMode::Default; };
    // A neighbour on an arm matches, so it is the middle of a line of five when its own arms
    // across reach two cells each way.
    const auto middleOfFive = [&](int32_t row, int32_t column, int32_t axis) {
        return enclaves() && isMiddleOfFive(*field_.getActiveCell(row, column), axis);
    };
    // Each square and each enclave around a neighbour's line of five takes one or two diagonal
    // cells, which must have the colour: their tests run only when those cells have it.
    const FieldFrame& frame = field_.activeFrame;
    const bool top = r > frame.minRow;
    const bool bottom = r < frame.maxRow;
    const bool first = c > frame.minColumn;
    const bool last = c < frame.maxColumn;
    // Each is read only when a test gets to it, again by a later test: recording a shape's
    // cells changes no colour.
    const auto upLeft = [&] { return top && first && hasColour(at[-columns - 1], scanColor_); };
    const auto upRight = [&] { return top && last && hasColour(at[-columns + 1], scanColor_); };
    const auto downLeft = [&] { return bottom && first && hasColour(at[columns - 1], scanColor_); };
    const auto downRight = [&] { return bottom && last && hasColour(at[columns + 1], scanColor_); };

    if (H >= 3) {
        straight(r, c - L, 1, H);
        if (H >= 5 && enclaves()) {
            for (int32_t x = c - L + 2; x <= c - L + H - 3; ++x) {
                if (matchingAt(r - 1, x))
                    enclave(r, x, ENCLAVE_TOP);
                if (matchingAt(r + 1, x))
                    enclave(r, x, ENCLAVE_BOTTOM);
            }
        }
    }
    if (V >= 3) {
        straight(r - U, c, V, 1);
        if (V >= 5 && enclaves()) {
            for (int32_t y = r - U + 2; y <= r - U + V - 3; ++y) {
                if (matchingAt(y, c - 1))
                    enclave(y, c, ENCLAVE_LEFT);
                if (matchingAt(y, c + 1))
                    enclave(y, c, ENCLAVE_RIGHT);
            }
        }
    }
    if (H >= 3 && V >= 3)
        cross(L, U, R, D);
    if (L > 0) {
        if (upLeft() && downLeft() && middleOfFive(r, c - 1, ENCLAVE_VERTICAL))
            enclave(r, c - 1, ENCLAVE_RIGHT);
        if (U > 0 && upLeft() && matchingAt(r - 1, c - 1))
            block(r - 1, c - 1);
        if (D > 0 && downLeft() && matchingAt(r + 1, c - 1))
            block(r, c - 1);
    }
    if (R > 0) {
        if (upRight() && downRight() && middleOfFive(r, c + 1, ENCLAVE_VERTICAL))
            enclave(r, c + 1, ENCLAVE_LEFT);
        if (U > 0 && upRight() && matchingAt(r - 1, c + 1))
            block(r - 1, c);
        if (D > 0 && downRight() && matchingAt(r + 1, c + 1))
            block(r, c);
    }
    if (U > 0 && upLeft() && upRight() && middleOfFive(r - 1, c, ENCLAVE_HORIZONTAL))
        enclave(r - 1, c, ENCLAVE_BOTTOM);
    if (D > 0 && downLeft() && downRight() && middleOfFive(r + 1, c, ENCLAVE_HORIZONTAL))
        enclave(r + 1, c, ENCLAVE_TOP);
}

void MatchScanner::queueHit(MatchGroup& target) {
    const int32_t tick = engine_.timestamp() + EngineConstants::MatchLockTime;
    if (target.hitEvent && target.hitTimestamp == tick)
        return;
    if (EventHitMatchGroup* old = target.hitEvent) {
        old->takeGroup();
        old->removeFromQueue();
    }
    EventHitMatchGroup* event = EventHitMatchGroup::Make(&target);
    target.hitEvent = event;
    target.hitTimestamp = tick;
    engine_.listener().onMatchGroupHitTimeUpdated(&target, tick);
    engine_.queueEvent(tick, event);
}

void MatchScanner::takeOver(MatchGroup& target, MatchGroup& source) {
    for (MatchCell* member = source.firstCell; member;) {
        MatchCell* next = member->nextCell;
        member->cell->match = &target;
        member->cell->matchCell = member;
        member->nextCell = nullptr;
        member->prevCell = target.lastCell;
        (target.lastCell ? target.lastCell->nextCell : target.firstCell) = member;
        target.lastCell = member;
        member = next;
    }
    source.firstCell = source.lastCell = nullptr;
    if (EventHitMatchGroup* event = source.hitEvent) {
        event->takeGroup();
        event->removeFromQueue();
    }
    source.dispose();
}

void MatchScanner::collectMatchedCells() {
    // Cells of one group whose hit is queued at the tick it would take again (a group's cell
    // scanned again in the tick the group formed) change nothing: no group to merge, no cell
    // to add, and a hit at that tick stays as it is.
    if (MatchGroup* group = matchedCells_.front()->match;
        group && group->hitEvent &&
        group->hitTimestamp == engine_.timestamp() + EngineConstants::MatchLockTime) {
        bool same = true;
        for (const EngineCell* cell : matchedCells_)
            same = same && cell->match == group;
        if (same)
            return;
    }
    for (EngineCell* cell : matchedCells_) {
        if (cell->match && !cell->match->touched) {
            cell->match->touched = true;
            matchGroups_.push_back(cell->match);
        }
    }
    IMatch3EngineListener& listener = engine_.listener();
    MatchGroup* target;
    if (matchGroups_.empty()) {
        target = MatchGroup::Make(matchedCells_.front()->currentChip->getColor());
        listener.onMatchGroupCreated(target);
    } else {
        target = matchGroups_.front();
        for (size_t i = 1; i < matchGroups_.size(); ++i)
            listener.onMatchGroupsMerge(matchGroups_[i], target);
    }
    for (EngineCell* cell : matchedCells_) {
        if (cell->match)
            continue;
        // Appended before the report, so a failing listener leaves no member outside a group.
        target->addCell(cell);
        listener.onMatchGroupCellAdded(target, cell);
    }
    queueHit(*target);
    while (!matchGroups_.empty()) {
        MatchGroup* group = matchGroups_.back();
        matchGroups_.pop_back();
        group->touched = false;
        if (group != target)
            takeOver(*target, *group);
    }
    target->touched = false;
}

}  // namespace match3
