/*
 * Tests the search for matches around a cell, from the shapes it recognises to the match groups it
 * builds. Scans run inside a Batch: scanMatchesAround marks cells, getMatchedCells and
 * getBestMatch read the result, collectMatches turns it into groups with a queued hit, and closing
 * the batch drops the marks. The later tests cover scanTouchedCell, which needs no batch from its
 * caller and remembers what it has ruled out, so they change the board between scans. Tests that
 * leave groups pending end with releasePendingMatches.
 */
#include "match3/engine/match/MatchScanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/match/Bonus.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// "none" stands both for a plain line of three and for no match at all. The list of cells tells
// the two apart.
std::string idOf(const Bonus* shape) {
    return shape ? std::string(shape->id) : "none";
}

// Keeps the order it is given, so the comparisons also check the order in which the scanner lists
// the cells.
std::string cellsText(const std::vector<EngineCell*>& cells) {
    std::string out;
    for (const EngineCell* cell : cells) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(cell->row) + "," + std::to_string(cell->column);
    }
    return out;
}

struct Scan {
    std::string shape;
    std::string cells;
};

// The result is turned into text while the batch is still open, so it does not depend on marks
// that vanish when the batch closes on return.
Scan scanAt(AsciiBoard& board, int32_t row, int32_t column, bool ignoreLocks = false) {
    MatchScanner& scanner = board.field.matchScanner();
    MatchScanner::Batch batch(scanner, ignoreLocks);
    scanner.scanMatchesAround(*board.cell(row, column));
    std::vector<EngineCell*> cells;
    scanner.getMatchedCells(cells);
    return {idOf(scanner.getBestMatch()), cellsText(cells)};
}

// Row and column name the cell the scan starts from. The same board can give another shape from
// another cell.
struct ShapeCase {
    const char* name;
    const char* board;
    int32_t row;
    int32_t column;
    const char* shape;
    const char* cells;
};

