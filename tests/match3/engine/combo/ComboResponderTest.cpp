/*
 * Runs chip combos through the responder and compares the outcome with recorded golden cases.
 * runCases puts two chips on a one-by-two rig, looks up their combo, carries it out at a fixed
 * tick and reads the state back as text through meldText and responderLines. Further tests submit
 * real swaps and taps on a four-by-four board and play the turn to its end, under the default and
 * the alternate preset. The last ones cover lookups that find no combo and a chip whose class does
 * not fit its kind. The golden text is compared exactly, so the wording built here must stay in
 * step with it.
 */
#include "match3/engine/combo/ComboResponder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboGolden.h"
#include "match3/engine/combo/ComboResponderGolden.h"
#include "match3/engine/combo/ComboResponse.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Direction.h"
#include "serialize/JsonParser.h"
#include "utils/FreeList.h"
#include "utils/ObjectUtil.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A chip of the kind with the colour of the slot (the omni and the alternate mine have none).
Chip* makeChip(Field& field, std::string_view kind, int32_t slot) {
    const EngineColor* color = field.colorSet().atIndex(slot);
    if (kind == "regular") {
        NormalChip* chip = NormalChip::Make(field);
        chip->withColor(color);
        return chip;
    }
    if (kind == "mine") {
        MineChip* chip = MineChip::Make(field);
        chip->withColor(color);
        return chip;
    }
    if (kind == "line") {
        // Line chips made here are horizontal, so no case in this test covers a vertical one.
        LineChip* chip = LineChip::Make(field, Direction::Horizontal);
        chip->withColor(color);
        return chip;
    }
    if (kind == "bomb") {
        BombChip* chip = BombChip::Make(field);
        chip->withColor(color);
        return chip;
    }
    if (kind == "tint") {
        TintChip* chip = TintChip::Make(field);
        chip->withColor(color);
        return chip;
    }
    // The kinds from here on are made without withColor, so the slot has no effect on them.
    if (kind == "omni")
        return OmniChip::Make(field);
    if (kind == "altmine")
        return AltMineChip::Make(field);
    if (kind == "altline")
        return AltLineChip::Make(field, Direction::Horizontal);
    if (kind == "altbomb")
        return AltBombChip::Make(field);
    if (kind == "altomni")
        return AltOmniChip::Make(field);
    // An unknown name marks the test as failed but does not stop it; the caller gets null.
    ADD_FAILURE() << "no chip kind " << kind;
    return nullptr;
}

std::string cellText(const EngineCell* cell) {
    return cell ? std::to_string(cell->row) + "," + std::to_string(cell->column) : "none";
}

std::string slotText(const EngineColor* color) {
    return color ? std::to_string(color->index) : "none";
}

