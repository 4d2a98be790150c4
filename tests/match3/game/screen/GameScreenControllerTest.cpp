// Whole matches on the demo level through the screen controller: what the game info, the
// screen callbacks and the result function hear, the undo state, the match end and the
// submitted replays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/tree/DisplayObjectUpdateList.h"
#include "lua/LuaContext.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/screen/KeptReplays.h"
#include "match3/game/screen/MatchRig.h"
#include "match3/game/undo/UndoProviders.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/replay/GameReplay.h"
#include "random/JavaLCG.h"
#include "support/LogCapture.h"

namespace match3::testsupport {

bool MatchRig::bestMove(GameField& field) {
    Match3Engine& board = *field.engine;
    BestMoveFinder finder;
    kestrel::JavaLCG rng;
    rng.scrambleFrom(board.rng().rng());
    finder.start(board.field(), rng, board.hint().suggestion);
    finder.finish();
    EngineMove* move = finder.getBestMove();
    const bool submitted = move && field.handlers().moves().submitMove(*move);
    finder.start(board.field(), rng, board.hint().suggestion);
    return submitted;
}

namespace {

// Plays the player's field to its end with best moves.
void PlayOut(MatchRig& rig, GameField& field) {
    for (int moves = 0; moves < 200; ++moves) {
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        if (field.isEnded())
            return;
        ASSERT_TRUE(rig.bestMove(field));
    }
    FAIL() << "the field did not end";
}

TEST(GameScreenController, ASinglePlayerMatchFinishesOnceAndSubmitsItsReplay) {
    KeptReplays submit;
    MatchRig rig(false, nullptr, &submit);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    EXPECT_TRUE(field.isInteractive());
    EXPECT_TRUE(rig.mine->playing());
    rig.clock = 1042;
    PlayOut(rig, field);
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results.back().rfind("finished single ", 0), 0u);
    EXPECT_FALSE(rig.controller.holdsResultHandler());
    EXPECT_TRUE(rig.controller.isSafeToLeave());
    // Nothing more reaches the scripts.
    rig.controller.leave();
    rig.controller.finishNow();
    EXPECT_EQ(rig.results.size(), 1u);
    // Never an ahead value without an opponent.
    EXPECT_TRUE(rig.info->only("ahead").empty());
    ASSERT_EQ(submit.submitted.size(), 1u);
    const KeptReplays::Submitted& kept = submit.submitted[0];
    EXPECT_EQ(kept.levelId, "demo");
    EXPECT_EQ(kept.levelHash, "hash-1");
    EXPECT_EQ(kept.seed, 7);
    EXPECT_EQ(kept.score, field.engine->score());
    EXPECT_EQ(kept.startTime, 1000);
    EXPECT_EQ(kept.endTime, 1042);
    EXPECT_EQ(static_cast<int32_t>(kept.replay->commands.size()), field.engine->turn());
}

// The scripts place the controller's updater in their scene: the match then moves only while
// the updater is shown there, and a scene that keeps the node after the controller is gone
// holds a disposed node that drives nothing.
TEST(GameScreenController, ItsUpdaterDrivesTheMatchFromTheSceneUntilTheControllerGoes) {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    ASSERT_FALSE(MatchRig::Idle(field));
    kestrel::DisplayObjectRef scene = kestrel::DisplayObject::Make();
    kestrel::DisplayRef<GameScreenUpdater> updater(rig.controller.getUpdater());
    scene->appendChild(updater.get());
    updater->setVisible(false);
    for (int frame = 0; frame < 600; ++frame)
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 1.0 / 30);
    EXPECT_FALSE(MatchRig::Idle(field));
    updater->setVisible(true);
    int frames = 0;
    while (!MatchRig::Idle(field) && frames < 600) {
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 1.0 / 30);
        ++frames;
    }
    EXPECT_TRUE(MatchRig::Idle(field));
    rig.controller.dispose();
    EXPECT_EQ(rig.controller.getUpdater(), nullptr);
    EXPECT_TRUE(updater->disposed());
    EXPECT_EQ(scene->firstChild(), nullptr);
    scene->dispose();
}

