/*
 * Runs the hint search on small boards written as text and compares its move list, its choice and
 * its use of the random generator with independent predictions. A search is started with a field,
 * a generator and a comparator, then stepped until it reports the end. Helpers turn moves into
 * strings, so whole lists can be compared in order. Ties are checked by drawing from a second
 * generator with the same seed and comparing the states afterwards. The later tests use randomly
 * filled boards and compare the finder with a plain evaluation of every swap, or with a second
 * finder that also lists match shapes.
 */
#include "match3/engine/hint/BestMoveFinder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "match3/engine/EngineColor.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ColorChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/HintSuggestion.h"
#include "match3/engine/hint/IMoveComparator.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/support/AsciiBoard.h"
#include "random/JavaLCG.h"
#include "utils/FreeList.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A coloured chip that fires when swapped or tapped, of the alternate line kind.
class FiringChip final : public ColorChip {
public:
    // Takes a chip from the shared free list, which may hand out a used one, so it is initialized
    // for the field each time.
    static FiringChip* Make(Field& field) {
        FiringChip* chip = kestrel::FreeList<FiringChip>::Shared().Take();
        chip->initialize(field);
        return chip;
    }
    // Releases the chip's state first and only then gives it back to the list for this class, the
    // same one Make takes from.
    void dispose() override {
        releaseChip();
        kestrel::FreeList<FiringChip>::Shared().Give(this);
    }
    const ChipKind* getKind() const override { return &ChipKind::AltLine; }
    // Always true, so a swap with a neighbour is valid without any match. The tap test below
    // relies on this.
    bool willActivateFromSwap(Field&) const override { return true; }
};

// Swaps out whatever chip the cell holds: the old one is extracted and disposed of before the new
// one goes in. The cell must exist, since the pointer is dereferenced unchecked; the random tests
// look for missing cells before calling.
void replace(AsciiBoard& board, int32_t row, int32_t column, Chip* chip) {
    EngineCell& cell = *board.cell(row, column);
    if (cell.incomingChip)
        cell.extractChip(board.field)->dispose();
    cell.putChip(board.field, chip);
}

// Returns the mine under its own type, coloured by slot. Mines next to each other give the combos
// the tests need.
MineChip* mine(AsciiBoard& board, int32_t slot) {
    MineChip* chip = MineChip::Make(board.field);
    chip->withColor(board.engine.colors().atIndex(slot));
    return chip;
}

// Gives "swap 0,2>0,3" for a swap, "use 1,3" for a tap and "none" for null. Anything that is not a
// swap is taken to be a tap, so the finder's moves must be of these two kinds.
std::string text(const EngineMove* move) {
    if (!move)
        return "none";
    if (auto* swap = dynamic_cast<const InteractMoveSwap*>(move)) {
        return "swap " + std::to_string(swap->fromRow) + "," + std::to_string(swap->fromColumn) +
               ">" + std::to_string(swap->toRow) + "," + std::to_string(swap->toColumn);
    }
    auto* use = dynamic_cast<const InteractMoveUse*>(move);
    return "use " + std::to_string(use->fromRow) + "," + std::to_string(use->fromColumn);
}

// The same move whichever side it was found from.
std::string unordered(const EngineMove* move) {
    // A null move fails the cast as well and ends up as "none" through the plain form.
    auto* swap = dynamic_cast<const InteractMoveSwap*>(move);
    if (!swap)
        return text(move);
    std::pair<int32_t, int32_t> a{swap->fromRow, swap->fromColumn};
    std::pair<int32_t, int32_t> b{swap->toRow, swap->toColumn};
    // Pairs compare by row and then by column, so the smaller cell comes first: "swap 0,3>0,2" and
    // "swap 0,2>0,3" both become "0,2-0,3".
    if (b < a)
        std::swap(a, b);
    return std::to_string(a.first) + "," + std::to_string(a.second) + "-" +
           std::to_string(b.first) + "," + std::to_string(b.second);
}

// Keeps the finder's order, so a comparison of two lists also checks the order in which moves were
// found.
std::string allMoves(const BestMoveFinder& finder) {
    std::string out;
    for (const EngineMove* move : finder.getMoves())
        out += (out.empty() ? "" : "; ") + text(move);
    return out;
}