// The meld the primary recorded, and whether it is activated.
std::string meldText(Chip* chip) {
    // Builds one line of text from whichever chip class matches. A mine with no fused cell, no
    // second colour and no activation reads "mine fused none second none idle".
    std::string out;
    bool activated = false;
    if (auto* mine = dynamic_cast<MineChip*>(chip)) {
        out = "mine fused " + cellText(mine->fusedCell()) + (mine->supermine() ? " super" : "") +
              " second " + slotText(mine->secondColor()) + (mine->hardLock() ? " hard" : "");
        activated = mine->state() == MineChip::STATE_ACTIVATED;
    } else if (auto* line = dynamic_cast<LineChip*>(chip)) {
        out = "line type " + std::to_string(line->type()) + " fused " +
              cellText(line->fusedCell()) + " second " + slotText(line->secondColor()) +
              (line->hardLock() ? " hard" : "");
        activated = line->state() == LineChip::STATE_ACTIVATED;
    } else if (auto* bomb = dynamic_cast<BombChip*>(chip)) {
        out = "bomb type " + std::to_string(bomb->type()) + " fused " +
              cellText(bomb->fusedCell()) + " second " + slotText(bomb->secondColor()) +
              (bomb->hardLock() ? " hard" : "");
        activated = bomb->state() == BombChip::STATE_ACTIVATED;
    } else if (auto* omni = dynamic_cast<OmniChip*>(chip)) {
        out = "omni type " + std::to_string(omni->type()) + " fused " + cellText(omni->fusedCell());
        // Omni and tint chips mention a second colour only if they have one, while mine, line and
        // bomb chips write "second none".
        if (omni->secondColor())
            out += " second " + slotText(omni->secondColor());
        // The nuke keeps no preferred colour; the other melds replace it.
        if (omni->type() != OmniChip::TYPE_NUKE)
            out += " mask " + std::to_string(omni->colorMask());
        activated = omni->state() == OmniChip::STATE_ACTIVATED;
    } else if (auto* tint = dynamic_cast<TintChip*>(chip)) {
        out = "tint type " + std::to_string(tint->type()) + " fused " + cellText(tint->fusedCell());
        if (tint->secondColor())
            out += " second " + slotText(tint->secondColor());
        // The mask is left out for the type that takes all colours, much as it is for the omni's
        // nuke.
        if (tint->type() != TintChip::TYPE_COLOR_ALL)
            out += " mask " + std::to_string(tint->colorMask());
        if (tint->activatorChip())
            out += " activator";
        activated = tint->state() == TintChip::STATE_ACTIVATED;
    } else if (auto* alt = dynamic_cast<AltMineChip*>(chip)) {
        out = "altmine type " + std::to_string(alt->type()) + " fused " +
              cellText(alt->fusedCell()) + (alt->hardLock() ? " hard" : "");
        activated = alt->state() == AltMineChip::STATE_ACTIVATED;
    } else if (auto* altLine = dynamic_cast<AltLineChip*>(chip)) {
        out = "altline type " + std::to_string(altLine->type()) +
              (altLine->hardLock() ? " hard" : "");
        activated = altLine->state() == AltLineChip::STATE_ACTIVATED;
    } else if (auto* altBomb = dynamic_cast<AltBombChip*>(chip)) {
        out = "altbomb type " + std::to_string(altBomb->type()) +
              (altBomb->hardLock() ? " hard" : "");
        activated = altBomb->state() == AltBombChip::STATE_ACTIVATED;
    } else if (auto* altOmni = dynamic_cast<AltOmniChip*>(chip)) {
        out = "altomni type " + std::to_string(altOmni->type()) + " fused " +
              cellText(altOmni->fusedCell()) + " mask " + std::to_string(altOmni->colorMask());
        activated = altOmni->state() == AltOmniChip::STATE_ACTIVATED;
    }
    // The word "idle" marks a primary that was not activated, so a combo that records its meld but
    // fails to fire still differs from the golden text.
    return out + (activated ? "" : " idle");
}

// The lines from the combo's opening report to its closing one that the responder writes
// itself: the bracket, the goal event, the donor's destruction and the swap or fuse report.
std::string responderLines(const PieceRig& rig) {
    std::string out;
    // Turns true at the first line of report 6 and stays so; whatever was logged before the combo
    // opened is ignored.
    bool inside = false;
    for (const std::string& line : rig.transcript()) {
        if (line.rfind("6 ", 0) == 0)
            inside = true;
        if (!inside)
            continue;
        // The prefixes include the space after the number, so "6 " does not match a line that
        // starts with "60 ". Lines from other sources between the brackets are dropped.
        const bool own = line.rfind("6 ", 0) == 0 || line.rfind("7 ", 0) == 0 ||
                         line.rfind("47 ", 0) == 0 || line.rfind("48 ", 0) == 0 ||
                         line.rfind("49 ", 0) == 0 || line.rfind("goal ", 0) == 0 ||
                         line.find("combo_fuse") != std::string::npos;
        if (own)
            out += line + "\n";
        // Tested after the line has been added, so the closing report is part of the result and
        // nothing after it is.
        if (line.rfind("7 ", 0) == 0)
            break;
    }
    return out;
}

// The game's constants with each combo timing set to its distinct golden value.
std::unique_ptr<EngineConstants> distinctComboTimes() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/../../data/engine_constants.json");
    std::stringstream text;
    text << in.rdbuf();
    kestrel::Value data = kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text.str()));
    // A reference into data, so the values set below are already in place when parseData reads the
    // whole record.
    kestrel::Record& params = *data.asRecord()->find("params")->asRecord();
    // Because the values differ from one another, a time taken from the wrong constant shows up as
    // a wrong number.
    for (const golden::ComboConstant& c : golden::ComboConstants)
        params.set(c.name, kestrel::Value(c.value));
    auto constants = std::make_unique<EngineConstants>();
    constants->parseData(data);
    return constants;
}

