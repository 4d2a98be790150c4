// Bonus generation of the match scanner: the shapes among a hit group's cells become bonus
// chips or super-colour effects.

#include <string>
#include <string_view>
#include <utility>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/Bonus.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/SuperBombTrigger.h"
#include "match3/engine/trigger/SuperOmniTrigger.h"
#include "match3/engine/trigger/SuperTintTrigger.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"

namespace match3 {

// Both lists belong to the class, not to one scanner, so one generation must have ended before
// another starts, on any scanner: the end of a generation empties them.
std::vector<int32_t> MatchScanner::BonusGen;
std::vector<Chip*> MatchScanner::decayedChips;

namespace {

// A colour is super when its visual colour is the one Color::Super object, compared by address. A
// group without a colour counts as not super, so code behind this test may read group.color.
bool isSuper(const MatchGroup& group) {
    return group.color && group.color->visualColor == &Color::Super;
}

// The order of a bonus element's cells: the later last move first, then the higher move type
// (a centre mark before a swap before a fall), then the lower random order.
bool comesBefore(const EngineCell& a, const EngineCell& b) {
    // A cell moved at tick 120 comes before one moved at tick 100, whatever their move types; the
    // type decides only between cells of the same tick.
    if (a.lastMovedTimestamp != b.lastMovedTimestamp)
        return a.lastMovedTimestamp > b.lastMovedTimestamp;
    if (a.lastMovedType != b.lastMovedType)
        return a.lastMovedType > b.lastMovedType;
    return a.randomOrder < b.randomOrder;
}

// Top-down merge sort of n linked cells by relinking; of two cells neither before the other,
// the one of the second half is taken first.
BonusCell* sortCells(BonusCell* head, int32_t n) {
    // Also ends the recursion for an empty list, where head is null and n is 0.
    if (n <= 1)
        return head;
    // With n = 5 the halves hold 2 and 3 cells. From here n is at least 2, so half is at least 1
    // and both halves have a head.
    const int32_t half = n / 2;
    BonusCell* lastOfFirst = head;
    for (int32_t i = 1; i < half; ++i)
        lastOfFirst = lastOfFirst->next;
    BonusCell* second = lastOfFirst->next;
    // The first half must end in null: the recursive sort and the merge below both find the end of
    // a list by its null link.
    lastOfFirst->next = nullptr;
    BonusCell* a = sortCells(head, half);
    BonusCell* b = sortCells(second, n - half);
    BonusCell* first = nullptr;
    // Points at the link that the next cell goes into, first the local head and then the next
    // field of the last cell taken, so the first cell needs no case of its own.
    BonusCell** tail = &first;
    while (a && b) {
        // A reference to a or b itself, so that advancing it advances the list the cell came from.
        // On a full tie comesBefore is false and b is taken.
        BonusCell*& taken = comesBefore(*a->cell, *b->cell) ? a : b;
        *tail = taken;
        // Must precede the advance: afterwards taken names the following cell, and the link to
        // fill would be lost.
        tail = &taken->next;
        taken = taken->next;
    }
    *tail = a ? a : b;
    return first;
}

// The sort relinks only the next pointers, so lastCell is found again by walking to the end. An
// empty element ends with both pointers null.
void sortElement(BonusElement& element) {
    int32_t n = 0;
    for (BonusCell* c = element.firstCell; c; c = c->next)
        ++n;
    element.firstCell = sortCells(element.firstCell, n);
    element.lastCell = element.firstCell;
    while (element.lastCell && element.lastCell->next)
        element.lastCell = element.lastCell->next;
}

}  // namespace

// Leaves the scanner as it was before the generation however it is left: no cell marked, no
// element pending, the lists empty. Chips lifted out of spawn cells and not yet reported are
// off the board and are released.
class MatchScanner::Generation {
public:
    explicit Generation(MatchScanner& scanner) : scanner_(scanner) {}
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;
    ~Generation() {
        // An element is still pending here only when an exception left its production or its
        // report; finishElement clears the pointer otherwise.
        if (scanner_.pending_) {
            scanner_.pending_->dispose();
            scanner_.pending_ = nullptr;
        }
        // After a normal end the report loop has emptied this list. What remains after an
        // exception is owned by the list alone and is released without a report.
        for (Chip* chip : decayedChips)
            chip->dispose();
        decayedChips.clear();
        // Cells that went into an element have lost their mark already; this clears the ones no
        // shape used. The list must therefore keep every cell of the group until now.
        for (EngineCell* cell : scanner_.matchedCells_)
            cell->matched = false;
        scanner_.matchedCells_.clear();
        BonusGen.clear();
    }

private:
    MatchScanner& scanner_;
};

void MatchScanner::generateBonuses(MatchGroup* group) {
    if (!group)
        return;
    // Opened before the first mark is set, so every later exit, the early return included, goes
    // through its cleanup.
    Generation scope(*this);
    decayedChips.clear();
    submatch_id_ = 0;
    // Drops the old entries without clearing their marks, which is why no scan batch may be open
    // here: its cells would stay marked and count as free.
    matchedCells_.clear();
    for (MatchCell* member = group->firstCell; member; member = member->nextCell) {
        member->cell->matched = true;
        matchedCells_.push_back(member->cell);
    }
    freeCells_ = static_cast<int32_t>(matchedCells_.size());
    EngineRNG& rng = engine_.rng();
    const int32_t n = static_cast<int32_t>(matchedCells_.size());
    // Each position swaps with one drawn from the whole range, n draws in all, even when a cell
    // meets itself. Changing the range or the number of draws changes the cell order and every
    // later draw of the engine generator.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = rng.nextInt(n);
        if (j != i)
            std::swap(matchedCells_[static_cast<size_t>(i)], matchedCells_[static_cast<size_t>(j)]);
    }

