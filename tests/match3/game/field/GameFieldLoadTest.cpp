// Loading a field from its engine and clearing it: the order in which a reset clears and a
// reload rebuilds, the state a reload takes from the engine, the checkpoint a load asks for,
// and the engine's camera, "Say" and "Wait" reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/hint/HintType.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellMappings.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/AbstractBot.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/ITaskObserver.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/wave/WaveSpawner.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/Side.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/SampleLevels.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr double Frame = 1.0 / 60;

// The part of the field that a reset clears, as one line.
std::string Snapshot(GameField& f) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "ff=%g torn=%d shout=%d speech=%zu chip=%d | state=%d ready=%d cause=%d "
                  "request=%d | anchors=%zu | camera=%d triggers=%zu hold=%g",
                  f.clock().fastForwardSpeed(), f.isTornDown(), f.shoutouts().isBlocking(),
                  f.speech.queued(), f.chipEvents.target() != nullptr, f.state(),
                  f.interaction.readyForMove(), f.eventContext.current(),
                  f.hinter.requestedHint() != nullptr, f.cells().cellMappings().anchorCount(),
                  f.camera.isActive(), f.clock().delayedTriggerCount(), f.clock().engineDelay());
    return text;
}

// Notes what the field tells the screen's layers, with the field as it is at that moment.
struct Spy : GameScreenOverlay, ITaskObserver, FieldHarness::Observer {
    void reset() override { told.push_back("overlay reset: " + Snapshot(*field)); }
    void resetHighlight(int32_t priority, bool, const FieldRegion*) override {
        told.push_back("highlight " + std::to_string(priority) + ": " + Snapshot(*field));
    }
    void loadTasks(Match3Engine&, GoalTaskList&) override { told.push_back("tasks"); }
    void onReloaded(GameField&) override { told.push_back("reloaded"); }
    void onGameEnded(GameField&) override { told.push_back("game_ended"); }

    GameField* field = nullptr;
    // In call order, with the removals of RemovalSpy objects made over it.
    Lines told;
};

// A field object that notes the field as it is when the object is removed.
class RemovalSpy : public FieldObject {
public:
    explicit RemovalSpy(Lines& lines) : lines_(lines) { initializeFieldObject(); }
    ~RemovalSpy() override {
        if (containerTransform() != nullptr)
            FieldObject::destroy();
    }
    void onRemovedFromField() override {
        lines_.push_back("object removed: " + Snapshot(*field()));
        FieldObject::onRemovedFromField();
    }
    void dispose() override { FieldObject::destroy(); }

private:
    Lines& lines_;
};

class DisposalNotingBot : public AbstractBot {
public:
    void update(double, bool) override {}
    void dispose() override { disposed = true; }
    bool disposed = false;
};

// Every report of the engine goes through `hear`; the first one heard while armed runs `fire`
// (as the engine's own report would, from inside the step).
class FireOnFirstReport : public IMatch3EngineListener {
public:
#define LOAD_TEST_HEAR(slot, name, role, partner, params, args) \
    void name params override {                                 \
        ignore args;                                            \
        hear();                                                 \
    }
    MATCH3_LISTENER_SLOTS(LOAD_TEST_HEAR)
#undef LOAD_TEST_HEAR

    std::function<void()> fire;

private:
    template <class... T>
    static void ignore(const T&...) {}
    void hear() {
        if (auto run = std::exchange(fire, nullptr))
            run();
    }
};

class GameFieldLoadTest : public ::testing::Test {
protected:
    void SetUp() override { harness.start(); }

    GameField& field() { return harness.field(); }
    Match3Engine& engine() { return harness.engine(); }
    bool ready() { return field().state() == GameField::StateReadyForMove; }
    // The demo game with its opening played, waiting for a move.
    void openDemo(bool interactive = true, IMatch3EngineListener* recorder = nullptr) {
        harness.loadGame(Demo, 1, FieldHarness::ConstantsFile, recorder);
        field().setInteractive(interactive);
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
        harness.observer().taken();
        harness.takeCalls();
    }
    // The demo played to its end without reaching its goal.
    void playDemoToItsEnd() {
        harness.environment.scoreGoal = 1000000;
        openDemo();
        engine().movesLeft = 1;
        ASSERT_TRUE(harness.submitBestMove());
        ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
        harness.observer().taken();
        harness.takeCalls();
    }
    void watch() {
        spy.field = &field();
        field().setOverlay(&spy);
        field().setTaskObserver(&spy);
        field().setObserver(&spy);
    }
    void TearDown() override {
        field().setOverlay(nullptr);
        field().setTaskObserver(nullptr);
        field().setObserver(&harness.observer());
    }