// Runs every golden case: the moved chip in 0,0 (slot 0), the other in 0,1 (slot 1), the
// combo carried out at the golden start tick, the state read right after it.
void runCases(const golden::ComboRun* begin, const golden::ComboRun* end,
              const EngineConstants* constants) {
    for (const golden::ComboRun* run = begin; run != end; ++run) {
        const std::string label =
            std::string(run->combo) + " " + run->moved + " onto " + run->other;
        SCOPED_TRACE(label);
        PieceRig rig(1, 2);
        // With null the rig keeps the constants it was built with.
        if (constants)
            rig.engine.setConstants(constants);
        EngineCell& from = rig.cell(0, 0);
        EngineCell& to = rig.cell(0, 1);
        Chip* moved = makeChip(rig.field, run->moved, 0);
        Chip* other = makeChip(rig.field, run->other, 1);
        from.putChip(rig.field, moved);
        to.putChip(rig.field, other);
        // Drops what placing the chips has logged, so that the transcript starts with the combo.
        rig.clear();

        const ComboResponse* response = rig.field.comboResponder().getCombo(moved, other);
        // A failed ASSERT returns from runCases and skips the remaining cases, while a failed
        // EXPECT lets them run. The response must exist before it is dereferenced.
        ASSERT_NE(response, nullptr);
        ASSERT_EQ(response->combo()->id, run->combo);
        // Holds copies taken at the combo's own tick, since later events may move the chips,
        // dispose of them or change their locks.
        struct Seen {
            Chip* atFrom;
            Chip* atTo;
            std::string decay;
            int32_t moveEnd;
            int32_t matchLockFrom;
            int32_t matchLockTo;
            std::string meld;
        } seen{};
        // The combo runs as a scheduled action, so its times are counted from ComboRunStart and
        // can be compared with the golden ticks. The captured locals stay valid because runUntil
        // is called in the same scope.
        rig.at(golden::ComboRunStart, [&] {
            rig.field.comboResponder().processCombo(from, to, *response->combo(),
                                                    response->inverse());
            seen.atFrom = from.currentChip;
            seen.atTo = to.currentChip;
            // In the golden data "Chip#1" is the moved chip, and a different label means the other
            // one. The primary carries the meld; the donor is whichever chip is left.
            Chip* primary = std::string(run->primary) == "Chip#1" ? moved : other;
            Chip* donor = primary == moved ? other : moved;
            // A donor that does not decay is written as "none", so a decay that is missing cannot
            // be mistaken for one at tick 0.
            seen.decay = donor->isDecaying() ? std::to_string(donor->decayTimestamp) : "none";
            seen.moveEnd = primary->fallEndTimestamp;
            seen.matchLockFrom = moved->matchLockEndTimestamp;
            seen.matchLockTo = other->matchLockEndTimestamp;
            seen.meld = meldText(primary);
        });
        // One tick past the start is enough to run the scheduled action.
        rig.runUntil(golden::ComboRunStart + 1);

        EXPECT_EQ(responderLines(rig), run->transcript);
        EXPECT_EQ(seen.atFrom, std::string(run->atFrom) == "Chip#1" ? moved : other);
        EXPECT_EQ(seen.atTo, std::string(run->atTo) == "Chip#1" ? moved : other);
        EXPECT_EQ(seen.decay, run->donorDecay);
        EXPECT_EQ(seen.moveEnd, run->moveEnd);
        // The omni and tint activations lock the matching of the colours they capture for
        // longer; the combo's own lock is a floor.
        EXPECT_GE(seen.matchLockFrom, run->matchLockEnd);
        EXPECT_GE(seen.matchLockTo, run->matchLockEnd);
        EXPECT_EQ(seen.meld, run->meld);
    }
}

}  // namespace

TEST(ComboResponderTest, EveryComboInBothDirectionsWithTheGameTimes) {
    runCases(std::begin(golden::ComboRunsGame), std::end(golden::ComboRunsGame), nullptr);
}

TEST(ComboResponderTest, EveryComboTakesEachTimeFromItsOwnConstant) {
    // Owned by the test, as each rig is handed only a raw pointer to it.
    const auto constants = distinctComboTimes();
    runCases(std::begin(golden::ComboRunsDistinct), std::end(golden::ComboRunsDistinct),
             constants.get());
}

namespace {

int count(const AsciiBoard& board, const std::string& part) {
    int n = 0;
    // Counts lines and not occurrences: a line that holds the text twice adds one.
    for (const std::string& line : board.listener.lines())
        n += line.find(part) != std::string::npos;
    return n;
}

void runTurn(AsciiBoard& board) {
    // A single call may stop before the turn is over, so the engine is pushed on by 100000 ticks
    // from its current time until it reports completion.
    while (board.engine.simulate(board.engine.timestamp() + 100000) !=
           Match3Engine::SimulationCompleted) {
    }
}

// Puts the chip into the cell in place of the chip there.
void replace(AsciiBoard& board, int32_t row, int32_t column, Chip* chip) {
    EngineCell& cell = *board.cell(row, column);
    // The cell may be empty. Otherwise the old chip is taken out and disposed of first, so that it
    // does not stay in the slot or leak.
    if (cell.incomingChip)
        cell.extractChip(board.field)->dispose();
    cell.putChip(board.field, chip);
}

}  // namespace

