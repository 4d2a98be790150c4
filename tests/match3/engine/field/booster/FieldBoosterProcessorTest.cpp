/*
 * Boosters are submitted to an engine on a 5x5 text board, and the results are read from the
 * cells, the running triggers and the recorded listener lines. A booster is reported when it is
 * submitted but acts in an event one tick later, so the tests submit, step the clock to a chosen
 * tick and then look. The place of a line in the transcript stands for its order in time, which is
 * how reports are compared with hits. One test replaces the listener with a log that groups
 * destroyed stones by tick. Tests run the rest of the turn with settle before they release the
 * pending matches.
 */
#include "match3/engine/field/booster/FieldBoosterProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// No match anywhere; the swap (0,2)-(1,2) would make one, so the board has a move.
constexpr const char* Board =
    "a b c a b\n"
    "c c a b c\n"
    "a b b c a\n"
    "b c a b c\n"
    "a b c a b\n";

// The constructor lets the board come to rest and then clears the listener, so line indices begin
// with what the test itself causes. The tests count ticks from the submission: a booster submitted
// on a fresh rig acts at tick 1.
struct BoosterRig {
    explicit BoosterRig(const char* text = Board) : board(text) {
        settle();
        board.listener.clear();
    }
    // Runs the turn, if one is running, to its end.
    void settle() {
        // The loop has two exits: the engine is ready for a move, or simulate reports completion.
        // When the engine is already ready, simulate isn't called at all and the clock stays where
        // it is.
        while (&board.engine.state() != &EngineState::ReadyForMove &&
               board.engine.simulate(board.engine.timestamp() + 100000) !=
                   Match3Engine::SimulationCompleted) {
        }
    }
    // Submits the booster; it must be accepted.
    void submit(const EngineMove& move) {
        // An ASSERT in a helper leaves just the helper, so after a refused move the calling test
        // still runs on with a failure recorded.
        ASSERT_TRUE(board.engine.moveProcessor().willAcceptMove(move));
        // Callers often pass a move held by a temporary pointer that dies at the end of their
        // statement, so the engine has to act later on a copy of its own.
        ASSERT_TRUE(board.engine.moveProcessor().submitMove(const_cast<EngineMove&>(move)).valid);
    }
    // Runs the events of the ticks before the tick.
    void runUntil(int32_t tick) { board.engine.simulate(tick); }
    // The arrows come out in the order of the field's running triggers, and other kinds of trigger
    // are skipped. The arrow test compares this order with the order of the sides.
    std::vector<ArrowTrigger*> arrows() const {
        std::vector<ArrowTrigger*> out;
        for (Trigger* t : board.field.runningTriggers()) {
            if (auto* arrow = dynamic_cast<ArrowTrigger*>(t))
                out.push_back(arrow);
        }
        return out;
    }
    // The index of the first line holding the text, or -1.
    int32_t lineOf(const std::string& text, size_t from = 0) const {
        // The text may stand anywhere in a line, so "onCover" also finds onCoverDestroyed. The -1
        // for a missing line is smaller than any index, so a check that one line comes after
        // another also fails when the later one is absent.
        const Lines& lines = board.listener.lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // Levels count down to zero: a stone of level 0 goes with one hit, while one of level 2 is at
    // level 1 after a mallet hit.
    CoverBound* stone(int32_t row, int32_t column, int32_t level) {
        CoverBound* cover = CoverBound::Make(board.field, CoverBound::TYPE_STONE, level, false);
        board.cell(row, column)->putCover(board.field, cover);
        return cover;
    }
    // A cast of null stays null, so an empty stone layer and a cover of another type both give
    // null here.
    const CoverBound* stoneAt(int32_t row, int32_t column) const {
        return dynamic_cast<const CoverBound*>(
            board.cell(row, column)->covers.find(CoverLayer::Stone));
    }

    AsciiBoard board;
};

TEST(FieldBoosterProcessorTest, TheBoosterIsReportedAtOnceAndActsOneTickLaterOnItsOwnCopy) {
    BoosterRig rig;
    rig.stone(2, 2, 2);
    EngineMovePtr hammer(BoosterHammerMove::Make(2, 2));
    rig.submit(*hammer);
    // The caller's move is pointed at row 0 after the submission. The hit must still land on
    // (2,2), and the cell (0,2) must stay unlocked.
    static_cast<BoosterHammerMove&>(*hammer).row = 0;
    const int32_t applied = rig.lineOf("onBoosterApplied");
    ASSERT_GE(applied, 0);
    EXPECT_EQ(rig.lineOf("onCover"), -1) << "nothing is hit before the next tick";
    // runUntil(1) stops short of the events of tick 1, where the booster waits; runUntil(2) below
    // runs them.
    rig.runUntil(1);
    EXPECT_EQ(rig.lineOf("onCover"), -1);
    rig.runUntil(2);
    EXPECT_GT(rig.lineOf("onCoverDestroyed"), applied) << "the hammer takes every level at once";
    // A stone of level 2 goes in one step: there is a report of its destruction but none for a
    // single level.
    EXPECT_EQ(rig.lineOf("onCoverBoundLevelDestroyed"), -1);
    EXPECT_EQ(rig.board.cell(0, 2)->releaseTimestamp, 0) << "the changed move object was not used";
    // The lock counts from tick 1, when the hammer acts, and not from the submission at tick 0.
    EXPECT_EQ(rig.board.cell(2, 2)->releaseTimestamp,
              1 + rig.board.field.constants().BoosterHammerLockTime);
    rig.settle();
    EXPECT_EQ(rig.stoneAt(2, 2), nullptr);
    rig.board.releasePendingMatches();
}

// A booster used while a cascade runs joins the running turn: no new turn, no move spent, and
// it acts one tick after the tick it came at.
TEST(FieldBoosterProcessorTest, ABoosterDuringACascadeJoinsTheRunningTurn) {
    BoosterRig rig;
    // The stone is the hammer's target later on. It stands in a corner away from the swap.
    rig.stone(4, 0, 0);
    // The swap brings the c of (0,2) down to (1,2), next to the c's at (1,0) and (1,1). That row
    // of three starts the cascade.
    rig.submit(*EngineMovePtr(InteractMoveSwap::Make(0, 2, 1, 2)));
    int32_t target = 0;
    // Steps of 100 ticks look for a moment when the engine takes a move although the turn still
    // runs. Completion on the way fails the test, since there would be no running turn to join,
    // and the limit of 100000 keeps the loop finite.
    do {
        target += 100;
        ASSERT_NE(rig.board.engine.simulate(target), Match3Engine::SimulationCompleted);
    } while (!rig.board.engine.canPerformMoveNow() && target < 100000);
    ASSERT_TRUE(rig.board.engine.canPerformMoveNow());
    const int32_t now = rig.board.engine.timestamp();
    // Read after the swap was submitted, so the comparison at the end shows the booster's cost
    // alone.
    const int32_t movesLeft = rig.board.engine.movesLeft;
    const int32_t turn = rig.board.engine.turn();
    // Without this, the reports of the swap's own turn would be found by the searches for
    // onTurnBegins and onTurnResets.
    rig.board.listener.clear();
    rig.submit(*EngineMovePtr(BoosterHammerMove::Make(4, 0)));
    EXPECT_EQ(rig.lineOf("onTurnBegins"), -1);
    EXPECT_EQ(rig.lineOf("onTurnResets"), -1);
    EXPECT_EQ(rig.board.engine.turn(), turn);
    EXPECT_EQ(rig.board.engine.timestamp(), now) << "the clock runs on";
    // The hammer acts at now + 1, and runUntil leaves out the tick it is given, hence now + 2.
    rig.runUntil(now + 2);
    EXPECT_GE(rig.lineOf("onCoverDestroyed"), 0);
    EXPECT_EQ(rig.board.cell(4, 0)->releaseTimestamp,
              now + 1 + rig.board.field.constants().BoosterHammerLockTime);
    rig.settle();
    EXPECT_EQ(rig.board.engine.movesLeft, movesLeft);
    rig.board.releasePendingMatches();
}

TEST(FieldBoosterProcessorTest, TheMalletTakesOneLevelAndLocksTheCellAsLongAsTheHammer) {
    BoosterRig rig;
    rig.stone(2, 2, 2);
    rig.submit(*EngineMovePtr(BoosterMalletMove::Make(2, 2)));
    rig.runUntil(2);
    ASSERT_NE(rig.stoneAt(2, 2), nullptr);
    // The mallet takes the stone from level 2 to level 1; the hammer destroys the same stone
    // outright.
    EXPECT_EQ(rig.stoneAt(2, 2)->level, 1);
    EXPECT_EQ(rig.board.cell(2, 2)->releaseTimestamp,
              1 + rig.board.field.constants().BoosterHammerLockTime);
    rig.settle();
    rig.board.releasePendingMatches();
}

// The arrows of one booster come in a fixed order, each reported before it starts, share one
// fresh tag with the hit of the centre cell, and that hit comes after them.
TEST(FieldBoosterProcessorTest, ArrowBoostersFireTheirArrowsInOrderUnderOneTagThenHitTheCentre) {
    struct Case {
        EngineMovePtr move;
        // The expected sides in the order the arrows are made, which differs between the boosters:
        // the cross starts at the right, the frog line at the left and the wand at the top.
        std::vector<const Side*> sides;
        int32_t hitID;
    };
    Case cases[] = {
        {EngineMovePtr(BoosterCrossMove::Make(2, 2)),
         {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top},
         HitSource::ID_BOOSTER_CROSS},
        {EngineMovePtr(BoosterFrogLineMove::Make(2, 2)),
         {&Side::Left, &Side::Right},
         HitSource::ID_BOOSTER_FROG_LINE},
        {EngineMovePtr(BoosterWandMove::Make(2, 2)),
         {&Side::Top, &Side::Bottom},
         HitSource::ID_BOOSTER_WAND},
    };
    for (Case& c : cases) {
        // A new rig for each case starts the clock, the transcript and the running triggers
        // afresh.
        BoosterRig rig;
        rig.stone(2, 2, 0);
        rig.submit(*c.move);
        // Peeked before the booster's event runs, so this is the tag the event will draw. All
        // arrows must carry it.
        const int32_t nextTag = rig.board.field.peekNextTag();
        rig.runUntil(2);
        const std::vector<ArrowTrigger*> arrows = rig.arrows();
        ASSERT_EQ(arrows.size(), c.sides.size()) << c.move->getTypeID();
        for (size_t i = 0; i < arrows.size(); ++i) {
            EXPECT_EQ(arrows[i]->side, c.sides[i]) << c.move->getTypeID() << " " << i;
            EXPECT_EQ(arrows[i]->tag, nextTag) << c.move->getTypeID();
            EXPECT_EQ(arrows[i]->hitSource->sourceId, c.hitID) << c.move->getTypeID();
            EXPECT_TRUE(arrows[i]->hardLock);
        }
        // Each spawn report comes before the next arrow's and all before the centre is hit.
        int32_t at = -1;
        for (size_t i = 0; i < arrows.size(); ++i) {
            const int32_t line =
                rig.lineOf("onBoosterCrossSpawnsArrow", static_cast<size_t>(at + 1));
            ASSERT_GT(line, at) << c.move->getTypeID();
            at = line;
        }
        EXPECT_EQ(rig.lineOf("onBoosterCrossSpawnsArrow", static_cast<size_t>(at + 1)), -1);
        // The board's one stone is at (2,2), so the first onCoverDestroyed marks the hit on the
        // centre.
        EXPECT_GT(rig.lineOf("onCoverDestroyed"), at) << c.move->getTypeID();
        rig.settle();
        EXPECT_EQ(rig.stoneAt(2, 2), nullptr) << c.move->getTypeID();
        rig.board.releasePendingMatches();
    }
}

// Beside the transcript, the cells whose stone went, grouped by the tick they went at.
struct HitLog final : RecordingListener {
    explicit HitLog(const Match3Engine& engine) : engine(engine) {}
    void onCoverDestroyed(Cover* cover, int32_t decayTimestamp) override {
        // The base class still records the line, which calls() reads later.
        RecordingListener::onCoverDestroyed(cover, decayTimestamp);
        const std::string at =
            std::to_string(cover->cell->row) + "," + std::to_string(cover->cell->column);
        // A new tick opens a new group, and further stones of the same tick are added to its
        // string. Four stones at one tick become one entry such as "2,3 3,2 2,1 1,2", in the order
        // they were hit.
        if (ticks.empty() || ticks.back() != engine.timestamp()) {
            ticks.push_back(engine.timestamp());
            groups.push_back(at);
        } else {
            groups.back() += " " + at;
        }
    }
    // The names of the booster's own reports, in order.
    Lines calls() const {
        Lines out;
        for (const std::string& line : lines()) {
            for (const char* name :
                 {"onBoosterApplied", "onBoosterCrossSpawnsArrow", "onCoverDestroyed", "onError"}) {
                if (line.find(name) != std::string::npos)
                    out.push_back(name);
            }
        }
        return out;
    }