    bool found = false;
    // Stops at the first kind that yields a bonus, so a group holding both a line of five and a
    // square gets the five first. This pass draws no random numbers.
    for (int32_t kind = KIND_ENCLAVE; kind <= KIND_SQUARE && !found; ++kind)
        found = searchBonus(*group, kind);
    BonusGen.assign({KIND_ENCLAVE, KIND_FIVE, KIND_CROSS, KIND_FOUR, KIND_SQUARE});
    // Without a first bonus there is nothing to report, no further draw is made and the group's
    // cells get no spawn lock.
    if (!found)
        return;
    // A kind that yields a bonus stays in the draw and can yield another; one that finds nothing
    // leaves it. The loop ends because each bonus uses up at least four cells.
    while (!BonusGen.empty()) {
        const auto k = static_cast<size_t>(rng.nextInt(static_cast<int32_t>(BonusGen.size())));
        if (!searchBonus(*group, BonusGen[k])) {
            // The last kind fills the gap: if 1 fails in {0, 1, 2, 3, 4}, the list becomes {0, 4,
            // 2, 3}. This order decides what later draws pick, so an erase that keeps the order
            // would give other results.
            BonusGen[k] = BonusGen.back();
            BonusGen.pop_back();
        }
    }

    IMatch3EngineListener& listener = engine_.listener();
    while (!decayedChips.empty()) {
        Chip* chip = decayedChips.back();
        // Taken off the list before the report, so that an exception from the listener does not
        // have the chip disposed twice, by the local guard and by the generation's cleanup.
        decayedChips.pop_back();
        // Disposed even when the report fails: the chip is off the board already.
        struct Release {
            Chip* chip;
            ~Release() { chip->dispose(); }
        } release{chip};
        listener.onChipInstantlyDecaysForBonus(chip);
    }
    const int32_t lockTime = field_.constants().BonusSpawnLockTime;
    // Locks every cell of the group, also those that went into no bonus.
    for (MatchCell* member = group->firstCell; member; member = member->nextCell)
        field_.lockCell(*member->cell, lockTime);
}

// Always inline: the shape tests ask it for nearly every cell they look at.
[[gnu::always_inline]] inline bool MatchScanner::isFree(int32_t row, int32_t column) const {
    // A position without a cell is not free, so the shape tests may ask beyond the edge of the
    // board.
    const EngineCell* cell = field_.getAnyCell(row, column);
    return cell && cell->matched;
}

// Always inline: the shape tests ask it sixteen times with constant steps and limits, which
// then fold into the walk.
[[gnu::always_inline]] inline int32_t MatchScanner::freeLine(const EngineCell& cell, int32_t dRow,
                                                             int32_t dColumn, int32_t limit) const {
    // The start cell is not counted. With limit 2, a free neighbour and a taken cell behind it
    // give 1; a line through the cell is therefore one longer than the sum of its two arms.
    int32_t n = 0;
    while (n < limit && isFree(cell.row + dRow * (n + 1), cell.column + dColumn * (n + 1)))
        ++n;
    return n;
}

