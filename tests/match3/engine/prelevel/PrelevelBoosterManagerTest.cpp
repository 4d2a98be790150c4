/*
 * Checks how queued prelevel boosts turn chips into bonuses: which cells they pick, what they
 * report, when in a turn they run, and how the manager is saved and restored. A board is drawn
 * from a short picture and its generator is seeded after it is built, so the picks can be compared
 * with prepared golden values. The expected board is worked out from the untouched board and must
 * therefore be computed before the boosts run. Some tests drive the manager step by step on its
 * own, while others play whole turns through the engine to cover delay, hold and interruption.
 */
#include "match3/engine/prelevel/PrelevelBoosterManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/engine/prelevel/PrelevelGolden.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Direction.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"
#include "utils/ObjectUtil.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A board from a picture of the golden script: one token per cell, rows split by '/'. The
// chips' colours follow (row + 2 * column) % 6, so no three in a line match.
std::vector<std::string> rowsOf(const std::string& picture) {
    // A picture such as "co./ocb/soo" gives the three rows "co.", "ocb" and "soo". The position in
    // a row is the column, so these strings later serve as a lookup table by row and column.
    std::vector<std::string> rows;
    std::stringstream in(picture);
    std::string row;
    while (std::getline(in, row, '/'))
        rows.push_back(row);
    return rows;
}

// Row 1, column 2 gives 1 + 4 = 5, the letter f. A step to the right adds 2 and a step down adds
// 1, so direct neighbours always differ in colour and the board has no match of its own to disturb
// the boosts.
char colorLetter(int32_t row, int32_t column) {
    return static_cast<char>('a' + (row + 2 * column) % 6);
}

// Builds the letter grid for AsciiBoard, one letter and a blank per cell. Apart from the holes the
// tokens are lost here, so "co." becomes "a c ." and says nothing of the lock on the first cell.
// chipsOf and the Board constructor put the kinds and covers back from the same rows.
std::string gridOf(const std::vector<std::string>& rows) {
    std::string grid;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            grid += rows[r][c] == '.'
                        ? '.'
                        : colorLetter(static_cast<int32_t>(r), static_cast<int32_t>(c));
            grid += ' ';
        }
        grid += '\n';
    }
    return grid;
}