TEST(GameScreenController, ReplaysAreDroppedWithoutAReferenceOrAfterFinishNow) {
    struct Case {
        const char* name;
        bool reference;
        bool finishNow;
    } const cases[] = {{"no reference", false, false}, {"finish now", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptReplays submit;
        MatchRig rig(false, nullptr, &submit);
        rig.play(rig.level(c.reference));
        GameField& field = rig.mine->presenter();
        if (c.finishNow) {
            ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
            rig.controller.finishNow();
            ASSERT_EQ(rig.results.size(), 1u);
            EXPECT_TRUE(field.engine->cheated);
        }
        PlayOut(rig, field);
        EXPECT_EQ(rig.results.size(), 1u);
        EXPECT_TRUE(submit.submitted.empty());
    }
}

// The player's queued think times reach the scripts when the match finishes, once.
TEST(GameScreenController, TheFinishSendsTheQueuedThinkTimes) {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    ASSERT_NE(field.interaction.timings(), nullptr);
    field.interaction.timings()->onReadyToMove();
    field.interaction.timings()->onMoveSubmitted();
    ASSERT_EQ(field.interaction.timings()->queued().size(), 1u);
    const auto sent = [&] {
        std::vector<std::string> out;
        for (const std::string& call : rig.harness.takeCalls())
            if (call.rfind("submit_timings(", 0) == 0)
                out.push_back(call);
        return out;
    };
    sent();
    rig.controller.leave();
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_TRUE(field.interaction.timings()->queued().empty());
    rig.controller.leave();
    EXPECT_TRUE(sent().empty());
}

TEST(GameScreenController, ASecondMatchYieldsTheFirstHandlerOnce) {
    MatchRig rig(false);
    rig.play(rig.level());
    rig.play(rig.level());
    EXPECT_EQ(rig.results, std::vector<std::string>{"yielded"});
    rig.controller.leave();
    EXPECT_EQ(rig.results.size(), 2u);
    EXPECT_EQ(rig.results[1].rfind("finished single", 0), 0u);
}

TEST(GameScreenController, PlaysWithoutConfigurationsAreBlocking) {
    MatchRig rig(true);
    rig.play(rig.level());
    EXPECT_EQ(rig.mine->plays, std::vector<bool>{false});
    EXPECT_EQ(rig.theirs->plays, std::vector<bool>{false});
    // The opponent's field is not the person's.
    EXPECT_FALSE(rig.theirs->presenter().isInteractive());
}

// In a versus match the turn difference is published with its hysteresis: a change by one
// waits while either side processes a turn.
TEST(GameScreenController, AheadIsHeldWhileEitherSideIsBusy) {
    MatchRig rig(true);
    rig.play(rig.level());
    GameField& mine = rig.mine->presenter();
    GameField& theirs = rig.theirs->presenter();
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    EXPECT_EQ(rig.info->only("ahead").back(), "ahead 0");
    rig.info->lines.clear();

    ASSERT_TRUE(rig.bestMove(mine));
    // Held while the player's turn is processed.
    rig.controller.updateGame(1.0 / 30);
    EXPECT_TRUE(rig.info->only("ahead").empty());
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    EXPECT_EQ(rig.info->only("ahead"), std::vector<std::string>{"ahead 1"});
    rig.info->lines.clear();

    ASSERT_TRUE(rig.bestMove(theirs));
    rig.controller.updateGame(1.0 / 30);
    EXPECT_TRUE(rig.info->only("ahead").empty());
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    EXPECT_EQ(rig.info->only("ahead"), std::vector<std::string>{"ahead 0"});
    rig.info->lines.clear();

    // An opponent that stopped with moves left is neither ahead nor behind.
    theirs.forceFinish();
    ASSERT_TRUE(rig.stepUntil([&] { return theirs.isEnded(); }));
    ASSERT_GT(theirs.engine->movesLeft, 0);
    ASSERT_TRUE(rig.bestMove(mine));
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    const auto ahead = rig.info->only("ahead");
    ASSERT_FALSE(ahead.empty());
    EXPECT_TRUE(std::all_of(ahead.begin(), ahead.end(),
                            [](const std::string& line) { return line == "ahead 0"; }));
}

TEST(GameScreenController, VersusEndsAfterTheOpponentWhichIsHurried) {
    MatchRig rig(true);
    rig.play(rig.level());
    GameField& mine = rig.mine->presenter();
    GameField& theirs = rig.theirs->presenter();
    PlayOut(rig, mine);
    // The player's end alone sends nothing; the opponent runs fast from now on.
    EXPECT_TRUE(rig.results.empty());
    rig.controller.updateGame(1.0 / 30);
    EXPECT_GT(theirs.clock().fastForwardSpeed(), 1.0);
    PlayOut(rig, theirs);
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0].rfind("finished versus ", 0), 0u);
    EXPECT_NE(rig.results[0].find("completed"), std::string::npos);
}

