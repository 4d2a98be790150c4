// The field's calls to the game scripts' callback table: one protected call per key, the
// quest event stream and the player's think times.

#include "match3/game/field/callback/GameFieldCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/callback/MoveTimings.h"
#include "match3/game/field/callback/QuestEvents.h"
#include "match3/game/field/callback/QuestProperties.h"
#include "match3/level/Color.h"
#include "platform/Platform.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

// A clock that stands still until the test moves it. It installs itself as the platform's clock
// when made and puts the earlier services back when destroyed, so it must outlive the code that
// reads the time.
class TestClock : public kestrel::platform::IClock {
public:
    // install returns the services that were in place, which the destructor needs to restore them.
    TestClock() { previous_ = kestrel::platform::Platform::install({this}); }
    ~TestClock() override { kestrel::platform::Platform::install(previous_); }
    int64_t nowMs() override { return now; }

    int64_t now = 5000;

private:
    kestrel::platform::Services previous_;
};

class GameFieldCallbackTest : public ::testing::Test {
protected:
    // Starts the harness with the given Lua source for the callback table. The source has to be
    // set before the harness starts, so tests call this first.
    void start(const std::string& source = "") {
        harness.callbackSource = source;
        harness.start();
    }
    GameFieldCallback& callback() { return harness.field().gameCallback; }
    kestrel::LuaState& lua() { return *harness.resources().lua; }

    FieldHarness harness;
};

TEST_F(GameFieldCallbackTest, ThinkTimesAreTenthsOfTheirMillisecondsCappedAndBatched) {
    start();
    TestClock clock;
    MoveTimings timings(callback());
    struct Case {
        int64_t elapsedMs;
        Lines sent;
    };
    // Milliseconds are divided by ten and cut: 1234 becomes 123. 400000 would be 40000 and is
    // capped at 30000. A wait of 86400000 ms, a full day, is dropped altogether, while one
    // millisecond less is kept and capped. A negative time, from a clock set back, is dropped too,
    // but zero is a valid time and is sent.
    for (const Case& c :
         {Case{1234, {"submit_timings({123})"}}, Case{400000, {"submit_timings({30000})"}},
          Case{86400000, {}}, Case{86399999, {"submit_timings({30000})"}}, Case{-1, {}},
          Case{0, {"submit_timings({0})"}}}) {
        SCOPED_TRACE(c.elapsedMs);
        timings.onReadyToMove();
        clock.now += c.elapsedMs;
        timings.onMoveSubmitted();
        // Sends whatever is queued; with a dropped time the queue is empty and no call is made.
        timings.submit();
        EXPECT_EQ(harness.takeCalls(), c.sent);
    }
    // A second move before the next measurement starts adds nothing.
    timings.onReadyToMove();
    // The first move closes the measurement at 500 ms, which gives 50. Had the second move counted
    // as well, a 100 would follow it in the queue.
    clock.now += 500;
    timings.onMoveSubmitted();
    clock.now += 500;
    timings.onMoveSubmitted();
    EXPECT_EQ(timings.queued(), (std::vector<int32_t>{50}));
    // The 21st think time sends all 21 and empties the list.
    for (int i = 2; i <= 21; ++i) {
        timings.onReadyToMove();
        // Waiting 10 * i ms queues the value i, so the numbers sent also show their order. The 50
        // from above is still queued as the first entry.
        clock.now += 10 * i;
        timings.onMoveSubmitted();
        // Up to twenty entries nothing goes out by itself; the next one triggers the send without
        // a call to submit.
        if (i < 21) {
            EXPECT_TRUE(harness.takeCalls().empty());
        }
    }
    EXPECT_EQ(harness.takeCalls(),
              (Lines{"submit_timings({50,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21})"}));
    EXPECT_TRUE(timings.queued().empty());
    timings.submit();
    EXPECT_TRUE(harness.takeCalls().empty());
}