// Returns the factory that turns a token into a chip. The rows are captured by value, so the
// factory doesn't depend on the lifetime of the argument.
AsciiBoard::ChipFactory chipsOf(const std::vector<std::string>& rows) {
    return [rows](Field& field, EngineCell& cell, int32_t slot) -> Chip* {
        const char token = rows[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
        const EngineColor* color = field.colorSet().atIndex(slot);
        // The tokens o and c both reach the default and give a plain chip, because a lock is a
        // cover on the cell and is added by the Board constructor. The s token ignores the slot
        // and takes the super colour instead of the one from the grid.
        switch (token) {
            case 'f':
                return NormalChip::Make(field)->withColor(color)->makeFishy();
            case 'b':
                return BombChip::Make(field)->withColor(color);
            case 's':
                return NormalChip::Make(field)->withColor(field.colorSet().getSuperColor());
            default:
                return NormalChip::Make(field)->withColor(color);
        }
    };
}

// A ready engine with a field drawn from a picture, plus the helpers that run the boosts and turn
// the result into text for comparison.
struct Board {
    Board(const std::string& picture, int32_t seed, const Match3EnginePreset* preset = nullptr)
        : rows(rowsOf(picture)), ascii(gridOf(rows), 7, chipsOf(rows), preset) {
        // Locks are put on after the chips are in place, one cover for each c in the picture.
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c] != 'c')
                    continue;
                EngineCell& cell = *ascii.cell(static_cast<int32_t>(r), static_cast<int32_t>(c));
                cell.putCover(ascii.field,
                              CoverBound::Make(ascii.field, CoverBound::TYPE_BOUND, 1, false));
            }
        }
        // Seeding comes last, so random numbers used while the board was built can't shift the
        // sequence. The golden picks and next-draw values hold for this starting point.
        engine().rng().initialize(0, seed);
    }
    Match3Engine& engine() { return ascii.engine; }
    PrelevelBoosterManager& boosts() { return ascii.engine.prelevelBoost(); }

    // Runs the manager's steps one after another, outside the engine's turn, so that its own
    // draws are the only ones; the number of steps taken.
    int32_t steps() {
        // Counts the calls that did something; the last one, which returns false, is left out. A
        // run with n boosts takes n + 3 steps: one to begin, one to open the bracket, one per
        // boost and one to close.
        int32_t n = 0;
        while (boosts().process())
            ++n;
        return n;
    }

    // Plays the current turn to its end.
    int32_t play() {
        // Moves time on by 1000 per call, counted from the engine's own timestamp, so it can be
        // called again for a later turn. Any result other than SimulationOk ends it, including a
        // yield. The limit of 200 calls keeps a turn that never ends from hanging the test.
        for (int step = 0; step < 200; ++step) {
            const int32_t result = engine().simulate(engine().timestamp() + 1000);
            if (result != Match3Engine::SimulationOk)
                return result;
        }
        return -1;
    }

    // Each cell: '-' without a chip, else the kind ('B' bomb, 'H' or 'V' line, 'O' omni,
    // 'T' tint, nothing for a plain chip), the colour letter ('S' super, none for a
    // colourless chip) and '*' for a fish; cells split by blanks, rows by '/'.
    std::string dump() {
        // A fishy bomb of colour a reads "Ba*", a plain chip of colour c just "c", and an omni
        // "O", as it has no colour.
        std::string out;
        for (int32_t r = 0; r < ascii.rows; ++r) {
            if (r > 0)
                out += '/';
            for (int32_t c = 0; c < ascii.columns; ++c) {
                if (c > 0)
                    out += ' ';
                const Chip* chip = ascii.cell(r, c)->currentChip;
                if (!chip) {
                    out += '-';
                    continue;
                }
                // Ordinary and alternate kinds share their letters, so one expected text can serve
                // both sets.
                if (dynamic_cast<const BombChip*>(chip) || dynamic_cast<const AltBombChip*>(chip))
                    out += 'B';
                else if (const auto* alt = dynamic_cast<const AltLineChip*>(chip))
                    out += alt->direction() == &Direction::Horizontal ? 'H' : 'V';
                else if (dynamic_cast<const AltOmniChip*>(chip))
                    out += 'O';
                else if (const auto* line = dynamic_cast<const LineChip*>(chip))
                    out += line->direction() == &Direction::Horizontal ? 'H' : 'V';
                else if (dynamic_cast<const OmniChip*>(chip))
                    out += 'O';
                else if (dynamic_cast<const TintChip*>(chip))
                    out += 'T';
                // The super colour is recognised by its address before the index is used. The
                // letters a to f follow colorLetter, so a dump can be read against the picture.
                if (const EngineColor* color = chip->getColor())
                    out += color == engine().colors().getSuperColor()
                               ? 'S'
                               : static_cast<char>('a' + color->index);
                if (Chip::IsFishy(chip))
                    out += '*';
            }
        }
        return out;
    }

    // The boost bracket and the chip changes inside it, in order.
    std::string bracket() const {
        // Filters the whole transcript by slot number, not just the part between start and finish.
        // An empty result therefore also means that no chip has procced since the recording began.
        std::stringstream in(ascii.listener.text());
        std::string line, out;
        while (std::getline(in, line)) {
            // The prefix must match at the very start of the line and includes the blank, so "43 "
            // doesn't pick up slot 143.
            for (const char* slot : {"148 ", "146 ", "43 ", "131 ", "147 ", "149 "})
                if (line.rfind(slot, 0) == 0)
                    out += line + "\n";
        }
        return out;
    }

    // Declared before ascii because members are initialised in this order and ascii is built from
    // these rows.
    std::vector<std::string> rows;
    AsciiBoard ascii;
};