    FieldHarness harness;
    Spy spy;
};

TEST_F(GameFieldLoadTest, AResetClearsFlagsThenCompanionsThenStateThenMapsAndObjectsThenCamera) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    // Everything a reset clears, set.
    field().clock().enableFastForward();
    field().update(1, false);
    field().tearDown();
    ASSERT_TRUE(field().shoutouts().startShoutout("WellDone"));
    SpeechInfo* modal = SpeechInfo::Make("Hello", nullptr);
    field().speech.addModal(*modal);
    modal->dispose();
    field().onChipTriggersEventBegin(reinterpret_cast<Chip*>(0x10), nullptr);
    field().onExplosionPropagateBegin(nullptr, nullptr);
    field().hinter.requestHint(&HintType::Move);
    field().startProcessing();
    field().clock().addDelay(0.5);
    field().clock().run_delayed(1, [] {});
    RemovalSpy object(spy.told);
    field().addObject(object);
    watch();
    harness.takeCalls();
    const std::string before = Snapshot(field());
    EXPECT_EQ(before, "ff=1.16667 torn=1 shout=1 speech=1 chip=1 | state=3 ready=1 cause=" +
                          std::to_string(EventContext::EXPLOSION) +
                          " request=1 | anchors=81 | camera=1 triggers=1 hold=0.5");

    field().reset();
    const std::string cause = std::to_string(EventContext::EXPLOSION);
    EXPECT_EQ(spy.told,
              (Lines{"overlay reset: ff=1 torn=0 shout=0 speech=0 chip=0 | state=3 ready=1 "
                     "cause=" +
                         cause + " request=1 | anchors=81 | camera=1 triggers=1 hold=0.5",
                     "object removed: ff=1 torn=0 shout=0 speech=0 chip=0 | state=0 ready=0 "
                     "cause=0 request=0 | anchors=0 | camera=1 triggers=1 hold=0.5"}));
    EXPECT_EQ(Snapshot(field()),
              "ff=1 torn=0 shout=0 speech=0 chip=0 | state=0 ready=0 cause=0 request=0 | "
              "anchors=0 | camera=0 triggers=0 hold=0");
    EXPECT_EQ(field().objectCount(), 0u);
    EXPECT_TRUE(field().camera.loadedFrame().isEmpty());
    // The quest stream's undo is the only script call.
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_undo_turn()"}));
}

TEST_F(GameFieldLoadTest, AReloadBuildsTheBoardAndStateBeforeTellingTheScreen) {
    struct Case {
        bool interactive;
        Lines told;
    };
    // Board and state are in place when the screen hears of them, and stay so.
    const std::string loaded =
        "ff=1 torn=0 shout=0 speech=0 chip=0 | state=1 ready=1 cause=0 request=0 | anchors=81 | "
        "camera=1 triggers=0 hold=0";
    for (const Case& c : {Case{true, {"highlight 1000: " + loaded, "tasks", "reloaded"}},
                          Case{false, {"tasks", "reloaded"}}}) {
        SCOPED_TRACE(c.interactive);
        ASSERT_NO_FATAL_FAILURE(openDemo(c.interactive));
        watch();
        spy.told.clear();
        field().reloadFromEngine();
        ASSERT_FALSE(spy.told.empty());
        EXPECT_EQ(spy.told.front().rfind("overlay reset: ", 0), 0u);
        EXPECT_EQ(Lines(spy.told.begin() + 1, spy.told.end()), c.told);
        EXPECT_EQ(Snapshot(field()), loaded);
        TearDown();
    }
}