TEST(ComboResponderTest, ASubmittedSwapOfTwoBonusChipsPlaysItsComboToTheEndOfTheTurn) {
    struct Case {
        const char* from;
        const char* to;
        const char* fuseReport;
    };
    // Covers each way of ending a combo: fusing into the target, fusing between the cells, and
    // swapping. Both orders of line and bomb must fuse into the target.
    const Case cases[] = {
        {"line", "bomb", "47 onChipsCombineFuseTarget"},
        {"bomb", "line", "47 onChipsCombineFuseTarget"},
        {"mine", "mine", "48 onChipsCombineFuseBetween"},
        {"omni", "regular", "49 onChipsCombineSwap"},
        {"tint", "omni", "48 onChipsCombineFuseBetween"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " onto " + c.to);
        // No cell has an equal neighbour, and swapping the d at 1,1 with the a at 1,2 lines up
        // nothing either. The move is therefore valid only because of the bonus chips placed
        // below.
        AsciiBoard board("a b c d\nc d a b\na b c d\nc d a b\n");
        // Lets the start of the game settle first, so that the single turn end counted below
        // belongs to the swap.
        runTurn(board);
        // For "regular" the chip laid out by the board stays in place.
        if (std::string_view(c.from) != "regular")
            replace(board, 1, 1, makeChip(board.field, c.from, 3));
        if (std::string_view(c.to) != "regular")
            replace(board, 1, 2, makeChip(board.field, c.to, 0));
        board.listener.clear();

        EngineMovePtr swap(InteractMoveSwap::Make(1, 1, 1, 2));
        MoveProcessor& moves = board.engine.moveProcessor();
        ASSERT_TRUE(moves.willAcceptMove(*swap));
        EXPECT_TRUE(moves.submitMove(*swap).valid);
        runTurn(board);
        EXPECT_EQ(board.engine.failure(), "");
        EXPECT_EQ(count(board, "6 onChipsCombineBegin"), 1);
        EXPECT_EQ(count(board, "7 onChipsCombineEnd"), 1);
        EXPECT_EQ(count(board, c.fuseReport), 1);
        EXPECT_EQ(count(board, "5 onChipsSwap"), 0) << "a combo is no plain swap";
        EXPECT_EQ(count(board, "onTurnEnds"), 1);
        // The checker returns a list of complaints about unpaired opening and closing reports, so
        // an empty list is the pass.
        EXPECT_EQ(BracketChecker::Check(board.listener.lines()), std::vector<std::string>{});
        EXPECT_EQ(board.engine.movesLeft, 2);
        board.releasePendingMatches();
    }
}