// The dump the golden picks lead to: each picked cell's chip becomes the boost's bonus,
// keeping the colour (not the omni's) and the fish.
std::string expectedDump(Board& board, const std::vector<const PrelevelBoost*>& boosts,
                         const prelevel_golden::Pick* picks, bool alternate = false) {
    // Reads the board as it stands, so it has to be called before the boosts run. Boost i belongs
    // to pick i.
    std::vector<std::vector<std::string>> cells;
    std::stringstream rowsIn(board.dump());
    std::string row;
    while (std::getline(rowsIn, row, '/')) {
        std::stringstream cellsIn(row);
        std::string token;
        cells.emplace_back();
        while (cellsIn >> token)
            cells.back().push_back(token);
    }
    for (size_t i = 0; i < boosts.size(); ++i) {
        const prelevel_golden::Pick& pick = picks[i];
        // A negative row means that the boost changes no cell. DoubleFly needs such a pick, since
        // the last branch below would otherwise write an omni for it.
        if (pick.row < 0)
            continue;
        std::string& token = cells[static_cast<size_t>(pick.row)][static_cast<size_t>(pick.column)];
        // The fish and the colour are taken before the token is overwritten. The first character
        // is the colour only for a chip without a kind letter, so picks must lie on plain chips:
        // "c*" gives colour c and, with a bomb, ends as "Bc*".
        const bool fishy = token.back() == '*';
        const std::string color = token.substr(0, 1);
        const PrelevelBoost* boost = boosts[i];
        if (boost == &PrelevelBoost::AddBomb)
            token = "B" + color;
        else if (boost == &PrelevelBoost::AddLine)
            token = (pick.direction == 0 ? "H" : "V") + color;
        else if (boost == &PrelevelBoost::AddTint)
            token = "T" + color;
        else
            token = "O";
        // An alternate bonus is colourless and never fishy; the omni stands for the tint.
        if (alternate)
            token = token.substr(0, 1) == "T" ? "O" : token.substr(0, 1);
        else if (fishy)
            token += "*";
    }
    std::string out;
    for (size_t r = 0; r < cells.size(); ++r) {
        if (r > 0)
            out += '/';
        for (size_t c = 0; c < cells[r].size(); ++c)
            out += (c > 0 ? " " : "") + cells[r][c];
    }
    return out;
}

// Queues the boosts in the given order, and a repeated boost counts again. Order matters, because
// each boost draws from the one random sequence and looks at the board its predecessors left.
void addAll(Board& board, const std::vector<const PrelevelBoost*>& boosts) {
    for (const PrelevelBoost* boost : boosts)
        board.boosts().add(boost);
}

// The pretty JSON form of the manager's saved state, used to compare all saved fields in one go.
std::string json(const PrelevelBoosterManager& manager) {
    kestrel::ByteArray out;
    kestrel::StorePrettyJSON store;
    store.begin(out);
    manager.save(store);
    store.finalize();
    return out.toString();
}

// Reads the manager from JSON text. An exception thrown by the manager passes through to the
// caller, which the test on invalid states relies on.
void readJson(PrelevelBoosterManager& manager, const std::string& text) {
    kestrel::ReadObject read;
    read.setSource(kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text)));
    manager.read(read);
    read.finalize();
}

// Calls the hook after each recorded boost end.
class EndHookListener : public RecordingListener {
public:
    // Records first, so the end report is already in the transcript when the hook runs. The hook
    // fires while the engine is still inside its call and can yield or change the hold between two
    // boosts.
    void onPrelevelBoosterActivateEnd(const PrelevelBoost* booster) override {
        RecordingListener::onPrelevelBoosterActivateEnd(booster);
        if (hook)
            hook();
    }
    // May be empty, in which case the listener just records. Tests set and clear it during a run.
    std::function<void()> hook;
};