TEST_F(GameFieldLoadTest, AReloadOfAnEngineAtGameOverEndsWithoutEndReportsOrFinish) {
    ASSERT_NO_FATAL_FAILURE(playDemoToItsEnd());
    ASSERT_EQ(&engine().state(), &EngineState::GameOver);
    watch();
    field().reloadFromEngine();
    EXPECT_EQ(field().state(), GameField::StateEnded);
    EXPECT_FALSE(field().interaction.readyForMove());
    for (int i = 0; i < 30; ++i)
        harness.step(Frame);
    EXPECT_EQ(field().state(), GameField::StateEnded);
    EXPECT_EQ(std::count(spy.told.begin(), spy.told.end(), "game_ended"), 0);
    const Lines calls = harness.takeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("finish(", 0) == 0; }),
              0);
    EXPECT_EQ(calls, (Lines{"quest_undo_turn()"}));
}

// A game's start loads an engine mid-turn, whose first wait stores a checkpoint; a restored
// engine is already waiting for a move and asks for none.
TEST_F(GameFieldLoadTest, OnlyAnEngineLoadedMidTurnAsksForACheckpoint) {
    DisposalNotingBot bot;
    // Mid-turn: the start of a game.
    harness.loadGame(Demo, 1);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    EXPECT_EQ(field().record.checkpoints(), 0);
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    EXPECT_EQ(field().record.checkpoints(), 1);

    // Ready for a move: the engine the field already shows, loaded again.
    field().setBot(&bot);
    field().loadFromEngine();
    EXPECT_EQ(field().bot(), nullptr);
    EXPECT_FALSE(bot.disposed);
    EXPECT_EQ(field().record.checkpoints(), 0) << "the record starts again";
    EXPECT_TRUE(ready());
    EXPECT_TRUE(field().allowTutorialHint());
    for (int i = 0; i < 30; ++i)
        harness.step(Frame);
    EXPECT_TRUE(ready());
    EXPECT_EQ(field().record.checkpoints(), 0);
}

// Processing with nothing else holding the engine: a hold elapses twice a frame.
TEST_F(GameFieldLoadTest, AWaitOfTwoSecondsLetsTheEngineStepAgainAfterOneSecond) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    ASSERT_TRUE(harness.submitBestMove());
    field().onUIWait(2);
    EXPECT_EQ(field().clock().engineDelay(), 2);
    const int32_t start = engine().timestamp();
    for (int i = 0; i < 8; ++i)
        harness.step(0.125);
    EXPECT_EQ(engine().timestamp(), start) << "held for 1 s of frame time";
    EXPECT_EQ(field().clock().engineDelay(), 0);
    harness.step(0.125);
    EXPECT_GT(engine().timestamp(), start);
}