TEST(GameScreenController, LeavingBeforeTheOpponentEndsLosesAndSafetyFollowsTheScores) {
    MatchRig rig(true);
    rig.play(rig.level());
    GameField& mine = rig.mine->presenter();
    GameField& theirs = rig.theirs->presenter();
    EXPECT_FALSE(rig.controller.isSafeToLeave());
    PlayOut(rig, mine);
    // 500 against an opponent still playing with 600: the outcome is settled; with 400 not.
    struct Case {
        int32_t mine;
        int32_t theirs;
        bool safe;
    } const cases[] = {{500, 600, true}, {500, 400, false}};
    for (const Case& c : cases) {
        mine.engine->addToScore(c.mine - mine.engine->score());
        theirs.engine->addToScore(c.theirs - theirs.engine->score());
        EXPECT_EQ(rig.controller.isSafeToLeave(), c.safe) << c.theirs;
    }
    rig.controller.leave();
    EXPECT_EQ(rig.results, std::vector<std::string>{"finished versus opponent"});
}

TEST(GameScreenController, ReadyToFinishIsSentOnceWhenTheScoreGoalIsReached) {
    MatchRig rig(false);
    Match3Level level = rig.level();
    GameScreenController::Side me;
    me.controller = &rig.interactive;
    me.environment.scoreGoal = 1;
    rig.controller.playMatch(std::move(level), EnginePresetRegistry::Default(), false, "",
                             std::move(me), {},
                             std::make_unique<RecordingResultHandler>(rig.results));
    rig.controller.startPlay();
    GameField& field = rig.mine->presenter();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        if (field.isEnded())
            break;
        ASSERT_TRUE(rig.bestMove(field));
    }
    ASSERT_FALSE(rig.results.empty());
    EXPECT_EQ(rig.results[0], "ready");
    EXPECT_EQ(std::count(rig.results.begin(), rig.results.end(), "ready"), 1);
}

// The undo globals of the scripts: "HasUndo" answers the global `has`, and each call is noted.
const char* UndoScripts =
    "has = true calls = {} "
    "function HasUndo() return has end "
    "function GetUndoCount() return 3 end "
    "function SpendUndo() calls[#calls + 1] = 'spend' return 'stock' end "
    "function SpendTutorialUndo() calls[#calls + 1] = 'tutorial' end "
    "function OpenBuyUndo(done) calls[#calls + 1] = 'buy' bought = done end";

std::string Calls(kestrel::LuaState& lua) {
    lua.loadString("return table.concat(calls, ' ')");
    lua.call(0, 1);
    std::string out = lua.toString(-1).value_or("");
    lua.pop(1);
    return out;
}