// Plays one boost of every kind by hand and compares the board, the step count, the reports and
// the generator's position with the golden values.
TEST(PrelevelBoosterManagerTest, EveryBoostPlaysInItsBracketOnTheGoldenCells) {
    const std::vector<const PrelevelBoost*> boosts = {
        &PrelevelBoost::AddBomb, &PrelevelBoost::AddLine, &PrelevelBoost::AddTint,
        &PrelevelBoost::AddOmni, &PrelevelBoost::DoubleFly};
    Board board("oooo/oooo/oooo/oooo", 20261227);
    addAll(board, boosts);
    const std::string expected = expectedDump(board, boosts, prelevel_golden::kEveryBoost.data());
    // Inactive to begun, the bracket opened, one step per boost, the bracket closed.
    EXPECT_EQ(board.steps(), 8);
    EXPECT_EQ(board.dump(), expected);
    // The next number fits only if the run used up the expected draws. This catches an extra or
    // missing draw even when the picked cells happen to be right.
    EXPECT_EQ(board.engine().rng().next(32), prelevel_golden::kEveryBoostNext);
    // Coloured bonuses count the old chip as destroyed (it procs); the omni does not.
    EXPECT_EQ(board.bracket(),
              "148 onPrelevelBoostersStart()\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.add_bomb)\n"
              "43 onChipProcs(Chip#1)\n"
              "131 onPrelevelBoosterChangesChip(prelevel.add_bomb, Chip#1, Chip#2)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.add_bomb)\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.add_line)\n"
              "43 onChipProcs(Chip#3)\n"
              "131 onPrelevelBoosterChangesChip(prelevel.add_line, Chip#3, Chip#4)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.add_line)\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.add_tint)\n"
              "43 onChipProcs(Chip#5)\n"
              "131 onPrelevelBoosterChangesChip(prelevel.add_tint, Chip#5, Chip#6)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.add_tint)\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.add_omni)\n"
              "131 onPrelevelBoosterChangesChip(prelevel.add_omni, Chip#7, Chip#8)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.add_omni)\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.double_fly)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.double_fly)\n"
              "149 onPrelevelBoostersFinish()\n");
    EXPECT_TRUE(board.boosts().doubledFlies);
    // After the finish the manager is back where it began and its queue is empty, but the doubled
    // flies stay on, as they are the lasting effect of that boost.
    EXPECT_EQ(board.boosts().state(), PrelevelBoosterManager::STATE_INACTIVE);
    EXPECT_TRUE(board.boosts().activeBoosters().empty());
}

TEST(PrelevelBoosterManagerTest, FishyChipsAreChosenOnlyWhenNoOrdinaryOneIsLeft) {
    const std::vector<const PrelevelBoost*> boosts = {
        &PrelevelBoost::AddBomb, &PrelevelBoost::AddBomb, &PrelevelBoost::AddBomb};
    // The ordinary chips are at row 0, column 1 and row 2, column 2. Their colours are c (0 + 2)
    // and a (2 + 4 = 6, modulo 6 = 0), so the first two boosts must leave "Bc" and "Ba" there in
    // some order.
    Board board("fof/fff/ffo", 4242);
    addAll(board, boosts);
    const std::string expected = expectedDump(board, boosts, prelevel_golden::kFishyLast.data());
    board.steps();
    // The two ordinary chips become bombs first; the third bomb is on a fishy chip and keeps
    // the fish.
    EXPECT_EQ(board.dump(), expected);
    EXPECT_EQ(board.engine().rng().next(32), prelevel_golden::kFishyLastNext);
}

TEST(PrelevelBoosterManagerTest, LockedBonusAndSuperColourChipsAreNeverChosen) {
    const std::vector<const PrelevelBoost*> boosts = {&PrelevelBoost::AddOmni,
                                                      &PrelevelBoost::AddLine};
    // Four cells qualify: the middle of the top row, the first of the second row and the last two
    // of the bottom row. The two locked cells, the hole, the bomb and the super-coloured chip are
    // out. Once the omni is placed it is a bonus too, which leaves three cells for the line.
    Board board("co./ocb/soo", 77);
    addAll(board, boosts);
    const std::string expected = expectedDump(board, boosts, prelevel_golden::kExcluded.data());
    board.steps();
    EXPECT_EQ(board.dump(), expected);
    EXPECT_EQ(board.engine().rng().next(32), prelevel_golden::kExcludedNext);
}

TEST(PrelevelBoosterManagerTest, WithoutACandidateTheBoostIsUsedUpWithoutADraw) {
    // One cell of each excluded kind: a locked chip, a hole, a super-coloured chip and a bomb.
    Board board("c./sb", 5);
    board.boosts().add(&PrelevelBoost::AddBomb);
    const std::string before = board.dump();
    // The boost without a target still takes its step: begin, open, one boost, close makes 4. It
    // also reports its begin and end, so a listener sees it being used up.
    EXPECT_EQ(board.steps(), 4);
    EXPECT_EQ(board.dump(), before);
    EXPECT_EQ(board.bracket(),
              "148 onPrelevelBoostersStart()\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.add_bomb)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.add_bomb)\n"
              "149 onPrelevelBoostersFinish()\n");
    EXPECT_EQ(board.engine().rng().next(32), prelevel_golden::kNoCandidateNext);
}