// Under the alternate preset: a swap of two alternate bonuses plays their combo; a swap of one
// with a plain chip, or a tap on one, is a valid move that fires it without a combo.
TEST(ComboResponderTest, SubmittedAlternateSwapsAndTapsPlayToTheEndOfTheTurn) {
    // One row for each move: the chip at 1,1, the chip at 1,2, whether 1,1 is tapped instead of
    // swapped, the report expected for the swap or fuse, and the explosion that must follow.
    struct Case {
        const char* from;
        const char* to;
        bool tap;
        const char* report;
        const char* fired;
    };
    const Case cases[] = {
        {"altline", "altbomb", false, "47 onChipsCombineFuseTarget", "altLineExplosion"},
        {"altbomb", "altbomb", false, "47 onChipsCombineFuseTarget", "altBombExplosion"},
        {"altline", "altmine", false, "47 onChipsCombineFuseTarget", "altMineExplosion"},
        {"altomni", "altline", false, "47 onChipsCombineFuseTarget", "altomniExplosion"},
        {"altomni", "altomni", false, "48 onChipsCombineFuseBetween", "altomniOmniExplosion"},
        {"altbomb", "regular", false, "5 onChipsSwap", "altBombExplosion"},
        {"altomni", "regular", false, "5 onChipsSwap", "altomniExplosion"},
        {"altline", "regular", true, "", "altLineExplosion"},
        {"altomni", "regular", true, "", "altomniExplosion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.tap ? " tapped" : " onto ") + c.to);
        AsciiBoard board("a b c d\nc d a b\na b c d\nc d a b\n", 7, AsciiBoard::RegularChips(),
                         &alternatePiecesPreset());
        runTurn(board);
        // Placed without a check, since no row has a plain chip as its first one.
        replace(board, 1, 1, makeChip(board.field, c.from, 3));
        if (std::string_view(c.to) != "regular")
            replace(board, 1, 2, makeChip(board.field, c.to, 0));
        board.listener.clear();

        // The two Make functions return different pointer types, so one is cast to the base class
        // to give the conditional expression a common type.
        EngineMovePtr move(c.tap ? static_cast<EngineMove*>(InteractMoveUse::Make(1, 1))
                                 : InteractMoveSwap::Make(1, 1, 1, 2));
        MoveProcessor& moves = board.engine.moveProcessor();
        ASSERT_TRUE(moves.willAcceptMove(*move));
        EXPECT_TRUE(moves.submitMove(*move).valid);
        runTurn(board);
        EXPECT_EQ(board.engine.failure(), "");
        // Fuse reports are numbered 47 and 48, whereas a plain swap is 5 and a tap has no report.
        // A leading 4 therefore tells the combo rows from the rest.
        const bool combo = std::string_view(c.report).rfind("4", 0) == 0;
        EXPECT_EQ(count(board, "6 onChipsCombineBegin"), combo ? 1 : 0);
        // An empty string is found in every line, so counting it would give the length of the log
        // and not 1.
        if (*c.report) {
            EXPECT_EQ(count(board, c.report), 1);
        }
        // Only a lower bound, as the number of explosion lines is not what this test fixes.
        EXPECT_GE(count(board, c.fired), 1);
        EXPECT_EQ(count(board, "onTurnEnds"), 1);
        EXPECT_EQ(BracketChecker::Check(board.listener.lines()), std::vector<std::string>{});
        board.releasePendingMatches();
    }
}

TEST(ComboResponderTest, LookupNeedsBothChipsAndAKindThatCombines) {
    PieceRig rig(1, 2);
    Chip* line = makeChip(rig.field, "line", 0);
    Chip* omni = makeChip(rig.field, "omni", 0);
    Chip* regular = makeChip(rig.field, "regular", 1);
    ComboResponder& responder = rig.field.comboResponder();
    // A plain chip combines with the omni below but not with a line chip, so the kinds decide and
    // not merely the presence of a bonus.
    EXPECT_EQ(responder.getCombo(regular, line), nullptr);
    EXPECT_EQ(responder.getCombo(nullptr, omni), nullptr);
    EXPECT_EQ(responder.getCombo(omni, nullptr), nullptr);
    // The flag is true when the plain chip is the one moved, because the combo lists the omni
    // first.
    EXPECT_EQ(responder.getCombo(regular, omni), ComboResponse::Get(Combo::OmniRegular, true));
    EXPECT_EQ(responder.getCombo(omni, regular), ComboResponse::Get(Combo::OmniRegular, false));
    // These chips were never put into a cell, so nothing else disposes of them.
    for (Chip* chip : {line, omni, regular})
        chip->dispose();
}

namespace {

// A chip that reports an alternate kind without being of its class.
class AltKindChip final : public Chip {
public:
    static AltKindChip* Make(Field& field, const ChipKind& kind) {
        AltKindChip* chip = kestrel::FreeList<AltKindChip>::Shared().Take();
        chip->initialize(field);
        // Set on each Make, because an instance taken from the free list may still carry the kind
        // of its previous use.
        chip->kind = &kind;
        return chip;
    }
    void dispose() override {
        // The chip is released before it goes back to the list; once given, the same object can be
        // handed out again.
        releaseChip();
        kestrel::FreeList<AltKindChip>::Shared().Give(this);
    }
    const ChipKind* getKind() const override { return kind; }
    std::string getDescription() const override { return "altkind"; }

    const ChipKind* kind = nullptr;
};

}  // namespace

TEST(ComboResponderTest, AChipOfAnotherClassReportingAnAlternateKindIsAFault) {
    PieceRig rig(1, 2);
    EngineCell& from = rig.cell(0, 0);
    EngineCell& to = rig.cell(0, 1);
    // Lookup goes by the reported kind alone, so a combo is found for these impostors. The
    // mismatch comes to light only when processCombo needs the real classes.
    from.putChip(rig.field, AltKindChip::Make(rig.field, ChipKind::AltBomb));
    to.putChip(rig.field, AltKindChip::Make(rig.field, ChipKind::AltLine));
    rig.clear();
    const ComboResponse* response =
        rig.field.comboResponder().getCombo(from.currentChip, to.currentChip);
    ASSERT_EQ(response, ComboResponse::Get(Combo::AltBombLine, false));
    try {
        rig.field.comboResponder().processCombo(from, to, *response->combo(), false);
        // Reached only if processCombo returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "assertion_failed");
        // Searches for the sentence within the message, so extra text around it does not matter.
        EXPECT_NE(std::string(e.what()).find("a combo chip is not of the class its kind names"),
                  std::string::npos)
            << e.what();
    }
}