    // Held by reference and read at each destroyed cover, so the engine has to outlive the log.
    const Match3Engine& engine;
    // Runs parallel to groups: ticks[i] is the tick at which the stones of groups[i] went.
    std::vector<int32_t> ticks;
    Lines groups;
};

// Every booster that hits, at the centre of a board with a one-level stone on each cell: the
// cells it reaches, the order of its hits (the centre at the tick after the submission, then
// the arrows' cells nearest first, in the order the arrows were made) and its reports.
TEST(FieldBoosterProcessorTest, EveryHittingBoosterOnAStoneBoardHitsItsCellsInOrder) {
    // Cells are written as "row,column". The second group reads right, bottom, left, top, and the
    // third repeats that order one cell further out.
    const Lines cross{"2,2", "2,3 3,2 2,1 1,2", "2,4 4,2 2,0 0,2"};
    const Lines frog{"2,2", "2,1 2,3", "2,0 2,4"};
    const Lines wand{"2,2", "1,2 3,2", "0,2 4,2"};
    // Builds the expected reports: one application, then the arrows, then the stones. The cross
    // gives 4 arrows and 9 stones, the centre plus two cells on each of four sides; the two-arrow
    // boosters give 5 stones.
    const auto callsOf = [](size_t arrows, size_t stones) {
        Lines out{"onBoosterApplied"};
        out.insert(out.end(), arrows, "onBoosterCrossSpawnsArrow");
        out.insert(out.end(), stones, "onCoverDestroyed");
        return out;
    };
    struct Case {
        EngineMovePtr move;
        Lines groups;
        Lines calls;
    };
    Case cases[] = {
        {EngineMovePtr(BoosterHammerMove::Make(2, 2)), {"2,2"}, callsOf(0, 1)},
        {EngineMovePtr(BoosterMalletMove::Make(2, 2)), {"2,2"}, callsOf(0, 1)},
        {EngineMovePtr(BoosterCrossMove::Make(2, 2)), cross, callsOf(4, 9)},
        {EngineMovePtr(BoosterFrogLineMove::Make(2, 2)), frog, callsOf(2, 5)},
        {EngineMovePtr(BoosterWandMove::Make(2, 2)), wand, callsOf(2, 5)},
    };
    for (Case& c : cases) {
        BoosterRig rig;
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t col = 0; col < 5; ++col)
                rig.stone(r, col, 0);
        }
        HitLog log(rig.board.engine);
        rig.board.engine.setListener(&log);
        rig.submit(*c.move);
        rig.settle();
        // The log is destroyed before the rig, so the engine gets the rig's own listener back
        // before the log goes out of scope.
        rig.board.engine.setListener(&rig.board.listener);
        EXPECT_EQ(log.groups, c.groups) << c.move->getTypeID();
        ASSERT_FALSE(log.ticks.empty()) << c.move->getTypeID();
        EXPECT_EQ(log.ticks.front(), 1) << c.move->getTypeID();
        EXPECT_EQ(log.calls(), c.calls) << c.move->getTypeID();
        rig.board.releasePendingMatches();
    }
}

