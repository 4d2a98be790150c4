/*
 * Drives the swap manager on small text boards and checks its answer to a swap or tap: valid or
 * the reason why not, the combo, the chips that fire and the matched shapes. describe() turns an
 * evaluation record into one line of text, so a whole answer, order included, is compared at once.
 * Other tests carry a move out on the field: evaluate, mark the swap area, begin the turn, swap,
 * then run the engine until it settles. The tests on random boards draw from fixed seeds and hold
 * the quicker evaluation paths against the full evaluation of the same board.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ColorChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/Bonus.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/engine/move/SwapMatchShape.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/CellTag.h"
#include "random/JavaLCG.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A coloured chip that fires when it is swapped or tapped, as the alternate bonus chips do;
// its kind is the alternate line.
class SwapFiringChip final : public ColorChip {
public:
    // A chip taken from the shared free list may have been used before. Neither kind nor started
    // is set here, so firing() sets both after calling this.
    static SwapFiringChip* Make(Field& field) {
        SwapFiringChip* chip = kestrel::FreeList<SwapFiringChip>::Shared().Take();
        chip->initialize(field);
        return chip;
    }
    // The chip lets go of its own state before it returns to the free list, because from then on
    // Take() may hand the same object out again.
    void dispose() override {
        releaseChip();
        kestrel::FreeList<SwapFiringChip>::Shared().Give(this);
    }
    const ChipKind* getKind() const override { return kind; }
    // Unconditional, so a swap or tap of this chip can be valid on a board where nothing matches.
    bool willActivateFromSwap(Field&) const override { return true; }
    // started becomes true only for the call a tap makes: both cells the same, no other chip,
    // activated, no delay. It is assigned rather than accumulated, so a later call with other
    // arguments sets it back to false.
    void onStartSwap(Field&, EngineCell* fromCell, EngineCell* toCell, Chip* otherChip,
                     bool activate, int32_t delay) override {
        started = fromCell == toCell && !otherChip && activate && delay == 0;
    }

    // Held per chip, so that one class can stand for the alternate line and the alternate bomb.
    // The combo lookup tells such chips apart by what getKind() returns.
    const ChipKind* kind = &ChipKind::AltLine;
    bool started = false;
};

// The chip keeps the address of the kind, so pass one of the static ChipKind objects and not a
// temporary.
SwapFiringChip* firing(AsciiBoard& board, int32_t slot, const ChipKind& kind) {
    SwapFiringChip* chip = SwapFiringChip::Make(board.field);
    chip->withColor(board.engine.colors().atIndex(slot));
    chip->kind = &kind;
    chip->started = false;
    return chip;
}

// Puts the chip into the cell in place of the chip there.
void replace(AsciiBoard& board, int32_t row, int32_t column, Chip* chip) {
    // The cell is dereferenced unchecked, so the position must not be a hole or lie off the board;
    // placeSpecialChips() tests for that before it calls this.
    EngineCell& cell = *board.cell(row, column);
    // An empty cell has nothing to take out. Otherwise the old chip leaves the cell before it is
    // disposed, so that the cell does not go on pointing to a disposed chip.
    if (cell.incomingChip)
        cell.extractChip(board.field)->dispose();
    cell.putChip(board.field, chip);
}

// Slots follow the letters of the boards: slot 0 matches an 'a' and slot 1 a 'b'. A mine can
// therefore complete a plain run as well as take part in a combo.
MineChip* mine(AsciiBoard& board, int32_t slot) {
    MineChip* chip = MineChip::Make(board.field);
    chip->withColor(board.engine.colors().atIndex(slot));
    return chip;
}

// Keeps the order of the list instead of sorting it, since the order of cells in a shape is part
// of what the tests compare. Two cells give "0,1 0,2"; an empty list gives an empty string.
std::string cellsText(const std::vector<EngineCell*>& cells) {
    std::string out;
    for (const EngineCell* cell : cells) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(cell->row) + "," + std::to_string(cell->column);
    }
    return out;
}

// "valid" or the reason (with the cell reasons for not-swappable), then the combo, the
// activated chips' cells and the shapes.
std::string describe(const InteractEvaluation& e) {
    std::string out;
    if (e.valid)
        out = "valid";
    else
        out = e.reason ? std::string(e.reason->id) : "none";
    // The reasons of the two cells are printed for this failure alone, first the from-cell and
    // then the to-cell. "no-cell/locked" means a hole swapped with a locked cell, and "none" marks
    // a side without an objection.
    if (e.reason == &MoveFailReason::NotSwappable) {
        out += std::string(" ") + (e.reasonCell1 ? std::string(e.reasonCell1->id) : "none") + "/" +
               (e.reasonCell2 ? std::string(e.reasonCell2->id) : "none");
    }
    if (e.combo)
        out +=
            std::string(" combo ") + std::string(e.combo->id) + (e.comboReverse ? " reverse" : "");
    // Reads the cell from the chip itself, so a record has to be described while its chips still
    // sit where they were evaluated.
    for (const Chip* chip : e.activates)
        out += " fires " + cellsText({chip->currentCell});
    // A shape without a bonus prints as "plain". Each shape begins with a space and a bracket, and
    // the withoutShapes helper further down cuts the text at the first such pair.
    for (const SwapMatchShape* shape : e.shapes)
        out += " [" + std::string(shape->madeBonus ? shape->madeBonus->id : "plain") + ": " +
               cellsText(shape->cells) + "]";
    return out;
}

// Uses a new record for each call, so the text cannot carry anything over from an earlier
// evaluation. The test on reused records calls the swap manager directly for that reason.
std::string swapText(AsciiBoard& board, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    InteractEvaluation e;
    return describe(board.field.swapManager().evaluateSwap(r1, c1, r2, c2, &e));
}

std::string useText(AsciiBoard& board, int32_t row, int32_t column) {
    InteractEvaluation e;
    return describe(board.field.swapManager().evaluateUse(row, column, &e));
}

// Everything an evaluation must leave as it was.
std::string boardState(AsciiBoard& board) {
    // The chip dump is joined by the state of each cell, because an evaluation that put the chips
    // back but left a lock, a match mark or a differing incoming chip behind would not show in the
    // chips alone.
    std::string out = board.dumpChips();
    for (EngineCell* cell : board.field.allCells()) {
        out += std::to_string(cell->row) + "," + std::to_string(cell->column) + " current " +
               (cell->currentChip == cell->incomingChip ? "same" : "differs") + " lock " +
               std::to_string(cell->releaseTimestamp) + (cell->matched ? " matched" : "") +
               (cell->swapLocked ? " swaplocked" : "") + "\n";
    }
    return out;
}

// Rows and columns start at 0, so -1 in fr0 or lr is what switches the frame or the lock off. The
// other numbers of that group are then not read.
struct OrderCase {
    const char* name;
    const char* board;
    int32_t r1, c1, r2, c2;
    // A frame restriction (rows r0..r1, columns c0..c1) when r0 >= 0.
    int32_t fr0, fc0, fr1, fc1;
    // A cell to lock first when lr >= 0.
    int32_t lr, lc;
    // In the wording of describe(), with the cell reasons or the shapes where the answer has them.
    const char* expected;
};

// Each case breaks its own check and every later one; the earliest check gives the reason.
const OrderCase kOrder[] = {
    {"a cell with itself", "aab\nbba", 0, 0, 0, 0, -1, 0, 0, 0, -1, 0, "not-near"},
    {"diagonal neighbours", "aab\nbba", 0, 0, 1, 1, -1, 0, 0, 0, -1, 0, "not-near"},
    {"two apart, outside the frame, onto a hole", "aa-\nbba", 0, 0, 0, 2, 1, 0, 1, 2, -1, 0,
     "not-near"},
    {"out of the frame onto a hole", "a-\nba", 0, 0, 0, 1, 1, 0, 1, 1, -1, 0,
     "outside-restrictions"},
    {"onto a hole", "a-\nba", 0, 0, 0, 1, -1, 0, 0, 0, -1, 0, "not-swappable none/no-cell"},
    {"from a hole to a locked cell", "-.\nba", 0, 0, 0, 1, -1, 0, 0, 0, 0, 1,
     "not-swappable no-cell/locked"},
    {"an empty locked cell", "..\nba", 0, 0, 0, 1, -1, 0, 0, 0, 0, 0, "not-swappable locked/none"},
    {"two empty cells across a plate", "..\nba\nplate 0,0 right", 0, 0, 0, 1, -1, 0, 0, 0, -1, 0,
     "nothing-to-swap"},
    {"a match across a plate", "bab\naba\nplate 0,1 bottom", 0, 1, 1, 1, -1, 0, 0, 0, -1, 0,
     "plate-between"},
    {"no match", "abc\ncab", 0, 0, 0, 1, -1, 0, 0, 0, -1, 0, "no-match"},
    {"a chip into an empty cell without a match", "a.\nbc", 0, 0, 0, 1, -1, 0, 0, 0, -1, 0,
     "no-match"},
    {"a chip into an empty cell makes a match", "a.a\nbab", 1, 1, 0, 1, -1, 0, 0, 0, -1, 0,
     "valid [plain: 0,0 0,1 0,2]"},
    {"both moved chips match inside the frame", "bab\naba", 0, 1, 1, 1, 0, 0, 1, 2, -1, 0,
     "valid [plain: 0,0 0,1 0,2] [plain: 1,0 1,1 1,2]"},
};

}  // namespace

TEST(SwapEvaluationTest, TheEarliestFailingCheckGivesTheReason) {
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(c.name);
        // Each case gets its own board, so the restriction or lock of one case cannot decide the
        // next.
        AsciiBoard board(c.board);
        if (c.fr0 >= 0) {
            SwapRestriction& restriction = board.field.swapManager().restriction();
            restriction.mode = SwapRestriction::ModeFrame;
            restriction.frame.setFrom(c.fr0, c.fc0, c.fr1, c.fc1);
        }
        // The engine is not run in this test, so no time passes in which the lock could end before
        // the swap is judged.
        if (c.lr >= 0)
            board.field.lockCell(*board.cell(c.lr, c.lc), 100);
        EXPECT_EQ(swapText(board, c.r1, c.c1, c.r2, c.c2), c.expected);
    }
}

TEST(SwapEvaluationTest, ShapesComeFromTheFromCellFirstWithTheirBonusAndInMatchOrder) {
    AsciiBoard board("babb\nabaa");
    // After the swap row 0 reads b b b b and row 1 reads a a a a. The from-cell (0, 1) lies in row
    // 0, so that run is listed first.
    EXPECT_EQ(swapText(board, 0, 1, 1, 1),
              "valid [four_lineH: 0,0 0,1 0,2 0,3] [four_lineH: 1,0 1,1 1,2 1,3]");
    // These two values change only the order inside the run of row 1: (1, 3) moved latest and
    // leads, while (1, 2) with its random order of 9 comes after (1, 0) and (1, 1).
    board.cell(1, 3)->lastMovedTimestamp = 5;
    board.cell(1, 2)->randomOrder = 9;
    // The same exchange asked from the other end: (1, 1) is now the from-cell, so the run of row 1
    // comes first.
    EXPECT_EQ(swapText(board, 1, 1, 0, 1),
              "valid [four_lineH: 1,3 1,0 1,1 1,2] [four_lineH: 0,0 0,1 0,2 0,3]")
        << "latest moved first, then the random order";

    AsciiBoard second("abc\ndaa");
    // The 'a' from (0, 0) completes row 1 as a a a, while the 'd' that goes up to (0, 0) matches
    // nothing.
    EXPECT_EQ(swapText(second, 0, 0, 1, 0), "valid [plain: 1,0 1,1 1,2]")
        << "only the second cell matches";
}

TEST(SwapEvaluationTest, CombosAndFiringChipsMakeASwapValidWithoutAMatch) {
    // No swap tried here lines up three of a colour, so whatever makes one valid has to be a combo
    // or a firing chip.
    AsciiBoard board("abcd\ncdab\nbadc");
    replace(board, 0, 0, mine(board, 0));
    replace(board, 0, 1, mine(board, 1));
    EXPECT_EQ(swapText(board, 0, 0, 0, 1), "valid combo MineMine");
    EXPECT_EQ(swapText(board, 0, 1, 1, 1), "no-match") << "a mine and a regular chip";
    EXPECT_EQ(swapText(board, 1, 0, 1, 1), "no-match") << "two regular chips";

    replace(board, 1, 0, firing(board, 2, ChipKind::AltLine));
    EXPECT_EQ(swapText(board, 1, 0, 1, 1), "valid fires 1,0");
    // The mine at (0, 0) adds nothing here: the alternate line fires by itself, and the text names
    // no combo for the pair.
    EXPECT_EQ(swapText(board, 1, 0, 0, 0), "valid fires 1,0") << "no alternate-default combo";
    replace(board, 2, 0, firing(board, 3, ChipKind::AltBomb));
    EXPECT_EQ(swapText(board, 2, 0, 1, 0), "valid combo AltBombLine fires 2,0 fires 1,0");
    // The same two chips from the other end give the same combo, now marked reverse. The firing
    // order turns round as well, because the chip of the from-cell is listed first.
    EXPECT_EQ(swapText(board, 1, 0, 2, 0), "valid combo AltBombLine reverse fires 1,0 fires 2,0");
}

// The promise runs one way. A refusal must mean that the full evaluation finds the swap invalid,
// but a pass only means that the full evaluation has to be asked.
TEST(SwapEvaluationTest, TheQuickCheckRefusesOnlyInvalidSwaps) {
    // Every swap between neighbouring active cells of the order boards and of a board with a
    // combo and a firing chip: a swap the quick check refuses is invalid.
    const auto checkEverySwap = [](AsciiBoard& board) {
        SwapManager& swaps = board.field.swapManager();
        int32_t refused = 0;
        for (int32_t r = 0; r < board.rows; ++r) {
            for (int32_t c = 0; c < board.columns; ++c) {
                // Looking right and below is enough to meet each neighbouring pair once, with the
                // upper or left cell as the from-cell.
                for (const auto& [nr, nc] : {std::pair{r, c + 1}, std::pair{r + 1, c}}) {
                    EngineCell* from = board.field.getActiveCell(r, c);
                    EngineCell* to = board.field.getActiveCell(nr, nc);
                    // The quick check takes cells by reference, so pairs with a hole or a position
                    // off the board are left out before it is called.
                    if (!from || !to || swaps.mayBeValidSwap(*from, *to))
                        continue;
                    ++refused;
                    EXPECT_FALSE(swaps.evaluateSwap(r, c, nr, nc).valid)
                        << r << "," << c << " " << nr << "," << nc;
                }
            }
        }
        return refused;
    };
    int32_t refused = 0;
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(c.name);
        // Only the boards of the cases are used here; their frames and locks are not applied.
        AsciiBoard board(c.board);
        refused += checkEverySwap(board);
    }
    AsciiBoard board("abcd\ncdab\nbadc");
    replace(board, 0, 0, mine(board, 0));
    replace(board, 0, 1, mine(board, 1));
    replace(board, 1, 0, firing(board, 2, ChipKind::AltLine));
    SwapManager& swaps = board.field.swapManager();
    EXPECT_TRUE(swaps.mayBeValidSwap(*board.cell(0, 0), *board.cell(0, 1))) << "a combo";
    EXPECT_TRUE(swaps.mayBeValidSwap(*board.cell(1, 0), *board.cell(1, 1))) << "a firing chip";
    EXPECT_FALSE(swaps.mayBeValidSwap(*board.cell(1, 2), *board.cell(1, 3)));
    refused += checkEverySwap(board);
    // Guards against an empty success: a quick check that refused nothing would pass all the
    // comparisons above without testing anything.
    EXPECT_GT(refused, 10);
}

TEST(SwapEvaluationTest, AComboDoesNotStopTheMatchScan) {
    // The mines replace both x chips, with the colour of an 'a' on top and of a 'b' below.
    // Swapped, they complete b b b in row 0 and a a a in row 1, so the answer must hold the combo
    // and both runs.
    AsciiBoard board("bxb\naxa");
    replace(board, 0, 1, mine(board, 0));
    replace(board, 1, 1, mine(board, 1));
    EXPECT_EQ(swapText(board, 0, 1, 1, 1),
              "valid combo MineMine [plain: 0,0 0,1 0,2] [plain: 1,0 1,1 1,2]");
}

TEST(SwapEvaluationTest, TapsFireOnlyChipsThatFireWhenSwapped) {
    AsciiBoard board("ab.\nc-a");
    replace(board, 1, 2, firing(board, 0, ChipKind::AltLine));
    // A tap on a regular chip is refused with the same reason as a swap that matches nothing.
    EXPECT_EQ(useText(board, 0, 0), "no-match");
    EXPECT_EQ(useText(board, 0, 2), "nothing-to-swap");
    EXPECT_EQ(useText(board, 1, 1), "not-swappable no-cell/none");
    EXPECT_EQ(useText(board, 1, 2), "valid fires 1,2");
    board.field.lockCell(*board.cell(1, 2), 100);
    // The chip that fired a moment ago is refused once its cell is locked: the state of the cell
    // is checked before the chip is asked whether it fires.
    EXPECT_EQ(useText(board, 1, 2), "not-swappable locked/none");

    SwapRestriction& restriction = board.field.swapManager().restriction();
    restriction.allowFlags = SwapRestriction::AllowSwap;
    EXPECT_EQ(useText(board, 1, 1), "outside-restrictions") << "before the cell is looked at";
    EXPECT_EQ(swapText(board, 0, 0, 0, 1), "no-match");
    // The flags work separately. With swaps alone allowed the tap is refused, and with taps alone
    // allowed the swap is, although no frame or tag is set.
    restriction.allowFlags = SwapRestriction::AllowUse;
    EXPECT_EQ(swapText(board, 0, 0, 0, 1), "outside-restrictions");
}

TEST(SwapEvaluationTest, ARecordKeepsNothingOfAnEarlierEvaluation) {
    AsciiBoard board("bxbc\naxad");
    replace(board, 0, 1, mine(board, 0));
    replace(board, 1, 1, mine(board, 1));
    replace(board, 0, 3, firing(board, 2, ChipKind::AltLine));
    InteractEvaluation e;
    SwapManager& swaps = board.field.swapManager();
    // Fills the record with a combo and two shapes first, so that anything the next evaluation
    // failed to clear would show up in its text.
    EXPECT_EQ(describe(swaps.evaluateSwap(0, 1, 1, 1, &e)),
              "valid combo MineMine [plain: 0,0 0,1 0,2] [plain: 1,0 1,1 1,2]");
    swaps.evaluateSwap(0, 3, 1, 3, &e);
    EXPECT_EQ(e.shapes.size(), 0u);
    EXPECT_EQ(e.combo, nullptr);
    EXPECT_EQ(describe(e), "valid fires 0,3");
    swaps.evaluateSwap(0, 0, 1, 0, &e);
    EXPECT_EQ(describe(e), "no-match");
    EXPECT_TRUE(e.activates.empty());
    EXPECT_FALSE(e.comboReverse);
    EXPECT_EQ(e.reasonCell1, nullptr);
    // An invalid move leaves nothing to rank, so the questions about the best bonus and the goals
    // must answer with null and zero instead of the values of the earlier move.
    EXPECT_EQ(e.getBestUse(), nullptr);
    EXPECT_EQ(e.getBestMake(), nullptr);
    EXPECT_EQ(e.getGoals(), 0);

    EXPECT_TRUE(swaps.evaluateSwapValidity(0, 1, 1, 1));
    // Without a record of its own the evaluation answers in one shared temporary, which the next
    // such call overwrites. A caller that needs the result for longer has to pass a record.
    EXPECT_EQ(&swaps.evaluateSwap(0, 0, 1, 0), &InteractEvaluation::GetTemp());
    EXPECT_FALSE(InteractEvaluation::GetTemp().valid);
    EXPECT_TRUE(swaps.evaluateUseValidity(0, 3));
    EXPECT_FALSE(swaps.evaluateUseValidity(0, 0));
}

TEST(SwapEvaluationTest, EvaluatingLeavesTheBoardAsItWas) {
    AsciiBoard board("babb\nabaa\n.c-d");
    replace(board, 2, 3, firing(board, 2, ChipKind::AltLine));
    board.field.lockCell(*board.cell(2, 1), 50);
    const std::string before = boardState(board);
    // The last row and column also ask for swaps over the edge, such as (2, 0) with (3, 0).
    // Refused moves, valid ones, the locked cell and the hole must all leave the board unchanged.
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            swapText(board, r, c, r + 1, c);
            swapText(board, r, c, r, c + 1);
            useText(board, r, c);
        }
    }
    EXPECT_EQ(boardState(board), before);
}

namespace {

// Saves the swap manager of one board and reads it into that of the other. The result is empty on
// success and "code: reason" when the read throws an EngineError; another kind of exception is not
// caught and fails the test.
std::string roundTrip(AsciiBoard& from, AsciiBoard& into) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    from.field.swapManager().save(store);
    store.finalize();
    // The reader takes its bytes from the current position of the buffer, which writing has moved
    // to the end, so it is set back to the start first.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    std::string error;
    try {
        into.field.swapManager().read(read);
    } catch (const EngineError& e) {
        error = e.code() + ": " + e.why();
    }
    // Reached after a refused read too, since the error was caught above, so the reader is closed
    // in both cases.
    read.finalize();
    return error;
}

}  // namespace

TEST(SwapEvaluationTest, AFrameRestrictionKeepsMovesInsideTheZone) {
    AsciiBoard board("bab\naba\nbab");
    SwapRestriction& restriction = board.field.swapManager().restriction();
    EngineZone* zone = EngineZone::Make(0, 0, 2, 1);  // columns 0 to 2, rows 0 to 1
    zone->addRef();
    restriction.setFromZone(*zone, SwapRestriction::AllowAll);
    // The test gives up its reference before any swap is judged. The checks below therefore rely
    // on the frame held in the restriction and not on the zone.
    zone->removeRef();
    EXPECT_EQ(swapText(board, 0, 1, 1, 1), "valid [plain: 0,0 0,1 0,2] [plain: 1,0 1,1 1,2]");
    EXPECT_EQ(swapText(board, 1, 1, 2, 1), "outside-restrictions");
    EXPECT_TRUE(restriction.canUse(1, 2));
    EXPECT_FALSE(restriction.canUse(2, 2));

    restriction.clear();
    EXPECT_EQ(restriction.mode, SwapRestriction::ModeNone);
    EXPECT_EQ(restriction.allowFlags, SwapRestriction::AllowAll);
    EXPECT_TRUE(restriction.frame.isEmpty());
    // The swap refused under the frame is valid once the frame is gone: it turns row 1 into a a a
    // and row 2 into b b b.
    EXPECT_EQ(swapText(board, 1, 1, 2, 1), "valid [plain: 1,0 1,1 1,2] [plain: 2,0 2,1 2,2]");
}

TEST(SwapEvaluationTest, ATagRestrictionNeedsATaggedCellAtEveryPosition) {
    AsciiBoard board("bab-\naba.");
    CellTag* tag = CellTag::Make("swappable");
    board.instance.level->tags.add(tag);
    // Tags the three columns of the run in both rows. That leaves (1, 3) as a cell without the tag
    // and (0, 3) as a hole, the two ways in which a position can fail.
    for (int32_t c = 0; c < 3; ++c) {
        board.cell(0, c)->tags.push_back(tag);
        board.cell(1, c)->tags.push_back(tag);
    }
    SwapRestriction& restriction = board.field.swapManager().restriction();
    restriction.setFromTag(tag, SwapRestriction::AllowSwap | SwapRestriction::AllowUse);
    EXPECT_EQ(swapText(board, 0, 1, 1, 1), "valid [plain: 0,0 0,1 0,2] [plain: 1,0 1,1 1,2]");
    EXPECT_EQ(swapText(board, 1, 2, 1, 3), "outside-restrictions") << "an untagged cell";
    EXPECT_EQ(swapText(board, 0, 2, 0, 3), "outside-restrictions") << "no cell at all";
    EXPECT_TRUE(restriction.canUse(0, 0));
    EXPECT_FALSE(restriction.canUse(0, 3));
    EXPECT_FALSE(restriction.canBooster(0, 0)) << "boosters refused anywhere without flag 4";
    restriction.allowFlags = SwapRestriction::AllowBooster;
    EXPECT_TRUE(restriction.canBooster(0, 3)) << "and allowed anywhere with it";
    // Both cells are tagged and the swap would match, but the flags now allow boosters alone, and
    // a swap needs its own flag.
    EXPECT_EQ(swapText(board, 0, 1, 1, 1), "outside-restrictions");

    restriction.clear();
    EXPECT_EQ(restriction.tag, tag) << "clearing keeps the tag; only the tag mode reads it";
}

TEST(SwapEvaluationTest, RestrictionsTravelInSnapshotsAndABadModeIsRefused) {
    AsciiBoard board("ab\nba");
    AsciiBoard back("ab\nba");
    CellTag* tag = CellTag::Make("zone");
    board.instance.level->tags.add(tag);
    // The receiving level gets another tag ahead of "zone", so the two tag lists differ. Finding
    // the tag by its position would pick "other".
    back.instance.level->tags.add(CellTag::Make("other"));
    CellTag* backTag = CellTag::Make("zone");
    back.instance.level->tags.add(backTag);

    EXPECT_EQ(roundTrip(board, back), "");
    EXPECT_EQ(back.field.swapManager().restriction().mode, SwapRestriction::ModeNone);

    SwapRestriction& restriction = board.field.swapManager().restriction();
    restriction.mode = SwapRestriction::ModeFrame;
    restriction.allowFlags = 3;
    restriction.frame.setFrom(1, 2, 3, 4);
    EXPECT_EQ(roundTrip(board, back), "");
    // Refers to the live restriction of the receiving board, so the checks after each later round
    // trip see what that trip has read.
    const SwapRestriction& read = back.field.swapManager().restriction();
    EXPECT_EQ(read.mode, SwapRestriction::ModeFrame);
    EXPECT_EQ(read.allowFlags, 3);
    EXPECT_TRUE(read.frame.equals(restriction.frame));

    restriction.setFromTag(tag, SwapRestriction::AllowUse);
    EXPECT_EQ(roundTrip(board, back), "");
    EXPECT_EQ(read.mode, SwapRestriction::ModeTag);
    EXPECT_EQ(read.allowFlags, SwapRestriction::AllowUse);
    EXPECT_EQ(read.tag, backTag) << "found by name among the level's tags";
    // The frame read in the trip before must not survive a snapshot in tag mode.
    EXPECT_TRUE(read.frame.isEmpty());

    // Saving writes the mode without checking it, so the bad value is met on reading. The
    // restriction held a tag from the last trip; after the error it must be back to none.
    restriction.mode = 3;
    EXPECT_EQ(roundTrip(board, back),
              "invalid_swap_restriction: Swap restriction mode 3 is not 0, 1 or 2");
    EXPECT_EQ(read.mode, SwapRestriction::ModeNone) << "nothing half-read";
}

TEST(SwapEvaluationTest, BoosterTargetsAndTheHand) {
    AsciiBoard board("abc\ncab\n-.a\nplate 1,1 right");
    Field& field = board.field;
    EXPECT_TRUE(field.canApplyHammer(0, 0));
    // Booster targets need an active cell but no chip: the empty cell passes, while the hole at
    // (2, 0) and positions off the board are refused.
    EXPECT_TRUE(field.canApplyCross(2, 1)) << "an empty material cell";
    EXPECT_FALSE(field.canApplyMallet(2, 0));
    EXPECT_FALSE(field.canApplyWand(5, 5));
    EXPECT_FALSE(field.canApplyFrogLine(-1, 0));
    EXPECT_TRUE(field.canApplyShuffle());

    EXPECT_TRUE(field.canApplyHand(0, 0, 0, 1)) << "no match needed";
    EXPECT_FALSE(field.canApplyHand(1, 1, 1, 2)) << "across a plate";
    EXPECT_FALSE(field.canApplyHand(0, 0, 1, 1)) << "not neighbours";
    EXPECT_FALSE(field.canApplyHand(0, 0, 0, 0)) << "one cell";
    EXPECT_FALSE(field.canApplyHand(2, 1, 2, 0)) << "no cell";
    EXPECT_TRUE(field.canApplyHand(2, 1, 2, 2)) << "from an empty cell";
    field.lockCell(*board.cell(0, 2), 10);
    EXPECT_FALSE(field.canApplyHand(0, 2, 0, 1)) << "out of a locked cell";
    EXPECT_FALSE(field.canApplyHand(0, 1, 0, 2)) << "into a locked cell";
    // This pair was accepted at the start of the hand checks, so only the restriction can refuse
    // it now. Permission for boosters alone does not cover the hand.
    field.swapManager().restriction().allowFlags = SwapRestriction::AllowBooster;
    EXPECT_FALSE(field.canApplyHand(0, 0, 0, 1)) << "outside the restriction";
}

namespace {

// Runs the engine until the turn is over.
void settle(AsciiBoard& board) {
    // Advances in steps of 500 and stops as soon as the engine reports completion. The limit of 60
    // steps turns a turn that never ends into a failure instead of an endless loop.
    for (int step = 0; step < 60; ++step) {
        if (board.engine.simulate(board.engine.timestamp() + 500) ==
            Match3Engine::SimulationCompleted)
            return;
    }
    FAIL() << "the turn did not end";
}

// Takes the move the way the move processor does: evaluated into its own record, swap area
// marked, next turn begun, then the field's swap.
void takeSwap(AsciiBoard& board, InteractEvaluation& e, int32_t r1, int32_t c1, int32_t r2,
              int32_t c2) {
    // A failed assertion leaves only this function, and the calling test goes on. The evaluation
    // has to come before the swap, since lockSwapArea() marks its cells from the shapes and the
    // move in the record.
    ASSERT_TRUE(board.field.swapManager().evaluateSwap(r1, c1, r2, c2, &e).valid);
    board.field.lockSwapArea(e);
    board.engine.beginNextTurn();
    board.field.swap(r1, c1, r2, c2);
}

// A 5 x 5 board of pieces drawn from the list, row by row.
std::string randomBoard(kestrel::JavaLCG& draw, const std::string& pieces) {
    // A piece that occurs more often in the list is drawn more often: in "aabbc..#x-" an 'a' has
    // two chances in ten and a 'c' one. With a seeded generator the same boards come back on each
    // run.
    std::string text;
    for (int32_t row = 0; row < 5; ++row) {
        for (int32_t column = 0; column < 5; ++column)
            text += pieces[static_cast<size_t>(draw.nextInt(static_cast<int32_t>(pieces.size())))];
        text += '\n';
    }
    return text;
}

// Puts a mine or a firing chip of either kind over up to four chips drawn at random, or, with
// locks, also a match lock on one of them instead.
void placeSpecialChips(AsciiBoard& board, kestrel::JavaLCG& draw, bool locks) {
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t r = draw.nextInt(5);
        const int32_t c = draw.nextInt(5);
        EngineCell* cell = board.cell(r, c);
        // A hole or an empty cell uses up its turn, and a cell may be drawn twice, so a board can
        // end up with fewer than four special chips.
        if (!cell || !cell->currentChip)
            continue;
        // The fourth kind, the match lock, can only come up when locks are asked for.
        const int32_t kind = draw.nextInt(locks ? 4 : 3);
        if (kind == 3) {
            cell->currentChip->matchLockEndTimestamp = 9;
            continue;
        }
        // Colours come from slots 0 and 1 only, the 'a' and 'b' of the boards, so that these chips
        // often take part in runs too. The cast gives both sides of the choice one pointer type.
        replace(board, r, c,
                kind == 0   ? static_cast<Chip*>(mine(board, draw.nextInt(2)))
                : kind == 1 ? firing(board, draw.nextInt(2), ChipKind::AltLine)
                            : firing(board, draw.nextInt(2), ChipKind::AltBomb));
    }
}

// An empty text means that no cell is marked, which is what the tests expect once a swap or a tap
// has been carried out.
std::string swapLockedCells(AsciiBoard& board) {
    std::vector<EngineCell*> cells;
    for (EngineCell* cell : board.field.allCells()) {
        if (cell->swapLocked)
            cells.push_back(cell);
    }
    return cellsText(cells);
}

}  // namespace

TEST(SwapEvaluationTest, ASwapExchangesTheChipsAndHoldsTheNextSwapBack) {
    // Swapping (0, 1) with (1, 1) makes b b b in row 1. When that run is gone, c a c drops from
    // row 0 into its place, while the d stays above the hole.
    AsciiBoard board("cbcd\nbab-");
    settle(board);
    // Drops what was reported while the board settled, so that the log searched below starts with
    // the swap.
    board.listener.clear();
    Chip* from = board.cell(0, 1)->currentChip;
    Chip* to = board.cell(1, 1)->currentChip;
    InteractEvaluation e;
    takeSwap(board, e, 0, 1, 1, 1);
    EXPECT_EQ(swapLockedCells(board), "") << "the swap clears the swap area";
    EXPECT_EQ(board.cell(0, 1)->incomingChip, to);
    EXPECT_EQ(board.cell(1, 1)->incomingChip, from);
    EXPECT_TRUE(from->swapped && to->swapped);
    // No time has been simulated since the swap, so this is the moment at which it began, and the
    // release time and the swap lock are both measured from it.
    const int32_t start = board.engine.timestamp();
    const EngineConstants& k = board.engine.constants();
    EXPECT_EQ(board.cell(0, 1)->releaseTimestamp, start + k.SwapTime + 1);
    EXPECT_FALSE(board.field.willAcceptSwap());
    EXPECT_NE(board.listener.text().find("5 onChipsSwap(EngineCell#1, EngineCell#2, Chip#1, "
                                         "Chip#2, swapMove)"),
              std::string::npos)
        << board.listener.text();
    // Stops one unit before the lock ends, where the next swap must still be refused.
    board.engine.simulate(start + k.SwapMoveLock - 1);
    EXPECT_FALSE(board.field.willAcceptSwap());
    settle(board);
    EXPECT_TRUE(board.field.willAcceptSwap());
    EXPECT_EQ(board.dumpChips(), "...d\ncac-\n") << "the run was matched, the chips above fell";
}

TEST(SwapEvaluationTest, AUseTellsTheChipItWasSwappedInPlace) {
    AsciiBoard board("ab\nba");
    SwapFiringChip* chip = firing(board, 2, ChipKind::AltLine);
    replace(board, 1, 1, chip);
    // Marks a cell that has no part in the tap, to show that taking the move clears marks across
    // the whole board.
    board.cell(0, 0)->swapLocked = true;
    board.field.useMove(1, 1);
    EXPECT_TRUE(chip->swapped);
    EXPECT_TRUE(chip->started) << "from-cell and to-cell the same, no other chip, at once";
    EXPECT_EQ(board.field.getSwapSubmitLock(),
              board.engine.timestamp() + board.engine.constants().SwapMoveLock);
    EXPECT_EQ(swapLockedCells(board), "");
}

TEST(SwapEvaluationTest, ASwapIsAcceptedWhileACascadeRunsAndItsAreaIsLeftAlone) {
    AsciiBoard board("acbc\n.bcb\ndexf");
    FakeChip* near = FakeChip::Make();
    // With this set the chip reacts to a match beside it, so it belongs to the area of the swap
    // although it is in neither run.
    near->respondsNear = true;
    replace(board, 2, 2, near);
    // Long enough for the 'a' to leave (0, 0) for the empty cell below, but too short for it to
    // land. Both cells of the fall are locked meanwhile, and the swap further right is judged
    // during it.
    board.engine.simulate(100);
    ASSERT_TRUE(board.cell(0, 0)->incomingChip == nullptr) << "the a is falling";
    EXPECT_EQ(swapText(board, 0, 0, 1, 0), "not-swappable locked/locked");
    EXPECT_EQ(swapText(board, 1, 0, 2, 0), "not-swappable locked/none");

    InteractEvaluation e;
    ASSERT_EQ(describe(board.field.swapManager().evaluateSwap(0, 2, 1, 2, &e)),
              "valid [plain: 0,1 0,2 0,3] [plain: 1,1 1,2 1,3]");
    board.field.lockSwapArea(e);
    EXPECT_EQ(swapLockedCells(board), "0,1 0,2 0,3 1,1 1,2 1,3 2,2")
        << "the shapes, the neighbour that responds to their match, the move's cells";
    // Stands for a hit from the running cascade that reaches the area between the evaluation and
    // the swap. The marks must keep it off, or a chip of the accepted move could be gone before
    // the exchange.
    HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 0, 0, board.cell(1, 2));
    EXPECT_FALSE(board.field.doSingleCellHit(board.cell(1, 2), hit));
    hit->dispose();
    EXPECT_FALSE(board.cell(1, 2)->incomingChip->isDecaying()) << "a marked cell takes no hit";

    board.engine.beginNextTurn();
    board.field.swap(0, 2, 1, 2);
    EXPECT_EQ(swapLockedCells(board), "");
    settle(board);
    EXPECT_EQ(board.dumpChips(), "....\na...\nde.f\n")
        << "the a has landed, both runs are gone and the near-match neighbour took its hit";
}

// The validity questions refuse a move without a chip or an active cell before the full
// evaluation; their answer must be the full evaluation's for every swap and tap of boards
// with empty, blocked and colourless cells, holes and firing chips.
TEST(SwapEvaluationTest, TheValidityQuestionsAnswerAsTheFullEvaluation) {
    kestrel::JavaLCG draw(0, 77);
    const std::string pieces = "abc...#x-";
    // The full evaluation writes into a record of the test, apart from the shared temporary.
    InteractEvaluation record;
    for (int32_t round = 0; round < 30; ++round) {
        const std::string text = randomBoard(draw, pieces);
        AsciiBoard board(text);
        Field& field = board.field;
        const int32_t fr = draw.nextInt(5);
        const int32_t fc = draw.nextInt(5);
        // At most one firing chip per board, and only where there was a chip, so that some swaps
        // and taps are valid without a match.
        if (EngineCell* cell = board.cell(fr, fc); cell && cell->currentChip)
            replace(board, fr, fc, firing(board, 0, ChipKind::AltLine));
        // Runs one position past the board on each side, so that swaps into the board, out of it
        // and wholly outside it are asked as well.
        for (int32_t r = -1; r <= 5; ++r) {
            for (int32_t c = -1; c <= 5; ++c) {
                for (const auto& [nr, nc] : {std::pair{r + 1, c}, std::pair{r, c + 1}}) {
                    EXPECT_EQ(field.swapManager().evaluateSwapValidity(r, c, nr, nc),
                              field.swapManager().evaluateSwap(r, c, nr, nc, &record).valid)
                        << text << r << "," << c << ">" << nr << "," << nc;
                }
                EXPECT_EQ(field.swapManager().evaluateUseValidity(r, c),
                          field.swapManager().evaluateUse(r, c, &record).valid)
                    << text << r << "," << c;
            }
        }
    }
}

// The both-ways evaluation fills the record of the swap back without evaluating it: on boards
// with empty, blocked and colourless cells, holes, mines (combos) and firing chips of two kinds
// (a combo found in reverse, two chips firing), that record must be the evaluation from the
// other cell, reason for reason, combo, firing order and shape order included.
TEST(SwapEvaluationTest, TheSwapBackOfABothWaysEvaluationIsTheEvaluationFromTheOtherCell) {
    kestrel::JavaLCG draw(0, 91);
    const std::string pieces = "aabbc..#x-";
    InteractEvaluation out;
    InteractEvaluation reverse;
    InteractEvaluation fresh;
    int32_t valid = 0;
    for (int32_t round = 0; round < 40; ++round) {
        const std::string text = randomBoard(draw, pieces);
        AsciiBoard board(text);
        Field& field = board.field;
        placeSpecialChips(board, draw, false);
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t c = 0; c < 5; ++c) {
                for (const auto& [nr, nc] : {std::pair{r + 1, c}, std::pair{r, c + 1}}) {
                    // Both records are reused for every swap of every board, so remains of an
                    // earlier evaluation would show up as a difference too.
                    field.swapManager().evaluateSwapBothWays(r, c, nr, nc, out, reverse);
                    EXPECT_EQ(describe(out),
                              describe(field.swapManager().evaluateSwap(r, c, nr, nc, &fresh)))
                        << text << r << "," << c << ">" << nr << "," << nc;
                    // The record of the swap back is compared only for a valid swap; after an
                    // invalid one the test expects nothing of it.
                    if (!out.valid)
                        continue;
                    ++valid;
                    field.swapManager().evaluateSwap(nr, nc, r, c, &fresh);
                    EXPECT_EQ(describe(reverse), describe(fresh))
                        << text << nr << "," << nc << ">" << r << "," << c;
                    // The text of describe() does not contain the positions of the move, so they
                    // are compared separately: the swap back starts at (nr, nc) and ends at (r,
                    // c).
                    EXPECT_EQ(std::vector(
                                  {reverse.fromRow, reverse.fromCol, reverse.toRow, reverse.toCol}),
                              std::vector({nr, nc, r, c}));
                }
            }
        }
    }
    // Most random swaps match nothing, so this makes sure that the comparison of the swap back was
    // reached often enough to mean something.
    EXPECT_GT(valid, 100) << "the boards have valid swaps";
}

// An evaluation that records no shapes must answer as the full one in all else, both ways:
// on boards with empty, blocked and colourless cells, holes, mines (combos), firing chips,
// chips that cannot match yet and a locked colour. Told that a match forms, it answers as the
// full evaluation of a swap that makes one.
TEST(SwapEvaluationTest, WithoutShapesAnEvaluationAnswersAsTheFullOneInAllElse) {
    using Matches = SwapManager::Matches;
    // Cuts the text before the first shape. Without a shape the search finds nothing, and the
    // whole text is kept.
    const auto withoutShapes = [](const InteractEvaluation& e) {
        const std::string text = describe(e);
        return text.substr(0, text.find(" ["));
    };
    kestrel::JavaLCG draw(0, 53);
    const std::string pieces = "aabbc..#x-";
    InteractEvaluation full;
    InteractEvaluation out;
    InteractEvaluation reverse;
    int32_t matched = 0;
    for (int32_t round = 0; round < 40; ++round) {
        const std::string text = randomBoard(draw, pieces);
        AsciiBoard board(text);
        Field& field = board.field;
        placeSpecialChips(board, draw, true);
        // Locks the colour of slot 1 in every fourth round, 3, 7 and so on up to 39, so that runs
        // of that colour have to be refused in both forms of the evaluation.
        if (round % 4 == 3)
            field.lockMatchesForColor(board.engine.colors().atIndex(1)->colorMask, 100);
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t c = 0; c < 5; ++c) {
                for (const auto& [nr, nc] : {std::pair{r + 1, c}, std::pair{r, c + 1}}) {
                    const std::string where = text + std::to_string(r) + "," + std::to_string(c) +
                                              ">" + std::to_string(nr) + "," + std::to_string(nc);
                    field.swapManager().evaluateSwap(r, c, nr, nc, &full);
                    field.swapManager().evaluateSwapBothWays(r, c, nr, nc, out, reverse,
                                                             Matches::Detected);
                    // Only the full answer is cut. A shape recorded by the evaluation without
                    // shapes would stay in its text and fail the comparison.
                    EXPECT_EQ(describe(out), withoutShapes(full)) << where;
                    if (full.valid) {
                        field.swapManager().evaluateSwap(nr, nc, r, c, &full);
                        EXPECT_EQ(describe(reverse), withoutShapes(full)) << where;
                        // The record was just used for the swap back. It is filled again with the
                        // forward swap, because the shapes and the text compared below have to be
                        // those of the forward swap.
                        field.swapManager().evaluateSwap(r, c, nr, nc, &full);
                    }
                    if (full.shapes.empty())
                        continue;
                    ++matched;
                    // Known tells the evaluation that a match forms, so it may be passed only
                    // where one does; the check above has just found a shape for this swap.
                    field.swapManager().evaluateSwap(r, c, nr, nc, &out, Matches::Known);
                    EXPECT_EQ(describe(out), withoutShapes(full)) << where;
                }
            }
        }
    }
    EXPECT_GT(matched, 50) << "the boards have swaps that match";
}