void MatchScanner::take(EngineCell& cell) {
    pending_->addCell(&cell);
    cell.matched = false;
    --freeCells_;
}

// The count must come from freeLine for the same cell and direction: that walk has seen a cell at
// each of these positions, and the result of getAnyCell is used here without a null test.
void MatchScanner::takeLine(const EngineCell& from, int32_t dRow, int32_t dColumn, int32_t count) {
    for (int32_t i = 1; i <= count; ++i)
        take(*field_.getAnyCell(from.row + dRow * i, from.column + dColumn * i));
}

// Each call must be followed by finishElement before the next one, as the pointer to the previous
// element is overwritten.
void MatchScanner::beginElement() {
    pending_ = BonusElement::Make();
}

// The element stays in pending_ through production and report, so that an exception from either
// leaves it to the generation's cleanup. When nothing is produced, its cells stay taken and are
// not given back to later shapes.
bool MatchScanner::finishElement(MatchGroup& group, const Bonus& shape) {
    BonusElement* element = pending_;
    const bool produced = produceBonus(group, *element, shape);
    if (produced)
        engine_.listener().onSpawnBonus(element);
    pending_ = nullptr;
    element->dispose();
    return produced;
}

bool MatchScanner::searchBonus(MatchGroup& group, int32_t kind) {
    // The fewest free cells each kind's test takes: an enclave six, a five or a cross five, a
    // four or a square four. With fewer left no test of the kind can pass, and a test that
    // does not pass changes nothing, so the search ends as it would after testing every cell.
    static constexpr int32_t fewestCells[] = {6, 5, 5, 4, 4};
    if (freeCells_ < fewestCells[kind])
        return false;
    if (kind == KIND_ENCLAVE) {
        // The enclave belongs to the default bonus set; in any other mode such cells are left to
        // the other kinds.
        if (engine_.getBonusMode() != BonusMode::Default)
            return false;
        // A super enclave sets has_tint_ when its effect starts, so a super group gets at most one
        // in a generation; its remaining cells can still form other shapes.
        if (isSuper(group) && (field_.isUltimateLocked() || has_tint_))
            return false;
    }
    // Follows the shuffled order, so which of several equal shapes is found first depends on the
    // draw.
    for (EngineCell* cell : matchedCells_) {
        // Tested afresh for each cell, because a test that produced nothing may still have taken
        // cells further down the list.
        if (!cell->matched)
            continue;
        bool produced = false;
        switch (kind) {
            case KIND_ENCLAVE:
                produced = testEnclave(group, *cell);
                break;
            case KIND_FIVE:
                produced = testFive(group, *cell);
                break;
            case KIND_CROSS:
                produced = testCross(group, *cell);
                break;
            case KIND_FOUR:
                produced = testFour(group, *cell);
                break;
            default:
                produced = testSquare(group, *cell);
                break;
        }
        if (produced)
            return true;
    }
    return false;
}

// Puts the cell ahead of cells that moved earlier or in this tick by a swap or fall, which makes
// it the first choice for the bonus. Must happen before finishElement, which sorts the element.
void MatchScanner::markCentre(EngineCell& cell) const {
    cell.lastMovedType = EngineCell::LAST_MOVED_PRIORITY;
    cell.lastMovedTimestamp = engine_.timestamp();
}