TEST(FieldBoosterProcessorTest, TheHandSwapsTwoChipsThatMakeNoMatch) {
    BoosterRig rig;
    // The last row a b c a b becomes a b c b a, which lines up no three equal chips in a row or
    // column.
    rig.submit(*EngineMovePtr(BoosterHandMove::Make(4, 3, 4, 4)));
    EXPECT_EQ(rig.lineOf("onChipsSwap"), -1);
    rig.runUntil(2);
    const int32_t swap = rig.lineOf("onChipsSwap");
    // This also rules out -1 before the value is used as an index into the lines.
    ASSERT_GT(swap, rig.lineOf("onBoosterApplied"));
    EXPECT_NE(rig.board.listener.lines()[static_cast<size_t>(swap)].find("boosterHand"),
              std::string::npos)
        << rig.board.listener.lines()[static_cast<size_t>(swap)];
    // Both cells stay locked for the swap from the booster's tick on.
    const int32_t until = 1 + rig.board.field.constants().BoosterHandSwapTime + 1;
    EXPECT_EQ(rig.board.cell(4, 3)->releaseTimestamp, until);
    EXPECT_EQ(rig.board.cell(4, 4)->releaseTimestamp, until);
    rig.settle();
    EXPECT_EQ(rig.board.dumpChips(), "abcab\nccabc\nabbca\nbcabc\nabcba\n");
    EXPECT_EQ(rig.board.engine.movesLeft, 3);
}