// Leaves the timing to the engine instead of stepping the manager: the boosts must run within turn
// 0, after settling and before the turn's end is reported.
TEST(PrelevelBoosterManagerTest, TheBoostsPlayAtTheEndOfTheSettlingTurn) {
    Board board("oooo/oooo/oooo/oooo", 3);
    addAll(board, {&PrelevelBoost::AddBomb, &PrelevelBoost::AddLine});
    const std::string before = board.dump();
    EXPECT_EQ(board.play(), Match3Engine::SimulationCompleted);
    EXPECT_EQ(board.engine().turn(), 0);
    const std::string& text = board.ascii.listener.text();
    // If the finish report were missing, find would return npos, the largest value, and the
    // comparison would fail as well.
    EXPECT_LT(text.find("149 onPrelevelBoostersFinish()"), text.find("onTurnEnds"));
    // Two plain chips became a bomb and a line of their own colours; nothing else changed.
    int32_t changed = 0;
    const std::string after = board.dump();
    // A bonus adds one kind letter in front of the colour, so two of them make the dump two
    // characters longer. The walk below needs that exact length.
    ASSERT_EQ(after.size(), before.size() + 2);
    // Compares two texts of different length with an index for each. Where "c" has become "Bc",
    // the B doesn't match, is checked as a kind letter and skipped, and the c behind it must then
    // equal the old colour. Colour letters here are lower case, so they can't be mistaken for B, H
    // or V.
    for (size_t i = 0, j = 0; i < before.size(); ++i, ++j) {
        if (after[j] != before[i]) {
            EXPECT_NE(std::string("BHV").find(after[j]), std::string::npos);
            ++j;
            ++changed;
        }
        EXPECT_EQ(after[j], before[i]);
    }
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(board.boosts().state(), PrelevelBoosterManager::STATE_INACTIVE);
}

// With a delay of 3 the turns 0, 1 and 2 pass without boosts, and they run at the end of the turn
// after those.
TEST(PrelevelBoosterManagerTest, ADelayHoldsTheBoostsBackUntilTheEndOfThatTurn) {
    Board board("oo/oo", 1);
    board.boosts().delay = 3;
    board.boosts().add(&PrelevelBoost::DoubleFly);
    for (int32_t turn = 0; turn < 3; ++turn) {
        EXPECT_FALSE(board.boosts().isActivelyPending()) << turn;
        // No move is possible in turn 0, which only settles the board. In turns 1 and 2 the player
        // may move, because delayed boosts don't block the input.
        EXPECT_EQ(turn > 0, board.engine().canPerformMoveNow()) << turn;
        EXPECT_EQ(board.play(), Match3Engine::SimulationCompleted);
        EXPECT_EQ(board.bracket(), "") << turn;
        board.engine().beginNextTurn();
    }
    // Now the boosts are due in this turn, and the player has to wait until they have been played.
    EXPECT_TRUE(board.boosts().isActivelyPending());
    EXPECT_FALSE(board.engine().canPerformMoveNow());
    board.play();
    EXPECT_EQ(board.bracket(),
              "148 onPrelevelBoostersStart()\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.double_fly)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.double_fly)\n"
              "149 onPrelevelBoostersFinish()\n");
    EXPECT_TRUE(board.boosts().doubledFlies);
    EXPECT_FALSE(board.boosts().isActivelyPending());
}