// Runs the whole search; the number of process calls it took.
int32_t search(BestMoveFinder& finder, AsciiBoard& board, kestrel::JavaLCG& rng) {
    finder.start(board.field, rng, board.engine.hint().suggestion);
    // Starts at 1 because the call that reports the end is counted too: four active cells take
    // five calls.
    int32_t calls = 1;
    while (!finder.process())
        ++calls;
    return calls;
}

}  // namespace

// Exchanging the last two letters of "aaba" gives "aaab", a match, and the swap is listed once
// from each cell. The two entries rank equal, so one random draw decides between them.
TEST(BestMoveFinderTest, ASwapFoundFromBothSidesIsOneTieDrawnByTheCallersGenerator) {
    AsciiBoard board("aaba");
    kestrel::JavaLCG rng(0, 11);
    kestrel::JavaLCG predicted(0, 11);
    // With two equal moves the later one replaces the earlier when nextInt(2) gives 0. The twin
    // generator has the same seed, so it foretells the outcome.
    const bool secondWins = predicted.nextInt(2) == 0;
    BestMoveFinder finder;
    EXPECT_EQ(search(finder, board, rng), 5) << "four active cells, done on the fifth call";
    EXPECT_EQ(allMoves(finder), "swap 0,2>0,3; swap 0,3>0,2");
    EXPECT_EQ(text(finder.getBestMove()), secondWins ? "swap 0,3>0,2" : "swap 0,2>0,3");
    EXPECT_EQ(rng.stateToString(), predicted.stateToString()) << "exactly one draw";
    EXPECT_TRUE(finder.process()) << "a finished search stays finished";
    EXPECT_TRUE(finder.bestEvaluation().valid);
}

// The board has three swaps, each listed from both sides, so six equal entries. Merging the two
// sides leaves three names with a fair share of 200 out of 600 each, and the bounds allow 50
// either way.
TEST(BestMoveFinderTest, EqualMovesAreChosenAlikeOverManyGeneratorStates) {
    AsciiBoard board("aaba\nefef\nbbcb\nfefe\nccdc");
    // One finder serves all 600 searches, so a start must also drop the results of the search
    // before it.
    BestMoveFinder finder;
    std::map<std::string, int32_t> chosen;
    for (int32_t seed = 1; seed <= 600; ++seed) {
        kestrel::JavaLCG rng(0, seed);
        search(finder, board, rng);
        ++chosen[unordered(finder.getBestMove())];
    }
    ASSERT_EQ(finder.getMoves().size(), 6u) << allMoves(finder);
    ASSERT_EQ(chosen.size(), 3u);
    for (const auto& [move, count] : chosen)
        EXPECT_TRUE(count > 150 && count < 250) << move << " chosen " << count << " of 600";
}

TEST(BestMoveFinderTest, TheRequestAreaOverridesTheComparator) {
    // A plain swap at the top, a combo of two mines at the bottom.
    AsciiBoard board("aaba\ncdef\nfexd");
    replace(board, 2, 2, mine(board, 0));
    replace(board, 2, 3, mine(board, 1));
    HintConfig& hint = board.engine.hint();
    BestMoveFinder finder;
    kestrel::JavaLCG rng(0, 3);
    search(finder, board, rng);
    EXPECT_EQ(unordered(finder.getBestMove()), "2,2-2,3") << "the combo ranks higher";

    // The area is the top row. The plain swap lies wholly inside it and the combo wholly outside,
    // so the area outweighs the better rank.
    hint.hintRequestArea.setFrom(0, 0, 0, 3);
    search(finder, board, rng);
    EXPECT_EQ(unordered(finder.getBestMove()), "0,2-0,3") << "the plain swap in the area wins";

    hint.hintRequestArea.setFrom(0, 0, 2, 3);
    search(finder, board, rng);
    EXPECT_EQ(unordered(finder.getBestMove()), "2,2-2,3") << "inside the area the comparator rules";

    // The area is column 3 alone. Each of the two swaps has just one cell in it, so neither gains
    // from the area and the ranking decides again.
    hint.hintRequestArea.setFrom(0, 3, 2, 3);
    search(finder, board, rng);
    EXPECT_EQ(unordered(finder.getBestMove()), "2,2-2,3") << "a swap needs both cells in the area";

    hint.hintRequestArea.clear();
    // With the combo's priority lowered to that of a plain match, the two swaps tie, and counting
    // both sides there are four equal entries.
    hint.priority[HintConfig::PriorityCombo] = hint.priority[HintConfig::PriorityTriple];
    // New generators are needed here, as the first one has been advanced by the searches above.
    kestrel::JavaLCG tie(0, 3);
    kestrel::JavaLCG predicted(0, 3);
    search(finder, board, tie);
    EXPECT_EQ(finder.getMoves().size(), 4u);
    // The second, third and fourth equal entries draw from 2, 3 and 4 in turn. With a 0 as the
    // winning draw, this gives each of the four the same chance of one in four.
    for (int32_t ties = 2; ties <= 4; ++ties)
        predicted.nextInt(ties);
    EXPECT_EQ(tie.stateToString(), predicted.stateToString())
        << "equal slots make the combo and the plain swap tie";
}