TEST(GameScreenController, UndoStates) {
    struct Case {
        const char* name;
        const char* undoKind;
        bool has;
        // After one move and an undo: the last undo line and the scripts' calls.
        const char* afterUndo;
        const char* calls;
    } const cases[] = {
        {"ready", "", true, "undo not_available 3", "spend"},
        {"buyable", "", false, "undo buyable 3", "buy"},
        {"tutorial", "tutorial", false, "undo not_available 0", "tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::LuaContext lua("test");
        lua.openLibs();
        lua.loadString(UndoScripts);
        lua.call(0, 0);
        lua.pushBoolean(c.has);
        lua.setGlobal("has");
        MatchRig rig(false, &lua);
        rig.play(rig.level(), c.undoKind, std::string(c.undoKind) == "tutorial");
        GameField& field = rig.mine->presenter();
        // Before the first move: "start", whatever the scripts say.
        EXPECT_EQ(rig.info->only("undo ").back().rfind("undo start", 0), 0u);
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        ASSERT_TRUE(rig.bestMove(field));
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        const int32_t turn = field.engine->turn();
        const std::string before = rig.info->only("undo ").back();
        EXPECT_NE(before.rfind("undo start", 0), 0u);
        rig.controller.undo();
        EXPECT_EQ(rig.info->only("undo ").back(), c.afterUndo);
        EXPECT_EQ(Calls(lua), c.calls);
        // Only a ready undo takes the move back.
        EXPECT_EQ(field.engine->turn(), std::string(c.calls) == "buy" ? turn : turn - 1);
        if (std::string(c.calls) == "buy") {
            // The purchase's function refreshes the state.
            rig.info->lines.clear();
            lua.loadString("has = true bought()");
            lua.call(0, 0);
            EXPECT_EQ(rig.info->only("undo "), std::vector<std::string>{"undo ready 3"});
        }
    }
}

TEST(GameScreenController, UndoIsNotAvailableOnAWatchedField) {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
    ASSERT_TRUE(rig.bestMove(field));
    ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
    field.setInteractive(false);
    rig.controller.undo();
    EXPECT_EQ(rig.info->only("undo ").back(), "undo not_available 0");
}

TEST(GameScreenController, PickupsLandOnTheirSidesBar) {
    MatchRig rig(true);
    rig.play(rig.level());
    rig.info->lines.clear();
    PickupInstance::Request request;
    request.field = &rig.theirs->presenter();
    request.score = 40;
    // No flight for an empty id: the score is added at once.
    EXPECT_EQ(rig.controller.pickup(request), nullptr);
    request.field = &rig.mine->presenter();
    request.id = "score";
    request.score = 60;
    PickupInstance* flight = rig.controller.pickup(request);
    ASSERT_NE(flight, nullptr);
    // The bar shines when the flight arrives, and the score lands with it.
    const double arrival = flight->totalTime() + flight->flyDelay();
    ASSERT_GT(arrival, 0);
    for (double t = 0; t < arrival + 0.5; t += 1.0 / 30)
        rig.controller.updateGame(1.0 / 30);
    EXPECT_EQ(rig.info->only("their"),
              (std::vector<std::string>{"their shine 0.000000", "their added 40"}));
    char shine[64];
    std::snprintf(shine, sizeof shine, "mine shine %f", arrival);
    EXPECT_EQ(rig.info->only("mine"), (std::vector<std::string>{shine, "mine landed 60"}));
}

// What the player's bar is told adds up to the engine's score: its last reset and every score
// that landed after it, once the flights are over, at the end of a whole match. The bar has
// what it needs to fill by score over target.
TEST(GameScreenController, WhatTheBarIsToldAddsUpToTheEnginesScore) {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    PlayOut(rig, field);
    for (int frame = 0; frame < 300; ++frame)
        rig.controller.updateGame(1.0 / 30);
    int32_t told = -1;
    for (const std::string& line : rig.info->only("mine ")) {
        const size_t at = line.rfind(' ');
        const int32_t value = std::stoi(line.substr(at + 1));
        if (line.rfind("mine reset ", 0) == 0)
            told = value;
        else if (line.rfind("mine landed ", 0) == 0 || line.rfind("mine added ", 0) == 0)
            told += value;
    }
    EXPECT_GT(field.engine->score(), 0);
    EXPECT_EQ(told, field.engine->score());
}

// The bars have no target of their own: a goal's piece flies to its goal's icon, and is
// counted when it arrives; a score for no goal, or for a goal whose icon is off screen, ends
// where it starts. An icon that leaves during the flight keeps the end where it stood.
TEST(GameScreenController, WithoutABarTargetAGoalsPieceFliesToItsGoalsIcon) {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    ASSERT_FALSE(field.engine->taskList().activeTasks.empty());
    const GoalTask* task = field.engine->taskList().activeTasks.front();
    kestrel::DisplayObjectRef screen = kestrel::DisplayObject::Make();
    kestrel::DisplayObjectRef icon = kestrel::DisplayObject::Make();
    icon->transform().setPosition(300, 20);
    kestrel::DisplayObjectRef offScreen = kestrel::DisplayObject::Make();
    struct Case {
        const char* name;
        bool forGoal;
        kestrel::DisplayObject* icon;
        bool leaves;
        bool toIcon;
    };
    const Case cases[] = {
        {"a goal's piece", true, icon.get(), false, true},
        {"the icon leaves in flight", true, icon.get(), true, true},
        {"a score for no goal", false, icon.get(), false, false},
        {"an icon off screen", true, offScreen.get(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->appendChild(icon.get());
        rig.info->icon = c.icon;
        rig.info->lines.clear();
        PickupInstance::Request request;
        request.field = &field;
        request.id = "score";
        request.score = 10;
        request.x = 114;
        request.y = 228;
        request.task = c.forGoal ? task : nullptr;
        PickupInstance* flight = rig.controller.pickup(request);
        ASSERT_NE(flight, nullptr);
        const PickupInstance::Point start = flight->start();
        const PickupInstance::Point end = flight->end();
        if (c.toIcon) {
            EXPECT_EQ(end.x, 300);
            EXPECT_EQ(end.y, 20);
            EXPECT_GT(flight->totalTime(), 0.1);
        } else {
            EXPECT_EQ(end.x, start.x);
            EXPECT_EQ(end.y, start.y);
        }
        if (c.leaves)
            icon->removeFromParent();
        for (int frame = 0; frame < 120 && rig.info->only("mine landed").empty(); ++frame) {
            rig.controller.updateGame(1.0 / 30);
            if (c.leaves)
                icon->transform().setPosition(600, 400);
        }
        EXPECT_EQ(rig.info->only("mine landed"), (std::vector<std::string>{"mine landed 10"}));
        EXPECT_EQ(flight->end().x, end.x);
        EXPECT_EQ(flight->end().y, end.y);
        icon->transform().setPosition(300, 20);
    }
}

TEST(GameScreenController, TheOpponentsPrelevelBoostsNeedNoScreen) {
    MatchRig rig(true);
    rig.play(rig.level());
    int started = 0;
    GameField& theirs = rig.theirs->presenter();
    GameField& mine = rig.mine->presenter();
    const PrelevelBoost& boost = PrelevelBoost::AddBomb;
    EXPECT_EQ(rig.controller.onShootPrelevelBooster(theirs, boost, 1, 2), 0);
    rig.controller.onPrelevelBoostersStart(theirs, [&] { ++started; });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(rig.controller.onShootPrelevelBooster(mine, boost, 1, 2), 2 * 1.25);
    rig.controller.onPrelevelBoostersStart(mine, [&] { ++started; });
    EXPECT_EQ(started, 1);
    rig.controller.onShowSkipTutorial(theirs, true);
    rig.controller.onShowSkipTutorial(mine, true);
    EXPECT_EQ(rig.screen, (std::vector<std::string>{"shoot", "boosters_start", "skip on"}));
}

TEST(KeptReplays, TheDropRules) {
    struct Case {
        const char* name;
        std::shared_ptr<LevelReference> reference;
        bool cheated;
        bool kept;
    } const cases[] = {
        {"id and hash", std::make_shared<LevelReference>("a", "h"), false, true},
        {"no hash", std::make_shared<LevelReference>("a", std::nullopt), false, false},
        {"no id", std::make_shared<LevelReference>(std::nullopt, "h"), false, false},
        {"cheated", std::make_shared<LevelReference>("a", "h"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptReplays submit;
        Match3Engine engine;
        engine.cheated = c.cheated;
        auto replay = std::make_shared<GameReplay>();
        replay->levelReference = c.reference;
        submit.submit(1, replay, engine);
        EXPECT_EQ(submit.submitted.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(submit.dropped, c.kept ? 0 : 1);
        engine.dispose();
    }
}

}  // namespace
}  // namespace match3::testsupport

namespace match3::testsupport {
namespace {

TEST(GameScreenController, NoMovesLeftMeansNoUndo) {
    kestrel::LuaContext lua("test");
    lua.openLibs();
    lua.loadString(UndoScripts);
    lua.call(0, 0);
    MatchRig rig(false, &lua);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
    ASSERT_TRUE(rig.bestMove(field));
    ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
    EXPECT_EQ(rig.info->only("undo ").back(), "undo ready 3");
    field.engine->movesLeft = 0;
    rig.controller.onMovesChanged(field, 0);
    EXPECT_EQ(rig.info->only("undo ").back(), "undo not_available 3");
    EXPECT_EQ(rig.info->only("moves ").back(), "moves 0");
}

TEST(GameScreenController, AReloadRepublishesTheLeadEvenWhenUnchanged) {
    MatchRig rig(true);
    rig.play(rig.level());
    GameField& mine = rig.mine->presenter();
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    ASSERT_TRUE(rig.bestMove(mine));
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    EXPECT_EQ(rig.info->only("ahead").back(), "ahead 1");
    rig.info->lines.clear();
    rig.controller.onTurnProcessingEnds(mine);
    EXPECT_TRUE(rig.info->only("ahead").empty());
    rig.controller.onReloaded(rig.theirs->presenter());
    EXPECT_EQ(rig.info->only("ahead"), std::vector<std::string>{"ahead 1"});
}

}  // namespace
}  // namespace match3::testsupport

namespace match3::testsupport {
namespace {

#if defined(GEMVALE_DEVELOPER)
// debugComplete forces the fields to end: a given score is the player's alone; without one
// the result word sets the scores (versus: one above the higher score for the winner, both
// for a draw; single-player "lose": 0), and the result follows.
TEST(GameScreenController, DebugCompleteForcesTheEnd) {
    struct Case {
        bool versus;
        const char* result;
        double score;
        // -1: above both scores before; -2: unchanged.
        int32_t mine;
        int32_t theirs;
    } const cases[] = {
        {true, "win", 1200, 1200, -2},        {true, "win", std::nan(""), -1, -2},
        {true, "lose", std::nan(""), -2, -1}, {true, "draw", std::nan(""), -1, -1},
        {false, "lose", std::nan(""), 0, -2}, {false, "win", 1200, 1200, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.versus ? "versus " : "single ") + c.result);
        MatchRig rig(c.versus);
        rig.play(rig.level());
        GameField& mine = rig.mine->presenter();
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
        ASSERT_TRUE(rig.bestMove(mine));
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
        const int32_t before = mine.engine->score();
        const int32_t theirBefore = c.versus ? rig.theirs->presenter().engine->score() : 0;
        const int32_t above = std::max(before, theirBefore) + 1;
        rig.controller.debugComplete(c.result, c.score);
        const auto expect = [&](int32_t code, int32_t unchanged) {
            return code == -1 ? above : (code == -2 ? unchanged : code);
        };
        EXPECT_EQ(mine.engine->score(), expect(c.mine, before));
        if (c.versus)
            EXPECT_EQ(rig.theirs->presenter().engine->score(), expect(c.theirs, theirBefore));
        ASSERT_TRUE(rig.stepUntil([&] { return mine.isEnded(); }, 20000));
        if (c.versus)
            EXPECT_TRUE(rig.stepUntil([&] { return rig.theirs->presenter().isEnded(); }, 20000));
        EXPECT_TRUE(rig.stepUntil([&] { return !rig.results.empty(); }, 20000));
        ASSERT_EQ(rig.results.size(), 1u);
    }
}

// A single-player "draw" takes the moves away and forces nothing.
TEST(GameScreenController, DebugCompleteDrawAloneTakesTheMovesAway) {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& mine = rig.mine->presenter();
    ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(mine); }));
    rig.controller.debugComplete("draw");
    EXPECT_EQ(mine.engine->movesLeft, 0);
    EXPECT_FALSE(mine.engine->cheated);
}

// The developer's undo takes a move back on both fields whatever the budget, and gives the
// tutorial its one undo again.
TEST(GameScreenController, DeveloperUndoTakesBothFieldsBackAndRenewsTheTutorialsUndo) {
    kestrel::LuaContext lua("test");
    lua.openLibs();
    lua.loadString(UndoScripts);
    lua.call(0, 0);
    MatchRig rig(true, &lua);
    rig.play(rig.level(), "tutorial", true);
    GameField& mine = rig.mine->presenter();
    GameField& theirs = rig.theirs->presenter();
    const auto move = [&](GameField& field) {
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
        ASSERT_TRUE(rig.bestMove(field));
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    };
    move(mine);
    rig.controller.undo();
    EXPECT_EQ(rig.info->only("undo ").back(), "undo not_available 0");
    move(mine);
    move(mine);
    move(theirs);
    const int32_t turn = mine.engine->turn();
    rig.controller.debugUndo();
    EXPECT_EQ(mine.engine->turn(), turn - 1);
    EXPECT_EQ(theirs.engine->turn(), 0);
    // The renewed count shows at once; the undo itself waits for a new move, since the record
    // goes one step back only.
    EXPECT_EQ(rig.info->only("undo ").back(), "undo not_available 1");
    move(mine);
    EXPECT_EQ(rig.info->only("undo ").back(), "undo ready 1");
    // The renewed undo is spent as the tutorial's.
    rig.controller.undo();
    EXPECT_EQ(mine.engine->turn(), turn - 1);
    EXPECT_EQ(Calls(lua), "tutorial tutorial");
}
#endif

#if !defined(GEMVALE_DEVELOPER)
// A release build has none of the developer operations: each says so and changes nothing.
TEST(GameScreenController, DeveloperOperationsLogAndDoNothingInRelease) {
    MatchRig rig(true);
    rig.play(rig.level());
    GameField& mine = rig.mine->presenter();
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    ASSERT_TRUE(rig.bestMove(mine));
    ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    const int32_t turn = mine.engine->turn();
    const int32_t score = mine.engine->score();
    struct Case {
        const char* text;
        void (*call)(GameScreenController&);
    } const cases[] = {
        {"debugUndo is a developer operation; this build has none",
         [](GameScreenController& c) { c.debugUndo(); }},
        {"debugComplete is a developer operation; this build has none",
         [](GameScreenController& c) { c.debugComplete("win", 1200); }},
        {"updateInfinite is a developer operation; this build has none",
         [](GameScreenController& c) { c.updateInfinite(); }},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        c.call(rig.controller);
        ASSERT_EQ(log.at("warning").size(), 1u);
        EXPECT_EQ(log.at("warning")[0].text, c.text);
    }
    rig.controller.updateGame(1.0 / 30);
    EXPECT_EQ(mine.engine->turn(), turn);
    EXPECT_EQ(mine.engine->score(), score);
    EXPECT_FALSE(mine.engine->debugInfiniteMoves);
    EXPECT_FALSE(mine.isEnded());
}
#endif

}  // namespace
}  // namespace match3::testsupport