TEST_F(GameFieldCallbackTest, EachKeyIsOneCallWithItsArgumentsAndTheStackStaysAsItWas) {
    start();
    // The height of the Lua stack is compared again after the calls, since a value left behind by
    // any of them would pile up over a game.
    const int top = lua().getTop();
    callback().finish(2.5);
    callback().showGlobalEffect("booster_hammer");
    // An empty tutorial name is not passed on: the expected calls below hold only the one for
    // tut_swap.
    callback().recordSwapTutorial("");
    callback().recordSwapTutorial("tut_swap");
    callback().onNonblockingMove();
    // The results are shared objects and are compared by address, not by content.
    EXPECT_EQ(&callback().getTutorialHint("tut_swap"), &TutorialHintResult::None);
    EXPECT_EQ(callback().playSound("pop"), nullptr);
    EXPECT_EQ(lua().getTop(), top);
    EXPECT_EQ(harness.takeCalls(), (Lines{"finish(2.5)", "global_effect(booster_hammer)",
                                          "record_swap_tutorial(tut_swap)", "on_nonblocking_move()",
                                          "get_tutorial_hint(tut_swap)", "play_sound(pop)"}));
    // The opponent's field plays no sound and does not ask Lua.
    FieldHarness opponent(FieldHarness::Gpu::Headless, false);
    // A second harness whose field is not the player's; its callback table has to stay untouched.
    opponent.start();
    EXPECT_EQ(opponent.field().play_sound("pop"), nullptr);
    EXPECT_TRUE(opponent.takeCalls().empty());
}

TEST_F(GameFieldCallbackTest, TutorialHintAnswersMapToTheirResultAndAnythingElseToNone) {
    // The answers are looked up by id, so an id without an entry returns nil. "Hard" differs from
    // a known answer only by its capital and 3 is not a string, and both have to fall back to
    // None.
    start(R"lua(
        local answers = { a = "suppress", b = "soft", c = "soft_fast", d = "hard", e = "Hard",
                          f = 3 }
        return { get_tutorial_hint = function(id) return answers[id] end }
    )lua");
    struct Case {
        const char* id;
        const TutorialHintResult* result;
    };
    for (const Case& c :
         {Case{"a", &TutorialHintResult::Suppress}, Case{"b", &TutorialHintResult::Soft},
          Case{"c", &TutorialHintResult::SoftFast}, Case{"d", &TutorialHintResult::Hard},
          Case{"e", &TutorialHintResult::None}, Case{"f", &TutorialHintResult::None},
          Case{"none", &TutorialHintResult::None}})
        EXPECT_EQ(&callback().getTutorialHint(c.id), c.result) << c.id;
}

TEST_F(GameFieldCallbackTest, ATableWithoutTheKeysOnlyLogsEachCall) {
    // With an empty table every key is nil and each call fails, but the failure is logged and does
    // not reach the caller as an exception.
    start("return {}");
    testing_support::LogCapture capture;
    const int top = lua().getTop();
    callback().finish(0);
    EXPECT_EQ(&callback().getTutorialHint("x"), &TutorialHintResult::None);
    GameField& field = harness.field();
    // Quest calls other than undo go out only on the player's field, so without this the last
    // three errors would not appear.
    field.setInteractive(true);
    field.quests.startTurn();
    field.raise("score").add("n", 1).submit();
    EXPECT_EQ(lua().getTop(), top);
    Lines contexts;
    // Keeps only the Lua errors and of each only the text before the first colon, which names the
    // call; the rest of the message is left out of the comparison.
    for (const auto& line : capture.at("error"))
        if (line.sender == "lua")
            contexts.push_back(line.text.substr(0, line.text.find(':')));
    // startTurn accounts for two of these lines: it commits the turn before and then starts the
    // new one, in that order.
    EXPECT_EQ(contexts, (Lines{"Lua error in field callback finish call",
                               "Lua error in get_tutorial_hint", "Lua error in quest commit",
                               "Lua error in quest start", "Lua error in quest event"}));
}

TEST_F(GameFieldCallbackTest, QuestEventsKeepTheirPropertiesUntilSubmitAndGoOutOnlyForThePlayer) {
    start();
    GameField& field = harness.field();
    const int top = lua().getTop();
    // The opponent's field: inert events touch nothing.
    field.raise("score").add("color", "red").submit();
    EXPECT_EQ(lua().getTop(), top);
    EXPECT_TRUE(harness.takeCalls().empty());

    field.setInteractive(true);
    // An event given up before submit (an exception while its properties were read) leaves
    // the stack as it was, and the next event goes out alone.
    QuestEvent& abandoned = field.raise("chip_destroy").add("type", "chip");
    // The event holds its properties, yet the stack height is unchanged, so they are not kept on
    // the Lua stack between the calls.
    EXPECT_TRUE(abandoned.bound());
    EXPECT_EQ(lua().getTop(), top);
    // A property set twice keeps the later value, so first arrives as 5 and not 4. The abandoned
    // event's type must not appear in this table either.
    field.raise("make_combo").add("first", 4).add("second", 7).add("first", 5).submit();
    EXPECT_EQ(lua().getTop(), top);
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_raise(make_combo,{first=5,second=7},1)"}));
    // Undo goes out on every field; commit and start only on the player's.
    field.quests.undo();
    // From here on the field is no longer the player's, so of the three calls below only the undo
    // reaches Lua.
    field.setInteractive(false);
    field.quests.undo();
    field.quests.startTurn();
    field.quests.commit();
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_undo_turn()", "quest_undo_turn()"}));
}