// A scan sees just the shapes that run through its start cell: the L gives corner_bomb from its
// corner, but a plain three from the end of an arm. An enclave is five in a line plus a sixth cell
// beside the middle one. On a row of six there are two such windows, columns 0 to 4 and 1 to 5,
// with middles 2 and 3, so both 0,2 and 0,3 are taken. In the pictures '-' leaves out the cell and
// 'x' is a chip without a colour.
const ShapeCase kShapes[] = {
    {"three from the left end", "aaab", 0, 0, "none", "0,0 0,1 0,2"},
    {"three from the middle", "aaab", 0, 1, "none", "0,0 0,1 0,2"},
    {"two only", "aabab", 0, 0, "none", ""},
    {"four in a row", "baaaa", 0, 2, "four_lineH", "0,1 0,2 0,3 0,4"},
    {"four down a column", "a\na\na\na\nb", 1, 0, "four_lineV", "0,0 1,0 2,0 3,0"},
    {"five in a row", "aaaaa", 0, 4, "five_omni", "0,0 0,1 0,2 0,3 0,4"},
    {"six in a row", "aaaaaa", 0, 1, "five_omni", "0,0 0,1 0,2 0,3 0,4 0,5"},
    {"L from the corner", "abb\nabb\naaa", 2, 0, "corner_bomb", "2,0 2,1 2,2 0,0 1,0"},
    {"L from an arm's end", "abb\nabb\naaa", 2, 2, "none", "2,0 2,1 2,2"},
    {"T from the junction", "aaa\nbab\nbab", 0, 1, "cross_bomb", "0,0 0,1 0,2 1,1 2,1"},
    {"plus from the centre", "bab\naaa\nbab", 1, 1, "cross_bomb", "1,0 1,1 1,2 0,1 2,1"},
    {"square from the top left", "aab\naab", 0, 0, "square_mine", "0,0 0,1 1,0 1,1"},
    {"square from the bottom right", "aab\naab", 1, 1, "square_mine", "0,0 0,1 1,0 1,1"},
    {"two rows of three from the top middle", "aaa\naaa", 0, 1, "square_mine",
     "0,0 0,1 0,2 1,0 1,1 1,2"},
    {"enclave from the five", "bbabb\naaaaa", 1, 0, "enclave_tint", "1,0 1,1 1,2 1,3 1,4 0,2"},
    {"enclave from the sixth cell", "bbabb\naaaaa", 0, 2, "enclave_tint",
     "1,0 1,1 1,2 1,3 1,4 0,2"},
    {"enclave down a column", "ab\nab\naa\nab\nab", 2, 1, "enclave_tint",
     "0,0 1,0 2,0 3,0 4,0 2,1"},
    {"sixth cell off the middle is no enclave", "babbb\naaaaa", 1, 0, "five_omni",
     "1,0 1,1 1,2 1,3 1,4"},
    {"sixth cell off the middle alone", "babbb\naaaaa", 0, 1, "none", ""},
    {"two enclave windows on a six", "bbaabb\naaaaaa", 1, 0, "enclave_tint",
     "1,0 1,1 1,2 1,3 1,4 1,5 0,2 0,3"},
    {"hole breaks a run", "aa-a", 0, 0, "none", ""},
    {"colourless chip breaks a run", "aaxaa", 0, 0, "none", ""},
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The shape and the exact list of cells must both fit, since different shapes can cover the same
// number of cells.
TEST_P(ShapeTest, RecordsCellsAndHeaviestShape) {
    const ShapeCase& c = GetParam();
    AsciiBoard board(c.board);
    const Scan scan = scanAt(board, c.row, c.column);
    EXPECT_EQ(scan.shape, c.shape);
    EXPECT_EQ(scan.cells, c.cells);
}

// mayMatchAround is a quick test ahead of the scan, so it must not refuse a cell where a scan
// finds something. The opposite error, passing a cell that matches nothing, is allowed and not
// checked here.
TEST_P(ShapeTest, TheColourTestPassesEveryCellThatMatches) {
    AsciiBoard board(GetParam().board);
    for (int32_t r = 0; r < board.rows; ++r) {
        for (int32_t c = 0; c < board.columns; ++c) {
            // A hole in the picture has no cell, so the pointer is tested before the scan uses it.
            if (board.cell(r, c) && !scanAt(board, r, c).cells.empty()) {
                EXPECT_TRUE(board.field.matchScanner().mayMatchAround(*board.cell(r, c)))
                    << r << "," << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             // Gtest accepts only letters, digits and underscores in these names,
                             // so "L from the corner" becomes "L_from_the_corner". Two names that
                             // differ just in other characters would collide.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(MatchScannerTest, ArmsStopAtTheActiveFrameEdge) {
    // Five in a row and down a column through (2,2), with the frame one cell in on every side:
    // the rim's cells are outside it and take no part, and a scan from outside matches nothing.
    struct Case {
        int32_t row;
        int32_t column;
        const char* shape;
        const char* cells;
    };
    // The frame covers rows and columns 1 to 3. From 2,2 both fives shrink to threes, so the shape
    // is a cross and not five_omni.
    const Case cases[] = {
        {2, 2, "cross_bomb", "2,1 2,2 2,3 1,2 3,2"},
        {2, 1, "none", "2,1 2,2 2,3"},
        {3, 2, "none", "1,2 2,2 3,2"},
        {2, 0, "none", ""},
        {4, 2, "none", ""},
    };
    for (const Case& c : cases) {
        // A new board for each case, so that no frame or mark carries over from the one before.
        AsciiBoard board("bbabb\nbbabb\naaaaa\nbbabb\nbbabb");
        board.field.setActiveFrame(1, 1, 3, 3);
        const Scan scan = scanAt(board, c.row, c.column);
        EXPECT_EQ(scan.shape, c.shape) << c.row << "," << c.column;
        EXPECT_EQ(scan.cells, c.cells) << c.row << "," << c.column;
    }
}

TEST(MatchScannerTest, TheColourTestRefusesCellsWithoutRoomForAShape) {
    struct Case {
        const char* board;
        int32_t row;
        int32_t column;
        bool mayMatch;
    };
    // True means no more than "worth scanning". In the case before the last, 1,1 passes because
    // 0,0 and 2,0 both lie beside its neighbour 1,0, though that column is three long and an
    // enclave needs five. With just one of the two diagonal cells the answer is no.
    const Case cases[] = {
        {"aabab", 0, 0, false},
        {"abab", 0, 1, false},
        // A diagonal cell of the colour without the second neighbour of a square.
        {"aab\nbab", 0, 0, false},
        {"aab\naab", 0, 0, true},
        // The two diagonal cells beside a neighbour, as an enclave takes them.
        {"abc\naab\nbcb", 1, 1, false},
        {"abc\naab\nacb", 1, 1, true},
        // A line of three takes no diagonal cell.
        {"aaab", 0, 0, true},
    };
    for (const Case& c : cases) {
        AsciiBoard board(c.board);
        EXPECT_EQ(board.field.matchScanner().mayMatchAround(*board.cell(c.row, c.column)),
                  c.mayMatch)
            << c.board << " " << c.row << "," << c.column;
    }
}

TEST(MatchScannerTest, TheAlternateBonusSetSeeksNoEnclave) {
    struct Case {
        int32_t row;
        int32_t column;
        const char* shape;
        const char* cells;
    };
    // With the regular set this board gives enclave_tint from both cells. Here the row counts as a
    // plain five, and the sixth cell neither joins it nor matches by itself.
    const Case cases[] = {
        {1, 0, "five_omni", "1,0 1,1 1,2 1,3 1,4"},
        {0, 2, "none", ""},
    };
    for (const Case& c : cases) {
        AsciiBoard board("bbabb\naaaaa", 7, AsciiBoard::RegularChips(), &alternatePiecesPreset());
        const Scan scan = scanAt(board, c.row, c.column);
        EXPECT_EQ(scan.shape, c.shape) << c.row << "," << c.column;
        EXPECT_EQ(scan.cells, c.cells) << c.row << "," << c.column;
    }
}

// The third scan repeats the first to show that ignoring locks holds for one batch and does not
// lift the lock.
TEST(MatchScannerTest, LockedColourTakesNoPartUnlessLocksAreIgnored) {
    AsciiBoard board("aaab");
    board.field.lockMatchesForColor(board.cell(0, 0)->currentChip->getColor()->colorMask, 5);
    EXPECT_EQ(scanAt(board, 0, 0).cells, "");
    EXPECT_EQ(scanAt(board, 0, 0, true).cells, "0,0 0,1 0,2");
    EXPECT_EQ(scanAt(board, 0, 0).cells, "");
}

// The protected chip splits the four into two and one, so neither end reaches three.
TEST(MatchScannerTest, ProtectedChipBreaksARun) {
    AsciiBoard board("aaaa");
    board.cell(0, 2)->currentChip->protect(board.field, 100);
    EXPECT_EQ(scanAt(board, 0, 0).cells, "");
    EXPECT_EQ(scanAt(board, 0, 3).cells, "");
}

// No colour is locked by hand here; fast completion alone has the same effect, and a batch that
// ignores locks still finds the run.
TEST(MatchScannerTest, FastCompleteLocksEveryColour) {
    AsciiBoard board("aaab");
    board.field.setFastComplete(true);
    EXPECT_EQ(scanAt(board, 0, 0).cells, "");
    EXPECT_EQ(scanAt(board, 0, 0, true).cells, "0,0 0,1 0,2");
}

TEST(MatchScannerTest, ScansOfOneBatchAddUp) {
    AsciiBoard board("aaab\nbbbc");
    MatchScanner& scanner = board.field.matchScanner();
    MatchScanner::Batch batch(scanner);
    scanner.scanMatchesAround(*board.cell(0, 0));
    // This cell already belongs to the run found from 0,0. Scanning it again in the same batch
    // must not list any cell twice.
    scanner.scanMatchesAround(*board.cell(0, 1));
    scanner.scanMatchesAround(*board.cell(1, 0));
    std::vector<EngineCell*> cells;
    scanner.getMatchedCells(cells);
    EXPECT_EQ(cellsText(cells), "0,0 0,1 0,2 1,0 1,1 1,2");
}

// Asking is free of side effects: the field opens and closes its own batch, so afterwards the cell
// carries no mark and belongs to no group.
TEST(MatchScannerTest, FieldAsksForAMatchAroundACellInOneClosedBatch) {
    AsciiBoard board("aaab");
    EXPECT_TRUE(board.field.hasMatchAround(*board.cell(0, 1)));
    EXPECT_FALSE(board.field.hasMatchAround(*board.cell(0, 3)));
    EXPECT_FALSE(board.cell(0, 1)->matched);
    EXPECT_EQ(board.cell(0, 1)->match, nullptr);
}

TEST(MatchScannerTest, BatchClosedByAnExceptionKeepsNoMarks) {
    AsciiBoard board("aaab");
    MatchScanner& scanner = board.field.matchScanner();
    try {
        MatchScanner::Batch batch(scanner);
        scanner.scanMatchesAround(*board.cell(0, 0));
        ASSERT_TRUE(scanner.hasMatch());
        // Leaving the try block destroys the batch before the handler runs, so its destructor is
        // the one place where the marks can be cleared.
        throw std::runtime_error("listener failed");
    } catch (const std::runtime_error&) {
    }
    for (int32_t column = 0; column < 4; ++column)
        EXPECT_FALSE(board.cell(0, column)->matched) << column;
    // Starts from another cell of the same run. Marks left by the first batch could hide cells
    // from this scan.
    EXPECT_EQ(scanAt(board, 0, 1).cells, "0,0 0,1 0,2");
}

TEST(MatchScannerTest, EmptyBatchCollectsNothing) {
    AsciiBoard board("abab");
    MatchScanner& scanner = board.field.matchScanner();
    // Drops the lines written while the board was set up, so that the check for an empty
    // transcript covers the batch alone.
    board.listener.clear();
    {
        MatchScanner::Batch batch(scanner);
        scanner.scanMatchesAround(*board.cell(0, 0));
        scanner.collectMatches();
    }
    EXPECT_EQ(board.cell(0, 0)->match, nullptr);
    EXPECT_TRUE(board.listener.lines().empty());
}

// Follows the links of the group, so the text shows the order in which cells were added or merged
// in.
std::string members(const MatchGroup& group) {
    std::vector<EngineCell*> cells;
    for (const MatchCell* m = group.firstCell; m; m = m->nextCell)
        cells.push_back(m->cell);
    return cellsText(cells);
}

// Opens a batch of its own on each call. Groups made by earlier calls are met again only through
// the cells that belong to them.
void collectAt(AsciiBoard& board, int32_t row, int32_t column) {
    MatchScanner& scanner = board.field.matchScanner();
    MatchScanner::Batch batch(scanner);
    scanner.scanMatchesAround(*board.cell(row, column));
    scanner.collectMatches();
}

// The engine has not been simulated yet, so the hit is queued for tick 0. It does not run here:
// the group stays pending and its cells keep pointing to it until it is released.
TEST(MatchScannerTest, CollectMakesGroupAndQueuesItsHit) {
    AsciiBoard board("aaab");
    board.listener.clear();
    collectAt(board, 0, 1);
    MatchGroup* group = board.cell(0, 0)->match;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(members(*group), "0,0 0,1 0,2");
    EXPECT_EQ(group->color, board.cell(0, 0)->currentChip->getColor());
    ASSERT_NE(group->hitEvent, nullptr);
    EXPECT_TRUE(group->hitEvent->isQueued());
    EXPECT_EQ(board.listener.text(),
              "11 onMatchGroupCreated(MatchGroup#1)\n"
              "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#1)\n"
              "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#2)\n"
              "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#3)\n"
              "13 onMatchGroupHitTimeUpdated(MatchGroup#1, 0)\n");
    EXPECT_FALSE(board.cell(0, 0)->matched);
    board.releasePendingMatches();
}

TEST(MatchScannerTest, NewRunJoinsTwoPendingGroups) {
    // Two columns of three, each collected on its own, then the bottom row joins them.
    AsciiBoard board(
        "aba\n"
        "aba\n"
        "aaa\n");
    collectAt(board, 0, 0);
    collectAt(board, 0, 2);
    MatchGroup* first = board.cell(0, 0)->match;
    MatchGroup* second = board.cell(0, 2)->match;
    ASSERT_NE(first, second);
    // Both groups already have a queued hit when they are joined, so the merge must end with one
    // group and one hit.
    ASSERT_TRUE(second->hitEvent && second->hitEvent->isQueued());
    board.listener.clear();
    collectAt(board, 2, 1);
    // The survivor is already queued for this tick: no new hit time.
    EXPECT_EQ(board.listener.text(),
              "14 onMatchGroupsMerge(MatchGroup#1, MatchGroup#2)\n"
              "12 onMatchGroupCellAdded(MatchGroup#2, EngineCell#1)\n");
    EXPECT_EQ(board.listener.lines().size(), 2u);
    ASSERT_NE(first->hitEvent, nullptr);
    EXPECT_TRUE(first->hitEvent->isQueued());
    // The cells of the absorbed group must point to the survivor, and their MatchCell must still
    // lead back to them.
    EXPECT_EQ(board.cell(0, 2)->match, first);
    EXPECT_EQ(board.cell(0, 2)->matchCell->cell, board.cell(0, 2));
    // The survivor's cells come first, then the new cell 2,1 that links the columns, then the
    // cells taken over from the other group.
    EXPECT_EQ(members(*first), "0,0 1,0 2,0 2,1 0,2 1,2 2,2");
    EXPECT_FALSE(first->touched);
    board.releasePendingMatches();
}

TEST(MatchScannerTest, AGroupsCellScannedAgainInItsTickAddsOnlyWhatItReaches) {
    // The row is collected through its first cell, then each case scans one more cell at the
    // same tick: a cell whose shapes all lie in the group changes nothing, one whose column
    // also matches adds that column.
    struct Case {
        int32_t row;
        int32_t column;
        const char* listener;
        const char* members;
    };
    // From 0,2 there is just the row, which the group already has. From 0,1 the column of three is
    // found as well, and 1,1 and 2,1 are added without repeating the cells of the row.
    const Case cases[] = {
        {0, 2, "", "0,0 0,1 0,2"},
        {0, 1,
         "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#1)\n"
         "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#2)\n",
         "0,0 0,1 0,2 1,1 2,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        AsciiBoard board(
            "aaa\n"
            "bab\n"
            "bab\n");
        collectAt(board, 0, 0);
        MatchGroup* group = board.cell(0, 0)->match;
        ASSERT_NE(group, nullptr);
        // Kept to show that the group holds on to the same hit event and does not get a second
        // one.
        const EventHitMatchGroup* hit = group->hitEvent;
        board.listener.clear();
        collectAt(board, c.row, c.column);
        EXPECT_EQ(board.listener.text(), c.listener);
        EXPECT_EQ(members(*group), c.members);
        EXPECT_EQ(group->hitEvent, hit);
        EXPECT_FALSE(group->touched);
        board.releasePendingMatches();
    }
}

// The cells of the board in a match group, row by row.
std::string groupedCells(const AsciiBoard& board) {
    // Reads match without testing the cell, so it works on boards without holes only.
    std::string out;
    for (int32_t r = 0; r < board.rows; ++r) {
        for (int32_t c = 0; c < board.columns; ++c) {
            if (!board.cell(r, c)->match)
                continue;
            if (!out.empty())
                out += ' ';
            out += std::to_string(r) + "," + std::to_string(c);
        }
    }
    return out;
}

// The flow pass's scan of a touched cell keeps what the colours around it ruled out, and scans
// again once anything it read changes: a chip's colour next to it, two cells along an arm or on
// a diagonal, a chip moved in by a swap, the frame's edge, a chip coming in where one decayed.
TEST(MatchScannerTest, TouchedCellScanLooksAgainAfterAChangeItReads) {
    // Uses the colour at 0,0, so that cell must already hold the colour the match is to have.
    const auto paint = [](int32_t row, int32_t column) {
        return [row, column](AsciiBoard& board) {
            board.cell(row, column)
                ->currentChip->colorize(board.cell(0, 0)->currentChip->getColor());
        };
    };
    const auto nothing = [](AsciiBoard&) {};
    // A chip set to decay, its cell scanned: it never matches while it stays.
    const auto decaying = [](int32_t row, int32_t column) {
        return [row, column](AsciiBoard& board) {
            EngineCell& cell = *board.cell(row, column);
            // The chip stays in its cell for the 100 ticks of its decay. Scanning it now gives the
            // scanner a chance to remember the cell in that state, which the later replacement has
            // to undo.
            cell.currentChip->destroy(board.field, 100, &ChipDestroyReason::Match);
            board.field.matchScanner().scanTouchedCell(cell);
        };
    };
    // The decaying chip leaves and one of the colour at 0,0 comes in.
    const auto replaced = [](int32_t row, int32_t column) {
        return [row, column](AsciiBoard& board) {
            EngineCell& cell = *board.cell(row, column);
            // The colour must be read before the chip is taken out: in the last case the replaced
            // cell is 0,0 itself.
            const EngineColor* color = board.cell(0, 0)->currentChip->getColor();
            cell.extractChip(board.field)->dispose();
            cell.putChip(board.field, NormalChip::Make(board.field)->withColor(color));
        };
    };
    struct Case {
        const char* name;
        const char* board;
        std::function<void(AsciiBoard&)> setup;
        int32_t row;
        int32_t column;
        std::function<void(AsciiBoard&)> change;
        const char* matched;
    };
    // Each case alters one thing the scan reads. In "abaa", painting 0,1 makes four in a row. In
    // the swap case the b at 0,2 trades places with the a below it. In the frame case column 0 is
    // outside at first, so 0,1 sees two chips, and widening the frame brings in the third.
    const Case cases[] = {
        {"the neighbour's colour", "abaa", nothing, 0, 0, paint(0, 1), "0,0 0,1 0,2 0,3"},
        {"two along the arm", "aaba", nothing, 0, 0, paint(0, 2), "0,0 0,1 0,2 0,3"},
        {"the diagonal of a square", "aab\nabb", nothing, 0, 0, paint(1, 1), "0,0 0,1 1,0 1,1"},
        {"a swap two along the arm", "aaba\nbbab", nothing, 0, 0,
         [](AsciiBoard& board) { board.cell(0, 2)->swapChipWith(board.field, *board.cell(1, 2)); },
         "0,0 0,1 0,2 0,3"},
        {"the frame's edge", "aaab",
         [](AsciiBoard& board) { board.field.setActiveFrame(0, 1, 0, 3); }, 0, 1,
         [](AsciiBoard& board) { board.field.setActiveFrame(0, 0, 0, 3); }, "0,0 0,1 0,2"},
        {"a decaying neighbour replaced", "aaa", decaying(0, 1), 0, 0, replaced(0, 1),
         "0,0 0,1 0,2"},
        {"its own decaying chip replaced", "aaa", decaying(0, 0), 0, 0, replaced(0, 0),
         "0,0 0,1 0,2"},
    };
    for (const Case& c : cases) {
        AsciiBoard board(c.board);
        c.setup(board);
        EngineCell& scanned = *board.cell(c.row, c.column);
        MatchScanner& scanner = board.field.matchScanner();
        // The first scan finds nothing and can store that. The second runs on the unchanged board,
        // where the stored answer applies.
        scanner.scanTouchedCell(scanned);
        scanner.scanTouchedCell(scanned);
        // No group may exist yet, or the match found later could not be put down to the change.
        EXPECT_EQ(groupedCells(board), "") << c.name;
        c.change(board);
        // If the scanner still trusted its stored answer after the change, this scan would be
        // skipped and the list of cells would stay empty.
        scanner.scanTouchedCell(scanned);
        EXPECT_EQ(groupedCells(board), c.matched) << c.name;
        board.releasePendingMatches();
    }
}

// An engine started again on a new board keeps its scanner. Where the old board had a chip and
// the new one has no cell, nothing tells the shape memo: it must not read the old colour there.
// The first board, "b a b", matches nothing; the second, "a - a", would see three of a in a row
// through the old middle chip and scan a cell that is not there.
TEST(MatchScannerTest, AnEngineStartedOnANewBoardForgetsTheOldBoardsColours) {
    // Wraps a list of cells in the smallest level text these tests need. Positions that are not
    // listed have no cell.
    const auto level = [](const char* cells) {
        auto made = std::make_unique<Level>();
        LevelGenericParser().parseData(
            *made, kestrel::ByteArray::fromString(
                       std::string(R"({"format":"G3VX","version":65536,)"
                                   R"("info":{"mode":"tasks","limit":3,"colors":6},)"
                                   R"("field":{"cells":[)") +
                       cells + "]}}"));
        return made;
    };
    // Declared ahead of the engine, so it is destroyed after the engine that points to it.
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.field().reshuffler().setMoveEvaluation({}, {});
    engine.setConstants(&gameConstants());
    LevelInstance first;
    first.level = level(R"({"row":0,"column":0,"chip":{"id":"normal","color":2}},)"
                        R"({"row":0,"column":1,"chip":{"id":"normal","color":1}},)"
                        R"({"row":0,"column":2,"chip":{"id":"normal","color":2}})");
    // Column 1 is left out, and both chips have colour 1, the colour of the old middle chip. With
    // any other colour a stale reading would not complete a run and the test would prove nothing.
    LevelInstance second;
    second.level = level(R"({"row":0,"column":0,"chip":{"id":"normal","color":1}},)"
                         R"({"row":0,"column":2,"chip":{"id":"normal","color":1}})");
    // The same engine takes both boards in turn, and the first is played until it settles so that
    // its scans have filled the memo.
    for (const LevelInstance* instance : {&first, &second}) {
        engine.initializeFromLevel(*instance, EnginePresetRegistry::Ambermoor, nullptr);
        while (engine.simulate(engine.timestamp() + 333) != Match3Engine::SimulationCompleted) {
        }
    }
    Field& field = engine.field();
    // Makes sure the second board really has a hole between the chips, since the test depends on
    // it.
    ASSERT_EQ(field.getAnyCell(0, 1), nullptr);
    for (int32_t column : {0, 2}) {
        const EngineCell* cell = field.getAnyCell(0, column);
        ASSERT_NE(cell, nullptr) << column;
        // Both chips must still be in place. A false run of three would have removed them.
        EXPECT_NE(cell->currentChip, nullptr) << column;
    }
}
}  // namespace