TEST(PrelevelBoosterManagerTest, HeldBoostsLetThePlayerMoveAndARunOnceBegunGoesOn) {
    // Declared before the board so that it is destroyed after it, since the engine keeps a pointer
    // to it. It replaces the board's own listener, so the reports are read from here and not
    // through bracket().
    EndHookListener listener;
    Board board("oo/oo", 1);
    board.engine().setListener(&listener);
    board.boosts().add(&PrelevelBoost::DoubleFly);
    board.boosts().add(&PrelevelBoost::DoubleFly);
    board.boosts().setOnHold(true);
    EXPECT_FALSE(board.boosts().canUseNow());
    board.play();
    board.engine().beginNextTurn();
    EXPECT_FALSE(board.boosts().isActivelyPending());
    EXPECT_TRUE(board.engine().canPerformMoveNow());
    board.play();
    // This text is part of both the start and the finish report but not of the single boost's
    // reports, which go on with Activate.
    EXPECT_EQ(listener.text().find("onPrelevelBoosters"), std::string::npos);

    board.boosts().setOnHold(false);
    board.engine().beginNextTurn();
    EXPECT_TRUE(board.boosts().isActivelyPending());
    EXPECT_FALSE(board.engine().canPerformMoveNow());
    // A script holding the boosts after the first one does not stop the run.
    listener.hook = [&board] { board.boosts().setOnHold(true); };
    board.play();
    const std::string& text = listener.text();
    const size_t start = text.find("148 onPrelevelBoostersStart()");
    ASSERT_NE(start, std::string::npos);
    // Takes everything from the start up to the finish unfiltered. Both boosts must be there
    // although the hook sets the hold again after the first, so the hold is looked at before a run
    // begins and not between its boosts.
    EXPECT_EQ(text.substr(start, text.find("149 onPrelevelBoostersFinish()") - start),
              "148 onPrelevelBoostersStart()\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.double_fly)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.double_fly)\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.double_fly)\n"
              "147 onPrelevelBoosterActivateEnd(prelevel.double_fly)\n");
    EXPECT_TRUE(board.boosts().activeBoosters().empty());
    EXPECT_TRUE(board.boosts().isOnHold());
}

// Plays the same board and seed twice, once in one go and once interrupted after the first boost,
// with the manager saved, reset and read back in between. Both must end with the same board,
// reports and generator position.
TEST(PrelevelBoosterManagerTest, ASnapshotBetweenTwoBoostsContinuesTheRun) {
    const std::vector<const PrelevelBoost*> boosts = {
        &PrelevelBoost::AddBomb, &PrelevelBoost::DoubleFly, &PrelevelBoost::AddLine};
    Board straight("oooo/oooo/oooo/oooo", 99);
    addAll(straight, boosts);
    straight.play();

    EndHookListener listener;
    Board board("oooo/oooo/oooo/oooo", 99);
    board.engine().setListener(&listener);
    addAll(board, boosts);
    // Yielding at the end of a boost makes the simulation return with the remaining boosts still
    // queued.
    listener.hook = [&board] { board.engine().yield(); };
    EXPECT_EQ(board.play(), Match3Engine::SimulationYieldEarlier);
    listener.hook = nullptr;
    PrelevelBoosterManager& manager = board.boosts();
    // The bomb has been played and is gone from the list, so the saved queue holds just what is
    // left to do. Hold and doubled flies are false at this point and don't appear.
    EXPECT_EQ(json(manager),
              "{\n\t\"state\":2,\n\t\"delay\":0,\n\t\"active_boosters\":[\n\t\t{\n\t\t\t\"id\":"
              "\"prelevel.double_fly\"\n\t\t},\n\t\t{\n\t\t\t\"id\":\"prelevel.add_line\"\n\t\t}"
              "\n\t]\n}");

    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    manager.save(store);
    store.finalize();
    // Emptied before the read, so the rest of the run can only come from the stored bytes. The
    // field and the generator are not part of this and carry on in the live engine.
    manager.reset();
    EXPECT_EQ(manager.state(), PrelevelBoosterManager::STATE_INACTIVE);
    EXPECT_TRUE(manager.activeBoosters().empty());
    // The buffer was just written to, so it is rewound for the read to begin at the first stored
    // byte.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    manager.read(read);
    read.finalize();

    EXPECT_EQ(board.play(), Match3Engine::SimulationCompleted);
    EXPECT_EQ(board.dump(), straight.dump());
    EXPECT_EQ(board.engine().rng().next(32), straight.engine().rng().next(32));
    // The doubling was still in the queue when the snapshot was taken, so this shows that a
    // restored boost really plays.
    EXPECT_TRUE(manager.doubledFlies);
    const std::string& text = listener.text();
    const size_t start = text.find("148 ");
    EXPECT_EQ(text.substr(start),
              straight.ascii.listener.text().substr(straight.ascii.listener.text().find("148 ")));
}