// A plate of no kind: the engine has no description for it.
struct NamelessPlate : Plate {
    // The test keeps this plate as a local variable, so there is nothing to release here.
    void dispose() override {}
};

TEST_F(GameFieldCallbackTest, QuestEventsTellOfTheirPiecesColourFishKindAndBee) {
    start();
    harness.loadGame(GEMVALE_TEST_DATA "/../../data/levels/demo.match3", 1);
    GameField& field = harness.field();
    field.setInteractive(true);
    // Throws away the calls made while the level was loading, so that the list below holds only
    // the events raised here.
    harness.takeCalls();
    Match3Engine& engine = harness.engine();
    Field& board = engine.field();
    const EngineColor* slot = engine.colors().atIndex(2);
    // The colour in this slot comes from the loaded game, so its name is read from the engine
    // instead of being written into the expected text.
    const std::string shown(slot->visualColor->getName());

    NormalChip* red = NormalChip::Make(board);
    red->withColor(slot);
    NormalChip* fish = NormalChip::Make(board);
    fish->makeFishy();
    CoverBound* honey = CoverBound::Make(board, CoverBound::TYPE_HONEY, 0, true);
    CoverBound* stone = CoverBound::Make(board, CoverBound::TYPE_STONE, 0, true);
    TileEngineIce* ice = TileEngineIce::Make(board, 1);
    PlateBlocker* plate = PlateBlocker::Make();
    // Each helper adds the piece's properties to the event it is given and returns that event, so
    // submit can follow directly. The coloured chip sends its colour, while the fish below sends
    // fish=1 and no colour.
    fillChipQuestProperties(field.raise("chip_destroy"), *red).submit();
    fillChipQuestProperties(field.raise("chip_destroy"), *fish).submit();
    fillCoverQuestProperties(field.raise("cover_destroy"), *honey).submit();
    fillCoverQuestProperties(field.raise("cover_destroy"), *stone).submit();
    fillTileQuestProperties(field.raise("tile_destroy"), *ice).submit();
    fillBorderQuestProperties(field.raise("plate_destroy"), *plate).submit();
    // Both covers carry bee=1, but only the honey one has the type honeybee; the stone one is sent
    // under its own description.
    EXPECT_EQ(harness.takeCalls(),
              (Lines{"quest_raise(chip_destroy,{color=" + shown + ",type=regular},1)",
                     "quest_raise(chip_destroy,{fish=1,type=regular},1)",
                     "quest_raise(cover_destroy,{bee=1,type=honeybee},1)",
                     "quest_raise(cover_destroy,{bee=1,type=" + stone->getDescription() + "},1)",
                     "quest_raise(tile_destroy,{type=ice},1)",
                     "quest_raise(plate_destroy,{type=blocker},1)"}));

    // A piece without a description stops its event before anything reaches Lua; on the
    // opponent's field nothing of the piece is read.
    NamelessPlate nameless;
    const int top = lua().getTop();
    // The exception leaves an event that was raised but never submitted. The plain score event
    // after it must go out with an empty table, which shows that nothing was carried over.
    EXPECT_ANY_THROW(fillBorderQuestProperties(field.raise("plate_destroy"), nameless));
    EXPECT_EQ(lua().getTop(), top);
    field.raise("score").submit();
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_raise(score,{},1)"}));
    field.setInteractive(false);
    // The same plate that threw above passes here, because the event is inert and the helper does
    // not ask the piece for its description.
    fillBorderQuestProperties(field.raise("plate_destroy"), nameless).submit();
    EXPECT_TRUE(harness.takeCalls().empty());

    // The pieces were made for this test and never placed in a cell, so the test disposes them
    // itself.
    for (Chip* chip : {static_cast<Chip*>(red), static_cast<Chip*>(fish)})
        chip->dispose();
    honey->dispose();
    stone->dispose();
    ice->dispose();
    plate->dispose();
}

}  // namespace
}  // namespace match3