// The cell must be the middle of a free line of five with a free cell beside it. With free rows 2
// to 6 in column 4 and a free cell at (4, 5), the cell (4, 4) gives arms 2, 2, 0 and 1, so six
// cells are taken. All arms are counted before the first take.
bool MatchScanner::testEnclave(MatchGroup& group, EngineCell& c) {
    const int32_t u = freeLine(c, -1, 0, 2);
    const int32_t d = freeLine(c, 1, 0, 2);
    const int32_t l = freeLine(c, 0, -1, 2);
    const int32_t rt = freeLine(c, 0, 1, 2);
    // The vertical line wins when both axes qualify. Side arms are taken at their full length of
    // up to two, so a full plus takes nine cells.
    const bool vertical =
        u == 2 && d == 2 && (isFree(c.row, c.column - 1) || isFree(c.row, c.column + 1));
    const bool horizontal = !vertical && l == 2 && rt == 2 &&
                            (isFree(c.row - 1, c.column) || isFree(c.row + 1, c.column));
    if (!vertical && !horizontal)
        return false;
    markCentre(c);
    beginElement();
    take(c);
    if (vertical) {
        takeLine(c, -1, 0, u);
        takeLine(c, 1, 0, d);
        takeLine(c, 0, -1, l);
        takeLine(c, 0, 1, rt);
    } else {
        takeLine(c, 0, -1, l);
        takeLine(c, 0, 1, rt);
        takeLine(c, -1, 0, u);
        takeLine(c, 1, 0, d);
    }
    return finishElement(group, Bonus::EnclaveTint);
}

bool MatchScanner::testFive(MatchGroup& group, EngineCell& c) {
    const int32_t up = freeLine(c, -1, 0, 4);
    const int32_t down = freeLine(c, 1, 0, 4);
    // Any cell of the line will do, not just its middle: arms of 1 and 3 make five cells. Longer
    // lines are taken whole within the limit of four on each side.
    if (up + down >= 4) {
        beginElement();
        take(c);
        takeLine(c, -1, 0, up);
        takeLine(c, 1, 0, down);
        if (finishElement(group, Bonus::FiveOmni))
            return true;
    }
    const int32_t left = freeLine(c, 0, -1, 4);
    const int32_t right = freeLine(c, 0, 1, 4);
    if (left + right < 4)
        return false;
    beginElement();
    take(c);
    takeLine(c, 0, -1, left);
    takeLine(c, 0, 1, right);
    return finishElement(group, Bonus::FiveOmni);
}

bool MatchScanner::testFour(MatchGroup& group, EngineCell& c) {
    const int32_t up = freeLine(c, -1, 0, 3);
    const int32_t down = freeLine(c, 1, 0, 3);
    // Three more cells beside this one make the line. In the random draws this kind may come
    // before the five, and then takes a longer line with up to three cells on each side.
    if (up + down >= 3) {
        beginElement();
        take(c);
        takeLine(c, -1, 0, up);
        takeLine(c, 1, 0, down);
        // The direction lies across the line: a vertical four gives a horizontal bonus, and the
        // horizontal four below a vertical one.
        if (finishElement(group, Bonus::FourLineHorizontal))
            return true;
    }
    const int32_t left = freeLine(c, 0, -1, 3);
    const int32_t right = freeLine(c, 0, 1, 3);
    if (left + right < 3)
        return false;
    beginElement();
    take(c);
    takeLine(c, 0, -1, left);
    takeLine(c, 0, 1, right);
    return finishElement(group, Bonus::FourLineVertical);
}

bool MatchScanner::testCross(MatchGroup& group, EngineCell& c) {
    const int32_t u = freeLine(c, -1, 0, 3);
    const int32_t d = freeLine(c, 1, 0, 3);
    const int32_t l = freeLine(c, 0, -1, 3);
    const int32_t rt = freeLine(c, 0, 1, 3);
    // Needs a run of three on both axes through this cell, which may lie anywhere in either run.
    // Arms of 0 and 2 on both axes pass with exactly five cells.
    if (u + d < 2 || l + rt < 2)
        return false;
    beginElement();
    take(c);
    takeLine(c, -1, 0, u);
    takeLine(c, 1, 0, d);
    takeLine(c, 0, -1, l);
    takeLine(c, 0, 1, rt);
    markCentre(c);
    // A corner has an empty arm on each axis. Up 0, down 2, left 0, right 2 is a corner; with left
    // 1 and right 1 it is a T and counts as a cross.
    const bool corner = (l == 0 || rt == 0) && (u == 0 || d == 0);
    return finishElement(group, corner ? Bonus::CornerBomb : Bonus::CrossBomb);
}