// The firing chip in the corner makes its swaps with both neighbours valid and can also be tapped.
// Its tap is listed after the swaps of its cell.
TEST(BestMoveFinderTest, ATapThatFiresRanksBelowEverySwap) {
    AsciiBoard board("aaba\ncdef");
    replace(board, 1, 3, FiringChip::Make(board.field));
    BestMoveFinder finder;
    kestrel::JavaLCG rng(0, 5);
    search(finder, board, rng);
    EXPECT_EQ(allMoves(finder),
              "swap 0,2>0,3; swap 0,3>1,3; swap 0,3>0,2; swap 1,2>1,3; swap 1,3>1,2; swap 1,3>0,3; "
              "use 1,3");
    const std::string best = unordered(finder.getBestMove());
    // Which swap wins is up to the draws, so the test only rules out the tap.
    EXPECT_NE(best, "use 1,3");
}

TEST(BestMoveFinderTest, ResultsReflectTheCellsVisitedSoFar) {
    AsciiBoard board("abcd\ncdab\naaba");
    BestMoveFinder finder;
    kestrel::JavaLCG rng(0, 9);
    // After start alone nothing has been visited: there is no move, and both getters give null.
    finder.start(board.field, rng, board.engine.hint().suggestion);
    EXPECT_FALSE(finder.hasMove());
    EXPECT_EQ(finder.getBestMove(), nullptr);
    EXPECT_EQ(finder.getRandomMove(rng), nullptr);
    // One call visits one cell, so four calls cover the top row, where no swap makes a match.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(finder.process());
    EXPECT_FALSE(finder.hasMove()) << "no valid move in the first row";
    // Moving the a at 1,2 down fills the bottom row with four, and exchanging 2,2 and 2,3 lines up
    // three. Each appears once from either cell.
    while (!finder.process()) {
    }
    EXPECT_EQ(allMoves(finder), "swap 1,2>2,2; swap 2,2>2,3; swap 2,2>1,2; swap 2,3>2,2")
        << "neighbours below, right, left, above";
    kestrel::JavaLCG draw(0, 1);
    kestrel::JavaLCG predicted(0, 1);
    // The random move takes one draw over the list's size and uses it as an index, so a twin
    // generator finds the very same pointer.
    EXPECT_EQ(finder.getRandomMove(draw),
              finder.getMoves()[static_cast<size_t>(predicted.nextInt(4))]);

    // The finder is used again after a search that had moves, so this also shows that nothing of
    // the old list stays behind.
    AsciiBoard none("abcd\ncdab");
    finder.start(none.field, rng, none.engine.hint().suggestion);
    while (!finder.process()) {
    }
    EXPECT_FALSE(finder.hasMove());
    EXPECT_EQ(finder.getBestMove(), nullptr);
}