TEST_F(GameFieldLoadTest, AWaitSetsTheHoldOnThePlayersFieldAndSayLogsTheMessage) {
    struct Case {
        const char* name;
        bool interactive;
        double seconds;
        double hold;
        Lines warnings;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Lines refused{
        "Wait: the time is not a finite number of seconds; the field is not held for it"};
    ASSERT_NO_FATAL_FAILURE(openDemo());
    for (const Case& c :
         {Case{"shorter than the pending hold", true, 0.5, 0.5, {}}, Case{"longer", true, 3, 3, {}},
          Case{"negative", true, -1, -1, {}}, Case{"not a number", true, nan, 1, refused},
          Case{"endless", true, inf, 1, refused}, Case{"opponent", false, 0.5, 1, {}},
          Case{"opponent, not a number", false, nan, 1, {}}}) {
        SCOPED_TRACE(c.name);
        field().reset();
        field().setInteractive(c.interactive);
        field().clock().addDelay(1);
        testing_support::LogCapture capture;
        field().onUIWait(c.seconds);
        EXPECT_EQ(field().clock().engineDelay(), c.hold);
        Lines warnings;
        for (const auto& line : capture.at("warning")) {
            EXPECT_EQ(line.sender, "game");
            warnings.push_back(line.text);
        }
        EXPECT_EQ(warnings, c.warnings);
        // A refused time leaves the hold working: a longer one still raises it.
        field().clock().addDelay(5);
        EXPECT_EQ(field().clock().engineDelay(), 5);
    }
    for (bool interactive : {true, false}) {
        field().setInteractive(interactive);
        testing_support::LogCapture capture;
        field().onMessageSay("Clear the stones!");
        const auto& warnings = capture.at("warning");
        if (interactive) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].sender, "game");
            EXPECT_EQ(warnings[0].text, "Message: Clear the stones!");
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

// Each report fired from inside the engine's step, where the engine checks its hold.
TEST_F(GameFieldLoadTest, CameraSayAndWaitReportsHoldTheEngineButUnlockAndTheOpponentsDoNot) {
    struct Case {
        const char* name;
        void (*report)(GameField&, Match3Engine&);
        bool interactive;
        bool held;
        bool unlocked;
        bool moving;
    };
    static FieldFrame below;
    below.setFrom(9, 0, 17, 8);
    const auto frame = [](GameField& f, Match3Engine&) { f.onMoveFieldFrame(&below); };
    const auto lock = [](GameField& f, Match3Engine&) {
        f.camera.setUnlocked(true);
        f.onCameraLock();
    };
    const auto unlock = [](GameField& f, Match3Engine&) { f.onCameraUnlock(); };
    const auto resize = [](GameField& f, Match3Engine&) { f.onCameraResize(11, 7); };
    const auto say = [](GameField& f, Match3Engine&) { f.onMessageSay("Hello"); };
    const auto wait = [](GameField& f, Match3Engine&) { f.onUIWait(0); };
    const auto none = [](GameField&, Match3Engine&) {};
    for (const Case& c :
         {Case{"nothing", none, true, false, false, false},
          Case{"new frame", frame, true, true, false, true},
          Case{"lock", lock, true, true, false, false},
          Case{"unlock", unlock, true, false, true, false},
          Case{"resize", resize, true, true, true, true},
          Case{"say", say, true, true, false, false}, Case{"wait", wait, true, true, false, false},
          Case{"say, opponent", say, false, false, false, false},
          Case{"wait, opponent", wait, false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        FireOnFirstReport recorder;
        ASSERT_NO_FATAL_FAILURE(openDemo(c.interactive, &recorder));
        ASSERT_TRUE(harness.submitBestMove());
        testing_support::LogCapture capture;
        GameField& f = field();
        Match3Engine& e = engine();
        recorder.fire = [&] { c.report(f, e); };
        const int32_t result = e.simulate(e.timestamp() + 100000);
        EXPECT_FALSE(recorder.fire) << "the step made a report";
        EXPECT_EQ(result == Match3Engine::SimulationYieldEarlier, c.held) << result;
        EXPECT_EQ(f.camera.unlocked(), c.unlocked);
        EXPECT_EQ(f.camera.isMoving(), c.moving);
        EXPECT_EQ(f.state(), GameField::StateProcessing) << "the state stays";
    }
}

TEST_F(GameFieldLoadTest, AMoveAlongZonesUnlocksTheCameraAndAMissingFrameIsReported) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    const std::vector<EngineZone*> nowhere{nullptr};
    testing_support::LogCapture capture;
    field().onMoveFieldFrame(nullptr);
    field().onCameraMove(nowhere);
    Lines reported;
    for (const auto& line : capture.at("warning"))
        if (line.text.rfind("Match3 engine error", 0) == 0)
            reported.push_back(line.text);
    ASSERT_EQ(reported.size(), 1u) << "one report after each reset";
    EXPECT_EQ(reported[0],
              "Match3 engine error 'report_failed'[null]: onMoveFieldFrame failed: "
              "onMoveFieldFrame without a frame");
    // The path was refused after the unlock.
    EXPECT_TRUE(field().camera.unlocked());
    EXPECT_FALSE(field().camera.isMoving());
    EXPECT_TRUE(ready());
}

// The level script's own Wait holds the player's field for its time; the opponent's field
// plays on.
TEST_F(GameFieldLoadTest, TheLevelScriptsWaitsHoldThePlayersFieldOnly) {
    const std::unique_ptr<EngineConstants> constants =
        PlayFiles::ReadConstants(FieldHarness::ConstantsFile);
    LevelInstance instance;
    instance.level = SampleLevels::Scripted();
    instance.seed = 3;
    int framesToReady[2] = {0, 0};
    // Where the player's field shows the script's Say, which holds its engine for the rest of
    // the frame.
    const kestrel::DisplayRef<GameScreenOverlay> overlay =
        kestrel::DisplayObject::Make<GameScreenOverlay>();
    for (bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        harness.loadGame(instance, *constants);
        field().setInteractive(interactive);
        field().setOverlay(overlay.get());
        harness.step(Frame);
        // On the player's field the engine's clearing of the highlight, before the script
        // starts, holds the engine for the rest of the first frame.
        if (interactive)
            harness.step(Frame);
        // The script's start waits 1 s at once; the opponent's script goes on to its wave,
        // whose sweep holds the engine.
        EXPECT_EQ(
            field().clock().engineDelay(),
            interactive ? 1 : field().waveSpawner.latestStart() + field().constants.WaveSpawnTime);
        int frames = interactive ? 2 : 1;
        while (frames < 5000 && !ready()) {
            harness.step(Frame);
            ++frames;
        }
        framesToReady[interactive ? 0 : 1] = frames;
        // The script's Camera.Move to its frame unlocks the camera on both fields.
        EXPECT_TRUE(field().camera.unlocked());
    }
    // The opponent's script goes on in the same step; both fields wait for the sweeps of the
    // waves. Each of the opening's two waits, 1 s and 0.5 s, holds the player's engine for the
    // rest of the frame it is made in, then for its time at twice the frame rate while
    // processing: 30 and 15 frames of 1/60 s more, after the frame of the highlight's hold.
    EXPECT_LT(framesToReady[1], 5000);
    EXPECT_EQ(framesToReady[0] - framesToReady[1], 1 + (1 + 30) + (1 + 15));
    field().setOverlay(nullptr);
}

// A lent engine mid-turn on a small board with a plate: its cells' anchors and the plate's
// object come from the camera's load of the active frame, and every reload makes them anew.
TEST(GameFieldLoadBoardTest, AReloadRemovesTheBoardsObjectsUnmappedAndLoadsThemOnceMore) {
    testing::AsciiBoard board{R"(
        a b c
        c a b
    )"};
    GameFieldResources resources;
    OrderTokenPool pool;
    GameField field(resources, true, pool);
    field.engine = &board.engine;
    PlateBlocker* plate = PlateBlocker::Make();
    board.field.borderSet.getOrCreateBorder(0, 1, Side::Right)->putPlate(board.field, plate);
    ASSERT_EQ(&board.engine.state(), &EngineState::Yield);

    field.reloadFromEngine();
    EXPECT_EQ(field.state(), GameField::StateProcessing);
    EXPECT_TRUE(field.interaction.readyForMove());
    EXPECT_EQ(field.cells().cellMappings().anchorCount(), 6u);
    ASSERT_NE(field.plates.objectOf(*plate), nullptr);
    const size_t loaded = field.objectCount();
    EXPECT_EQ(loaded, 13u) << "six anchors, their six chips and the plate";

    // At each removal, neither the cell nor the plate it stood for is mapped any more.
    Lines lines;
    RemovalSpy spy(lines);
    field.addObject(spy);
    field.reloadFromEngine();
    EXPECT_EQ(lines, (Lines{"object removed: ff=1 torn=0 shout=0 speech=0 chip=0 | state=0 "
                            "ready=0 cause=0 request=0 | anchors=0 | camera=1 triggers=0 hold=0"}));
    EXPECT_EQ(field.objectCount(), loaded) << "nothing doubled, nothing left behind";
    EXPECT_EQ(field.cells().cellMappings().anchorCount(), 6u);
    EXPECT_NE(field.plates.objectOf(*plate), nullptr);
    EXPECT_EQ(field.plates.borders.count(0, 1, Side::Right), 2) << "its two cells, once each";
    EXPECT_EQ(field.plates.plateTiles.nodeCount(), 2u);

    field.reset();
    EXPECT_EQ(field.objectCount(), 0u);
    EXPECT_EQ(field.plates.objectOf(*plate), nullptr);
    EXPECT_TRUE(field.plates.borders.empty());
    EXPECT_EQ(field.plates.plateTiles.nodeCount(), 0u);
    field.engine = nullptr;
}

}  // namespace
}  // namespace match3