// The cell is tested as the upper left one of the square, so each square is found from exactly one
// of its four cells.
bool MatchScanner::testSquare(MatchGroup& group, EngineCell& c) {
    const int32_t r = c.row;
    const int32_t k = c.column;
    if (!isFree(r + 1, k) || !isFree(r, k + 1) || !isFree(r + 1, k + 1))
        return false;
    beginElement();
    take(c);
    take(*field_.getAnyCell(r + 1, k));
    take(*field_.getAnyCell(r, k + 1));
    take(*field_.getAnyCell(r + 1, k + 1));
    // A super square launches one missile from each of its cells, so free cells touching its sides
    // add missiles, up to twelve in all. The four diagonal positions are left out.
    if (isSuper(group)) {
        // The ring around the square, each cell once.
        const int32_t ring[8][2] = {{r - 1, k}, {r - 1, k + 1}, {r, k - 1}, {r + 1, k - 1},
                                    {r + 2, k}, {r + 2, k + 1}, {r, k + 2}, {r + 1, k + 2}};
        for (const auto& at : ring) {
            if (isFree(at[0], at[1]))
                take(*field_.getAnyCell(at[0], at[1]));
        }
    }
    return finishElement(group, Bonus::SquareMine);
}

bool MatchScanner::produceBonus(MatchGroup& group, BonusElement& element, const Bonus& shape) {
    // Sorted first, since both the spawn cell and the start of a super effect are taken from the
    // head of the list.
    sortElement(element);
    int32_t hitFlags = 0;
    bool swapped = false;
    // The flags and the swap are gathered from the whole group, not just the element: one jam
    // source anywhere in it marks the hits of each super effect.
    for (MatchCell* member = group.firstCell; member; member = member->nextCell) {
        EngineCell& cell = *member->cell;
        if (cell.isJamSource(field_))
            hitFlags |= HitSource::FLAG_JAM;
        if (cell.isEnergycubeSource(field_))
            hitFlags |= HitSource::FLAG_ENERGYCUBE;
        if (cell.currentChip && cell.currentChip->swapped)
            swapped = true;
    }
    for (BonusCell* b = element.firstCell; b; b = b->next) {
        if (b->cell->matchCell)
            b->cell->matchCell->submatch_id = submatch_id_;
    }
    // Counts up even when no cell can take the bonus, so the numbers of the reported elements can
    // have gaps.
    ++submatch_id_;

    if (isSuper(group)) {
        startSuperEffect(group, element, shape, hitFlags, swapped);
        // A super effect puts no bonus chip on the board; the chips are noted after the effect has
        // started.
        for (BonusCell* b = element.firstCell; b; b = b->next)
            b->chip = b->cell->currentChip;
        return true;
    }

    const EngineConstants& constants = field_.constants();
    const int32_t now = engine_.timestamp();
    for (BonusCell* b = element.firstCell; b; b = b->next) {
        EngineCell& spawn = *b->cell;
        // The first cell in sorted order that will be ready gets the chip. If the centre or the
        // last moved cell is not ready, the next one is tried; if none is, the element yields
        // nothing.
        if (!spawn.willBeReadyToSpawnBonus(field_, constants.BonusSpawnTime))
            continue;
        Chip* chip = makeBonusChip(shape, group);
        // Noted before the swap of chips below, so that the spawn cell's entry keeps its old chip
        // rather than the new bonus.
        for (BonusCell* e = element.firstCell; e; e = e->next)
            e->chip = e->cell->currentChip;
        chip->setProtection(field_, now + constants.BonusProtectionTime);
        if (Chip* old = spawn.currentChip) {
            // The old chip leaves the cell before the new one enters. From then on decayedChips
            // holds it, because the listener hears of it only after all elements are built.
            old->extractFromCell(field_);
            decayedChips.push_back(old);
        }
        spawn.putChip(field_, chip);
        field_.goalWatcher().raiseChipEvent(GoalEventType::MakeBonus, chip);
        field_.lockCell(spawn, constants.BonusSpawnTime);
        element.spawnCell = &spawn;
        element.spawnChip = chip;
        return true;
    }
    return false;
}