// The rest of a search at once, after any number of steps, ends as the steps would: the same
// moves, choice and draws, and a finished search stays finished. A search left half-way, with
// records of swaps back still kept, leaves nothing to the next one.
TEST(BestMoveFinderTest, FinishingAtOnceEndsAsSteppingWould) {
    AsciiBoard board("aaba\nefef\nbbcb\nfefe\nccdc");
    BestMoveFinder stepped;
    kestrel::JavaLCG steps(0, 5);
    // This generator is not advanced again, so its state serves as the fixed reference for all the
    // runs below.
    search(stepped, board, steps);
    ASSERT_EQ(stepped.getMoves().size(), 6u);
    // Here 2,0 and 2,1 make a match, which they do not on the board searched.
    AsciiBoard other("aaba\nefef\nbcbb\nfefe\nccdc");
    BestMoveFinder finder;
    // The board has 20 cells and the closing call is the 21st. The values therefore cover no step
    // at all, the first, a middle one, one cell short of all, and all cells visited with only the
    // end outstanding.
    for (const int32_t before : {0, 1, 9, 19, 20}) {
        kestrel::JavaLCG left(0, 7);
        finder.start(other.field, left, other.engine.hint().suggestion);
        // Nine calls visit two rows of four and the cell 2,0. The swap 2,0>2,1 is listed by then,
        // but 2,1 has not had its turn, so its swap back is known and not yet listed.
        for (int32_t i = 0; i < 9; ++i)
            ASSERT_FALSE(finder.process());
        ASSERT_EQ(allMoves(finder), "swap 0,2>0,3; swap 0,3>0,2; swap 2,0>2,1")
            << "the swap back from 2,1 kept";
        kestrel::JavaLCG rng(0, 5);
        // Starts on the real board with that record still pending. Were it kept, a swap back from
        // 2,1 that is invalid here could turn up in the list.
        finder.start(board.field, rng, board.engine.hint().suggestion);
        for (int32_t i = 0; i < before; ++i)
            ASSERT_FALSE(finder.process());
        finder.finish();
        EXPECT_EQ(allMoves(finder), allMoves(stepped)) << before;
        EXPECT_EQ(text(finder.getBestMove()), text(stepped.getBestMove())) << before;
        EXPECT_EQ(rng.stateToString(), steps.stateToString()) << before;
        // A second finish must neither draw nor choose again, so the generator's state stays put.
        finder.finish();
        EXPECT_EQ(rng.stateToString(), steps.stateToString()) << before;
        EXPECT_TRUE(finder.process()) << before;
    }
}

namespace {

// Fills the caller's record in place and returns it. The cells are the same each time and only the
// combo differs; null stands for a plain match. Initializing first clears what an earlier
// comparison left.
InteractEvaluation& swapWith(InteractEvaluation& e, const Combo* combo) {
    e.initialize().setSwap(0, 0, 0, 1);
    e.combo = combo;
    return e.setValid();
}

}  // namespace

// The letters on the board play no part; it only supplies the engine and its hint settings. A
// result of 1 means the left move ranks higher, -1 the right one and 0 a tie.
TEST(BestMoveFinderTest, TheComparatorRanksTapsCombosAndSlots) {
    AsciiBoard board("ab");
    HintConfig& hint = board.engine.hint();
    HintSuggestion& compare = hint.suggestion;
    InteractEvaluation left;
    InteractEvaluation right;
    // Left and right need separate records, because both are filled before the comparison reads
    // them.
    auto rank = [&](const Combo* l, const Combo* r) {
        return compare.compareSwaps(board.engine, swapWith(left, l), swapWith(right, r));
    };
    EXPECT_EQ(rank(&Combo::OmniLine, &Combo::LineLine), 1) << "omni above line";
    EXPECT_EQ(rank(&Combo::BombLine, &Combo::BombBomb), -1) << "equal higher kinds: lower decide";
    EXPECT_EQ(rank(&Combo::AltBombLine, &Combo::BombLine), 0) << "alternate kinds rank as twins";
    EXPECT_EQ(rank(&Combo::MineMine, nullptr), 1) << "Combo slot 10 above Triple slot 1";
    EXPECT_EQ(rank(nullptr, nullptr), 0);
    // A plain match at 20 now beats a combo at its slot of 10, so a combo is not better by nature,
    // only by its number.
    hint.priority[HintConfig::PriorityTriple] = 20;
    EXPECT_EQ(rank(&Combo::TintTint, nullptr), -1) << "the slots decide";
    hint.priority[HintConfig::PrioritySquare] = 99;
    hint.priority[HintConfig::PriorityUseTint] = 99;
    EXPECT_EQ(rank(&Combo::TintTint, nullptr), -1) << "the other slots play no part";

    // Left now holds a tap and stays so for the next checks, while the swaps go into the right
    // record. The tap loses in either position, and two taps tie.
    left.initialize().setUse(0, 0).setValid();
    EXPECT_EQ(compare.compareSwaps(board.engine, left, swapWith(right, &Combo::TintTint)), -1);
    EXPECT_EQ(compare.compareSwaps(board.engine, swapWith(right, nullptr), left), 1);
    right.initialize().setUse(0, 1).setValid();
    EXPECT_EQ(compare.compareSwaps(board.engine, left, right), 0);

    EXPECT_FALSE(compare.isGoalInfoRequired());
    // The comparator reads the setting when asked, so the change takes effect without building a
    // new one.
    hint.preferGoals = true;
    EXPECT_TRUE(compare.isGoalInfoRequired());
}