// The shuffle booster is the field's reshuffle, with the same draws, one tick after it was
// applied.
TEST(FieldBoosterProcessorTest, TheShuffleReshufflesWithTheDrawsOfTheFieldsReshuffle) {
    BoosterRig played;
    played.submit(*EngineMovePtr(BoosterShuffleMove::Make()));
    played.runUntil(2);

    BoosterRig direct;
    // This board gets no booster move. The reshuffle is queued by hand at tick 1, the tick at
    // which the submitted booster acts on the other board.
    direct.board.engine.initializeBooster();
    direct.board.engine.queueEvent(
        1, TestEvent::Make(nullptr, "shuffle", Event::LAYER_NORMAL, true,
                           [&](Match3Engine& engine) { engine.field().reshuffle(); }));
    direct.runUntil(2);

    // Compared with the starting chips first: if neither board had been shuffled, the comparison
    // between the two would still hold.
    EXPECT_NE(played.board.dumpChips(), std::string("abcab\nccabc\nabbca\nbcabc\nabcab\n"));
    EXPECT_EQ(played.board.dumpChips(), direct.board.dumpChips());
    // Equal generator states show that both boards used up the same draws, which equal chips alone
    // would not prove.
    EXPECT_EQ(played.board.engine.rng().stateToString(), direct.board.engine.rng().stateToString());
    EXPECT_GT(played.lineOf("onReshuffleActions"), played.lineOf("onBoosterApplied"));
    played.settle();
    direct.settle();
    played.board.releasePendingMatches();
    direct.board.releasePendingMatches();
}