namespace match3::testsupport {
namespace {

// A global that raises or is missing never hands out a free undo: "buyable", 0 and no source,
// with the error logged under the call's label, and the stack as it was.
TEST(PlayerUndoProvider, FailingOrMissingGlobalsReportBuyableAndNothing) {
    struct Case {
        const char* name;
        const char* source;
        size_t errors;
    } const cases[] = {
        {"raising",
         "function HasUndo() error('x') end function GetUndoCount() error('x') end "
         "function SpendUndo() error('x') end",
         3},
        {"missing", "", 3},
        {"wrong types",
         "function HasUndo() return 'yes' end function GetUndoCount() return 'many' end "
         "function SpendUndo() return {} end",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::LuaContext lua("test");
        lua.openLibs();
        lua.loadString(c.source);
        lua.call(0, 0);
        testing_support::LogCapture log;
        PlayerUndoProvider provider(&lua, [] {});
        const int top = lua.getTop();
        EXPECT_EQ(provider.getCount(), 0);
        EXPECT_EQ(provider.spendUndo(), "");
        // A text is a true value: the scripts' answer decides, not its type.
        EXPECT_EQ(provider.getState(),
                  std::string(c.name) == "wrong types" ? UndoState::Ready : UndoState::Buyable);
        EXPECT_EQ(lua.getTop(), top);
        const auto errors = log.at("error");
        EXPECT_EQ(errors.size(), c.errors);
        if (c.errors) {
            EXPECT_EQ(errors[0].text.rfind("Lua error in get undo count:\n", 0), 0u);
        }
    }
}

}  // namespace
}  // namespace match3::testsupport