namespace {

// Every valid move of the board in the finder's order, each swap evaluated afresh from both of
// its sides.
std::string freshMoves(AsciiBoard& board) {
    // The yardstick for the finder's list. It takes no shortcut: a pair of cells is evaluated from
    // each of its two sides.
    Field& field = board.field;
    InteractEvaluation evaluation;
    std::string out;
    const auto add = [&](const std::string& move) { out += (out.empty() ? "" : "; ") + move; };
    // Below, right, left, above: the finder's own order. The lists are compared as strings, so
    // changing this order would break the comparison even with the same moves.
    constexpr int32_t offsets[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    for (const EngineCell* cell : field.activeCells) {
        const int32_t r = cell->row;
        const int32_t c = cell->column;
        for (const auto& o : offsets) {
            const int32_t nr = r + o[0];
            const int32_t nc = c + o[1];
            // The neighbour has to be an active cell before the swap is evaluated, which also
            // leaves out places beyond the edge. The record is reused, so its valid flag is read
            // at once.
            if (field.getActiveCell(nr, nc) &&
                field.swapManager().evaluateSwap(r, c, nr, nc, &evaluation).valid) {
                add("swap " + std::to_string(r) + "," + std::to_string(c) + ">" +
                    std::to_string(nr) + "," + std::to_string(nc));
            }
        }
        // The tap comes after the four swaps of its cell, again as in the finder's list.
        if (field.swapManager().evaluateUse(r, c, &evaluation).valid)
            add("use " + std::to_string(r) + "," + std::to_string(c));
    }
    return out;
}

}  // namespace

// The finder evaluates each pair once and lists the swap back from the kept record; its list
// must be the one of evaluating every swap from both sides, on boards with holes, blocked and
// colourless cells, plates, mines (combos) and firing chips, and again after the board changed.
TEST(BestMoveFinderTest, KnownInvalidPairsGiveTheListOfAFreshEvaluation) {
    kestrel::JavaLCG draw(0, 2024);
    // Three letters come up three times each among the 14 characters, which makes matches
    // frequent, while the rest appear once each.
    const std::string pieces = "aaabbbcccd#x.-";
    BestMoveFinder finder;
    int32_t moves = 0;
    for (int32_t round = 0; round < 40; ++round) {
        std::string text;
        for (int32_t row = 0; row < 6; ++row) {
            for (int32_t column = 0; column < 7; ++column)
                text +=
                    pieces[static_cast<size_t>(draw.nextInt(static_cast<int32_t>(pieces.size())))];
            text += '\n';
        }
        // Every other board gets plates, so both kinds are covered.
        if (round % 2)
            text += "plate 2,3 bottom\nplate 3,1 right\nplate 0,0 right\n";
        AsciiBoard board(text);
        // The same board is searched three times with chips replaced in between. A result kept
        // from the earlier search would show up as a difference.
        for (int32_t change = 0; change < 3; ++change) {
            kestrel::JavaLCG rng(0, round);
            search(finder, board, rng);
            ASSERT_EQ(allMoves(finder), freshMoves(board)) << text << "change " << change;
            moves += static_cast<int32_t>(finder.getMoves().size());
            for (int32_t i = 0; i < 3; ++i) {
                EngineCell* cell = board.cell(draw.nextInt(6), draw.nextInt(7));
                // A place without a cell or without a chip is passed over, so a round may change
                // fewer than three chips.
                if (!cell || !cell->incomingChip)
                    continue;
                const int32_t kind = draw.nextInt(3);
                // Picks a mine, a firing chip or a plain coloured chip. The casts give the
                // branches the common type that the conditional expression needs.
                replace(board, cell->row, cell->column,
                        kind == 0 ? static_cast<Chip*>(mine(board, draw.nextInt(3)))
                        : kind == 1
                            ? static_cast<Chip*>(FiringChip::Make(board.field))
                            : NormalChip::Make(board.field)
                                  ->withColor(board.engine.colors().atIndex(draw.nextInt(3))));
            }
        }
    }
    // Two lists that are both empty would agree as well, so this makes sure that real moves were
    // compared.
    EXPECT_GT(moves, 200) << "the boards have moves to list";
}

namespace {

// The standard ranking, as a comparator that reads the match shapes.
class ShapeReading final : public IMoveComparator {
public:
    // Keeps a reference to the ranking it wraps, which therefore has to outlive it.
    explicit ShapeReading(IMoveComparator& ranking) : ranking_(ranking) {}
    // Passes the question on unchanged, so a search with this wrapper can differ from the standard
    // one only through the shapes it asks for.
    int32_t compareSwaps(Match3Engine& engine, const InteractEvaluation& left,
                         const InteractEvaluation& right) override {
        return ranking_.compareSwaps(engine, left, right);
    }
    bool isGoalInfoRequired() const override { return ranking_.isGoalInfoRequired(); }
    bool readsMatchShapes() const override { return true; }

private:
    IMoveComparator& ranking_;
};

// Like the other search helper, but with the comparator given by the caller instead of the board's
// own.
void searchWith(BestMoveFinder& finder, AsciiBoard& board, kestrel::JavaLCG& rng,
                IMoveComparator& comparator) {
    finder.start(board.field, rng, comparator);
    while (!finder.process()) {
    }
}

}  // namespace

// The standard ranking reads no shapes, so its searches leave them out and take a match the
// taken board shows for sure without a scan, or without an evaluation for two plain cells: the
// moves, the choice, the draws and the best record but for its shapes must be those of a
// search that lists every shape, on boards with holes, blocked and colourless cells, plates,
// mines, firing chips, chips that cannot match yet and a locked colour.
TEST(BestMoveFinderTest, ASearchWithoutShapesChoosesAsOneWithThem) {
    kestrel::JavaLCG draw(0, 4242);
    const std::string pieces = "aaabbbcccd#x.-";
    BestMoveFinder plain;
    BestMoveFinder shaped;
    int32_t withShapes = 0;
    for (int32_t round = 0; round < 40; ++round) {
        std::string grid;
        for (int32_t row = 0; row < 6; ++row) {
            for (int32_t column = 0; column < 7; ++column)
                grid +=
                    pieces[static_cast<size_t>(draw.nextInt(static_cast<int32_t>(pieces.size())))];
            grid += '\n';
        }
        if (round % 2)
            grid += "plate 2,3 bottom\nplate 3,1 right\nplate 0,0 right\n";
        AsciiBoard board(grid);
        // Up to four cells are altered before the searches: a mine, a firing chip, or the chip
        // left in place but kept from matching.
        for (int32_t i = 0; i < 4; ++i) {
            EngineCell* cell = board.cell(draw.nextInt(6), draw.nextInt(7));
            if (!cell || !cell->incomingChip)
                continue;
            const int32_t kind = draw.nextInt(3);
            if (kind == 2)
                cell->incomingChip->matchLockEndTimestamp = 9;
            else
                replace(board, cell->row, cell->column,
                        kind == 0 ? static_cast<Chip*>(mine(board, draw.nextInt(3)))
                                  : FiringChip::Make(board.field));
        }
        // Holds for rounds 3, 7, 11 and so on, ten of the 40. These are odd rounds, so their
        // boards have plates too.
        if (round % 4 == 3)
            board.field.lockMatchesForColor(board.engine.colors().atIndex(0)->colorMask, 100);
        HintSuggestion& ranking = board.engine.hint().suggestion;
        ShapeReading reading(ranking);
        // Both generators start from the same seed. Their states can be compared after the
        // searches to show that the same draws were made.
        kestrel::JavaLCG rng(0, round);
        kestrel::JavaLCG same(0, round);
        searchWith(plain, board, rng, ranking);
        searchWith(shaped, board, same, reading);
        ASSERT_EQ(allMoves(plain), allMoves(shaped)) << grid;
        EXPECT_EQ(text(plain.getBestMove()), text(shaped.getBestMove())) << grid;
        EXPECT_EQ(rng.stateToString(), same.stateToString()) << grid;
        // The best record is compared only when a move was found.
        if (plain.hasMove()) {
            const InteractEvaluation& best = plain.bestEvaluation();
            const InteractEvaluation& full = shaped.bestEvaluation();
            EXPECT_TRUE(best.valid) << grid;
            EXPECT_EQ(best.type, full.type) << grid;
            EXPECT_EQ(std::make_pair(best.fromRow, best.fromCol),
                      std::make_pair(full.fromRow, full.fromCol))
                << grid;
            EXPECT_EQ(std::make_pair(best.toRow, best.toCol),
                      std::make_pair(full.toRow, full.toCol))
                << grid;
            EXPECT_EQ(best.combo, full.combo) << grid;
            EXPECT_EQ(best.comboReverse, full.comboReverse) << grid;
            EXPECT_EQ(best.activates, full.activates) << grid;
            EXPECT_TRUE(best.shapes.empty());
            // Counted instead of required, because a best move need not come from a match: a
            // firing chip's swap is valid without one.
            withShapes += shaped.bestEvaluation().shapes.empty() ? 0 : 1;
        }
    }
    // Without this the test could pass with both searches leaving the shapes out.
    EXPECT_GT(withShapes, 10) << "the shape-reading searches list their best moves' shapes";
}

// A match needs chips that can match, in colours the field does not lock: a square of four
// and a line of three whose third chip cannot match yet, or whose colour is locked, make none.
TEST(BestMoveFinderTest, OnlyChipsThatCanMatchInFreeColoursMakeAMove) {
    struct Case {
        const char* what;
        bool protect;
        bool lock;
        const char* moves;
    };
    // The chip at 1,1 is part of the square and of the line in the lower row, but not of the line
    // in the top row. Keeping it from matching therefore leaves just the swap of 0,2 and 1,2,
    // listed from both sides. All three shapes are made of the same letter, so locking its colour
    // leaves nothing.
    const Case cases[] = {
        {"free", false, false,
         "swap 0,2>1,2; swap 0,2>0,3; swap 0,3>1,3; swap 0,3>0,2; swap 1,2>0,2; swap 1,3>0,3"},
        {"the chip in both shapes cannot match", true, false, "swap 0,2>1,2; swap 1,2>0,2"},
        {"its colour locked", false, true, ""},
    };
    for (const Case& c : cases) {
        // Swapping 0,2 and 0,3 makes a square; 0,3 and 1,3 a line through 1,1; 0,2 and 1,2 a
        // line in the top row.
        AsciiBoard board("caba\ndaae");
        if (c.protect)
            board.cell(1, 1)->incomingChip->matchLockEndTimestamp = 9;
        if (c.lock)
            board.field.lockMatchesForColor(board.engine.colors().atIndex(0)->colorMask, 100);
        BestMoveFinder finder;
        kestrel::JavaLCG rng(0, 1);
        search(finder, board, rng);
        EXPECT_EQ(allMoves(finder), c.moves) << c.what;
        // The plain evaluation has to agree with the list written out above, which ties the
        // finder's shortcuts to the same rules about locks.
        EXPECT_EQ(allMoves(finder), freshMoves(board)) << c.what;
    }
}