// A board changed in the tick between the submission and the booster event: a target that
// is gone makes the booster do nothing, and the listener hears of it.
TEST(FieldBoosterProcessorTest, ABoosterWhoseTargetHasGoneDoesNothingAndIsReported) {
    struct Case {
        EngineMovePtr move;
        const char* message;
    };
    // Every target lies in row 0, which the new frame of rows 1 to 4 leaves out. For the hand,
    // which has two cells, the message names the first.
    Case cases[] = {
        {EngineMovePtr(BoosterHammerMove::Make(0, 0)),
         "Booster 'hammer' at row 0, column 0 does nothing: its target is gone"},
        {EngineMovePtr(BoosterCrossMove::Make(0, 0)),
         "Booster 'cross' at row 0, column 0 does nothing: its target is gone"},
        {EngineMovePtr(BoosterHandMove::Make(0, 0, 0, 1)),
         "Booster 'hand' at row 0, column 0 does nothing: its target is gone"},
    };
    for (Case& c : cases) {
        BoosterRig rig;
        rig.submit(*c.move);
        // The frame moves off the first row before the booster acts.
        rig.board.field.setActiveFrame(1, 0, 4, 4);
        // Taken after the frame has moved, so a difference could come only from the booster.
        const std::string before = rig.board.dumpChips();
        rig.runUntil(2);
        EXPECT_EQ(rig.board.dumpChips(), before) << c.message;
        EXPECT_TRUE(rig.arrows().empty()) << c.message;
        const int32_t error = rig.lineOf("onError");
        ASSERT_GE(error, 0) << c.message;
        EXPECT_EQ(rig.board.listener.lines()[static_cast<size_t>(error)],
                  std::string("1 onError(\"booster_target_gone\", \"") + c.message + "\", none)");
        rig.settle();
        rig.board.releasePendingMatches();
    }
}

TEST(FieldBoosterProcessorTest, AKindTheProcessorDoesNotKnowIsAnInternalError) {
    // A booster type declared inside the test, so the processor has no branch for it.
    struct Unknown final : BoosterMove {
        EngineMovePtr clone() const override { return EngineMovePtr(new Unknown()); }
        std::string_view getTypeID() const override { return "unknown"; }
        void writeData(kestrel::IStore&) const override {}
    } unknown;
    BoosterRig rig;
    try {
        // The move goes straight to the field's processor, so the acceptance check of a submission
        // isn't involved.
        rig.board.field.boosters().process(unknown);
        // Reached only when process returns without throwing.
        ADD_FAILURE();
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.why(), "unknown booster move");
    }
}

}  // namespace