// The state and delay are missing in the input and become 0. The unknown id and the entry without
// an id are dropped, and the valid boost between them is kept.
TEST(PrelevelBoosterManagerTest, ReadTakesAbsentKeysAsZeroAndSkipsUnknownBoosts) {
    Board board("oo/oo", 1);
    PrelevelBoosterManager& manager = board.boosts();
    readJson(manager,
             R"({"hold":true,"doubled_flies":true,"active_boosters":[{"id":"prelevel.nope"},)"
             R"({"id":"prelevel.add_omni"},{}]})");
    EXPECT_EQ(json(manager),
              "{\n\t\"state\":0,\n\t\"delay\":0,\n\t\"hold\":true,\n\t\"doubled_flies\":true,\n\t"
              "\"active_boosters\":[\n\t\t{\n\t\t\t\"id\":\"prelevel.add_omni\"\n\t\t}\n\t]\n}");
    manager.delay = 4;
    manager.reset();
    // State and delay are written even when they are 0, whereas false flags and an empty queue are
    // left out. The reset must clear all of these, including the flag left by a boost that has
    // been played.
    EXPECT_EQ(json(manager), "{\n\t\"state\":0,\n\t\"delay\":0\n}");
    EXPECT_FALSE(manager.doubledFlies);
    EXPECT_FALSE(manager.isOnHold());
}

TEST(PrelevelBoosterManagerTest, AStateOutsideTheThreeIsRefusedAndChangesNothing) {
    Board board("oo/oo", 1);
    PrelevelBoosterManager& manager = board.boosts();
    manager.add(&PrelevelBoost::AddBomb);
    // The nearest values on either side of the valid range 0 to 2.
    for (int32_t state : {-1, 3}) {
        try {
            readJson(manager, R"({"state":)" + std::to_string(state) + R"(,"delay":5})");
            // Reached only if the read doesn't throw.
            ADD_FAILURE() << state;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_prelevel_state");
            EXPECT_EQ(e.why(),
                      "Pre-level boost state " + std::to_string(state) + " is not 0, 1 or 2");
        }
    }
    // The input also carried a delay of 5. That it is still 0, and the queue still has its boost,
    // shows that the state is checked before anything is stored.
    EXPECT_EQ(manager.delay, 0);
    EXPECT_EQ(manager.activeBoosters().size(), 1u);
}

// The alternate set places its colourless kinds on the cells the same draws pick; the old
// chips do not count as destroyed.
TEST(PrelevelBoosterManagerTest, ChipBoostsInTheAlternateModePlaceAlternateChips) {
    // Uses the same picture, seed and golden picks as the first test, because the chip set must
    // change what is placed and not which cells are drawn.
    const std::vector<const PrelevelBoost*> boosts = {
        &PrelevelBoost::AddBomb, &PrelevelBoost::AddLine, &PrelevelBoost::AddTint,
        &PrelevelBoost::AddOmni, &PrelevelBoost::DoubleFly};
    Board board("oooo/oooo/oooo/oooo", 20261227, &alternatePiecesPreset());
    addAll(board, boosts);
    const std::string expected =
        expectedDump(board, boosts, prelevel_golden::kEveryBoost.data(), true);
    EXPECT_EQ(board.steps(), 8);
    EXPECT_EQ(board.dump(), expected);
    EXPECT_EQ(board.engine().rng().next(32), prelevel_golden::kEveryBoostNext);
    EXPECT_EQ(board.bracket().find("onChipProcs"), std::string::npos) << board.bracket();
    EXPECT_TRUE(board.boosts().doubledFlies);
}

// Covers the way boosts get in when a level starts: the queue comes from the environment in its
// given order, and the delay from the level.
TEST(PrelevelBoosterManagerTest, TheEngineTakesItsEnvironmentsBoostsAndTheLevelsDelay) {
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = makeBareLevel();
    instance.level->info.limit = 3;
    instance.level->info.prelevelDelay = 2;
    instance.seed = 7;
    Match3Environment env;
    env.prelevel_boosts = {&PrelevelBoost::AddTint, &PrelevelBoost::DoubleFly};
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, &env);
    PrelevelBoosterManager& manager = engine.prelevelBoost();
    EXPECT_EQ(manager.delay, 2);
    ASSERT_EQ(manager.activeBoosters().size(), 2u);
    EXPECT_EQ(manager.activeBoosters()[0], &PrelevelBoost::AddTint);
    EXPECT_EQ(manager.activeBoosters()[1], &PrelevelBoost::DoubleFly);

    // The same engine is started again without an environment. The two boosts from the first start
    // were never played, so they must be cleared and not carried into the new level.
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
    EXPECT_TRUE(manager.activeBoosters().empty());
}

}  // namespace