void MatchScanner::startSuperEffect(MatchGroup& group, BonusElement& element, const Bonus& shape,
                                    int32_t hitFlags, bool swapped) {
    const EngineConstants& constants = field_.constants();
    const bool defaultSet = engine_.getBonusMode() == BonusMode::Default;
    const int32_t now = engine_.timestamp();
    BonusCell* first = element.firstCell;
    // Shapes are told apart by address, so callers must pass the Bonus constants themselves; a
    // copy would end in the last branch.
    if (&shape == &Bonus::CrossBomb || &shape == &Bonus::CornerBomb) {
        SuperBombTrigger::Run(field_, first, 0, hitFlags);
        element.spawnCell = first->cell;
        if (swapped)
            field_.clamManager().delayToggleUntil(
                now + BombTrigger::ComputeMaxHitTime(field_, *constants.SuperBomb));
    } else if (&shape == &Bonus::SquareMine) {
        const int32_t missileType = defaultSet ? 0 : 1;
        for (BonusCell* b = first; b; b = b->next) {
            // Each cell gets a hit and a tag of its own, released here once the launch call
            // returns.
            HitSource* hit =
                HitSource::Make(HitSource::ID_MISSILE, 0, field_.makeNextTag(), hitFlags, b->cell);
            field_.missileLauncher().launch1(b->cell, missileType, group.color, *hit, true);
            hit->dispose();
        }
        if (swapped)
            field_.clamManager().delayToggleUntil(now + constants.ClamMineExtraLockTime);
    } else if (&shape == &Bonus::FourLineHorizontal || &shape == &Bonus::FourLineVertical) {
        IMatch3EngineListener& listener = engine_.listener();
        listener.onSuperchipLineExplodes(&element);
        const int32_t arrowType = defaultSet ? ArrowTrigger::Normal : ArrowTrigger::Alt;
        const bool horizontal = &shape == &Bonus::FourLineHorizontal;
        const Side* sides[2] = {horizontal ? &Side::Left : &Side::Top,
                                horizontal ? &Side::Right : &Side::Bottom};
        int32_t tag = defaultSet ? 0 : field_.makeNextTag();
        for (BonusCell* b = first; b; b = b->next) {
            // In the default set each cell draws a new tag shared by its two arrows: four cells
            // make four tags and eight arrows. In the other set all arrows of the element share
            // the one tag drawn above.
            if (defaultSet)
                tag = field_.makeNextTag();
            for (const Side* side : sides) {
                ArrowTrigger* arrow = ArrowTrigger::Make(b->cell, 0, *side, arrowType, tag, false,
                                                         hitFlags, HitSource::ID_LINE_ARROW);
                listener.onChipSpawnsArrow(nullptr, b->cell, arrow);
                field_.addTrigger(arrow);
            }
        }
        if (swapped) {
            field_.clamManager().delayToggleUntil(now + ArrowTrigger::ComputeMaxFlightTime(field_) +
                                                  constants.ClamLineExtraLockTime);
        }
    } else if (&shape == &Bonus::FiveOmni) {
        SuperOmniTrigger::Run(field_, first, group.color->colorMask, hitFlags);
        element.spawnCell = first->cell;
    } else {
        // Set before the effect runs; searchBonus reads it to refuse another super enclave.
        has_tint_ = true;
        SuperTintTrigger::Run(field_, first, group.color->colorMask, hitFlags);
        element.spawnCell = first->cell;
    }
}

Chip* MatchScanner::makeBonusChip(const Bonus& shape, const MatchGroup& group) const {
    const bool defaultSet = engine_.getBonusMode() == BonusMode::Default;
    const EngineColor* color = group.color;
    if (&shape == &Bonus::CrossBomb || &shape == &Bonus::CornerBomb) {
        if (!defaultSet)
            return AltBombChip::Make(field_);
        return BombChip::Make(field_)->withColor(color);
    }
    if (&shape == &Bonus::FourLineHorizontal || &shape == &Bonus::FourLineVertical) {
        const Direction& direction =
            &shape == &Bonus::FourLineHorizontal ? Direction::Horizontal : Direction::Vertical;
        if (!defaultSet)
            return AltLineChip::Make(field_, direction);
        return LineChip::Make(field_, direction)->withColor(color);
    }
    if (&shape == &Bonus::SquareMine) {
        if (!defaultSet)
            return AltMineChip::Make(field_);
        return MineChip::Make(field_)->withColor(color);
    }
    // Only the enclave and the five get this far. The other set has one chip for both, and the
    // omni chip is made without the group's colour, unlike the tint chip.
    if (!defaultSet)
        return AltOmniChip::Make(field_);
    if (&shape == &Bonus::FiveOmni)
        return OmniChip::Make(field_);
    return TintChip::Make(field_)->withColor(color);
}

}  // namespace match3
