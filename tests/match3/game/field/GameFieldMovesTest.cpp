// The player's actions on a field playing the demo level: swaps and taps with their feedback,
// the echo and its record, overlapping moves, special actions and replay commands, boosters
// and their effects, the tutorial value of a swap and the pre-level boosts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/DeveloperData.h"
#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerEvent.h"
#include "match3/engine/script/UIAction.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "match3/replay/ReplayMove.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr double Frame = 1.0 / 60;
constexpr double Cell = GameConstants::DefaultCellSize;

// Every effect the presenter runs here notes its name and its numbers and texts in the global
// list FieldEffectCalls, and answers a short animation.
const char* RecordingEffects = R"lua(
local fx = require("core.fx")
FieldEffectCalls = FieldEffectCalls or {}
local function recorded(where)
    return function(...)
        local parts = {}
        for i = 1, select("#", ...) do
            local v = select(i, ...)
            if type(v) == "number" then
                parts[#parts + 1] = string.format("%g", v)
            elseif type(v) == "string" or type(v) == "boolean" then
                parts[#parts + 1] = tostring(v)
            end
        end
        FieldEffectCalls[#FieldEffectCalls + 1] = where .. "(" .. table.concat(parts, ",") .. ")"
        return fx.CreateTimescaleFX(0.1)
    end
end
local effects = {}
for _, name in ipairs({"Match", "TurnBegin", "Swap", "SwapFail", "Reshuffle", "SwapTop",
                       "RevSwapTop", "SwapBottom", "RevSwapBottom", "ChipUnswappable",
                       "BoosterHammer", "BoosterCross", "BoosterHandGrab", "CharacterBumps",
                       "PrelevelBoostOldChipDestroy", "PrelevelBoostNewBonusSpawn"}) do
    effects[name] = recorded(name)
end
return effects
)lua";

std::string Pos(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", x, y);
    return text;
}

// Lines that start with the prefix.
Lines Starting(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// The effects the recording module ran since the last call.
Lines TakeEffects(FieldHarness& harness) {
    return harness.takeEffectCalls();
}

// Hears the engine's reports before the field: the echo of a swap is turned into a swap off the
// board, so the engine refuses a move that every check before the submission passed.
class SpoilingEcho : public NullListener {
public:
    void onMoveSubmitted(EngineMove* move) override {
        if (auto* swap = dynamic_cast<InteractMoveSwap*>(move); swap && spoil)
            swap->toRow = -5;
    }
    bool spoil = false;
};

// A screen that plays the pre-level boosts as the match screen does: the player's field waits
// for its scripts (the test calls the kept callback), any other field starts at once; a shot
// lands after `shotDelay` on the player's field, at once elsewhere.
class BoostScreen : public FieldHarness::Observer {
public:
    void onPrelevelBoostersStart(GameField& field, std::function<void()> started) override {
        lines.push_back("boosts_start");
        if (field.isPrimary())
            this->started.push_back(std::move(started));
        else
            started();
    }
    double onShootPrelevelBooster(GameField& field, const PrelevelBoost& boost, double x,
                                  double y) override {
        lines.push_back("shoot " + boost.id() + (x == 0 && y == 0 ? " at 0,0" : ""));
        return field.isPrimary() ? shotDelay : 0;
    }
    void onPrelevelBoostersFinish(GameField&) override { lines.push_back("boosts_finish"); }
    kestrel::DisplayObject* onBoosterSelected(GameField&, const std::string& booster) override {
        lines.push_back("selected " + booster);
        return nullptr;
    }

    std::vector<std::function<void()>> started;
    double shotDelay = 0.5;
};

class GameFieldMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.effectsSource = RecordingEffects;
        harness.start();
        CrashHandler::clear();
    }
    void TearDown() override { CrashHandler::clear(); }

    GameField& field() { return harness.field(); }
    Match3Engine& engine() { return harness.engine(); }
    bool ready() { return field().state() == GameField::StateReadyForMove; }
    void openDemo(bool interactive = true, IMatch3EngineListener* recorder = nullptr) {
        harness.loadGame(Demo, 1, FieldHarness::ConstantsFile, recorder);
        field().setInteractive(interactive);
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
        harness.observer().taken();
        harness.takeCalls();
        takeEffects();
    }
    Lines takeEffects() { return TakeEffects(harness); }

    struct Pair {
        EngineCell* from = nullptr;
        EngineCell* to = nullptr;
    };
    // The first pair of neighbouring active cells (right, then down) whose swap evaluation
    // passes the test.
    std::optional<Pair> findSwap(const std::function<bool(const InteractEvaluation&)>& test) {
        Field& board = engine().field();
        InteractEvaluation evaluation;
        for (EngineCell* cell : board.activeCells) {
            if (!cell)
                continue;
            for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                EngineCell* other = board.getActiveCell(cell->row + dr, cell->column + dc);
                if (!other)
                    continue;
                board.swapManager().evaluateSwap(cell->row, cell->column, other->row, other->column,
                                                 &evaluation);
                if (test(evaluation))
                    return Pair{cell, other};
            }
        }
        return std::nullopt;
    }
    std::optional<Pair> plainSwap() {
        return findSwap([](const InteractEvaluation& e) { return e.valid && !e.combo; });
    }
    // The level's script answers the special action once (its triggers are one-shot).
    void respondTo(const std::string& action) {
        EngineScript& script = engine().script();
        kestrel::LuaState& lua = script.getMainLua();
        lua.loadString("return function(...) end");
        lua.call(0, 1);
        std::shared_ptr<kestrel::LuaReference> fn = lua.toReference(-1);
        lua.pop(1);
        script.createTrigger(TriggerEvent::SpecialAction, EventInfoSpecialAction::Make(action),
                             nullptr, TriggerLuaAction::Make(fn));
    }
    // Puts the chip in place of the cell's chip, its object gone with the old chip.
    void putChip(EngineCell& cell, Chip* chip) {
        Chip* old = cell.currentChip;
        ASSERT_NE(old, nullptr);
        if (ChipObject* object = field().cells().removeChipEntity(*old))
            object->allowRemove();
        engine().field().replaceChip(old, chip, false);
        old->dispose();
    }

    FieldHarness harness;
};

TEST_F(GameFieldMovesTest, AValidSwapIsSubmittedOnceWithOneEchoAndOneRecordedCopy) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    const std::optional<Pair> swap = plainSwap();
    ASSERT_TRUE(swap);
    const int32_t moves = engine().movesLeft;
    EXPECT_TRUE(field().handlers().moves().trySwap(*swap->from, *swap->to));
    // The turn the move began runs its own effect; the chips' swap animation follows.
    const Lines effects = takeEffects();
    EXPECT_EQ(Starting(effects, "Swap("), (Lines{"Swap()"}));
    EXPECT_EQ(Starting(effects, "TurnBegin("), (Lines{"TurnBegin()"}));
    const Lines calls = harness.takeCalls();
    // The echo: one tutorial value and one overlapping-move call, as the field already
    // processes when the engine echoes its own move.
    EXPECT_EQ(Starting(calls, "record_swap_tutorial"), (Lines{"record_swap_tutorial(match3)"}));
    EXPECT_EQ(Starting(calls, "on_nonblocking_move"), (Lines{"on_nonblocking_move()"}));
    EXPECT_EQ(field().record.moves(), 1);
    EXPECT_EQ(engine().movesLeft, moves - 1);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    EXPECT_EQ(field().clock().lastTimestamp, engine().timestamp());
    EXPECT_DOUBLE_EQ(field().playerSleepTime(), 0);
}

// The engine echoes a move before it checks it; a move it then refuses stays out of the record
// and the field answers the engine's refusal.
TEST_F(GameFieldMovesTest, AMoveTheEngineRefusesLeavesTheRecordAsItWas) {
    SpoilingEcho echo;
    ASSERT_NO_FATAL_FAILURE(openDemo(true, &echo));
    const std::optional<Pair> swap = plainSwap();
    ASSERT_TRUE(swap);
    EngineMovePtr move(InteractMoveSwap::Make(swap->from->row, swap->from->column, swap->to->row,
                                              swap->to->column));
    echo.spoil = true;
    const int32_t moves = engine().movesLeft;
    const int32_t checkpoints = field().record.checkpoints();
    EXPECT_FALSE(field().handlers().moves().submitMove(*move));
    EXPECT_EQ(field().record.moves(), 0);
    EXPECT_EQ(engine().movesLeft, moves);
    // Nothing was played: the field still waits, and no checkpoint comes of it.
    EXPECT_TRUE(ready());
    harness.step(Frame);
    EXPECT_TRUE(ready());
    EXPECT_EQ(field().record.checkpoints(), checkpoints);
    EXPECT_TRUE(harness.observer().taken().empty());

    // A move that the engine takes is recorded once; a bot's direct submission too.
    echo.spoil = false;
    EngineMovePtr again(InteractMoveSwap::Make(swap->from->row, swap->from->column, swap->to->row,
                                               swap->to->column));
    EXPECT_TRUE(field().handlers().moves().submitMove(*again));
    EXPECT_EQ(field().record.moves(), 1);
}

TEST_F(GameFieldMovesTest, OverlappingMovesAreSubmittedWhileProcessingOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool allowed;
    };
    for (const Case& c : {Case{"blocking", false}, Case{"non-blocking", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openDemo());
        field().setConfig(Match3PlayConfig{c.allowed});
        const std::optional<Pair> first = plainSwap();
        ASSERT_TRUE(first);
        ASSERT_TRUE(field().handlers().moves().trySwap(*first->from, *first->to));
        takeEffects();
        harness.takeCalls();
        // Frames of the turn until the engine could take a second move.
        std::optional<Pair> second;
        for (int i = 0; i < 600 && !second; ++i) {
            harness.step(Frame);
            if (field().state() != GameField::StateProcessing)
                break;
            if (engine().moveProcessor().willAcceptInteract())
                second = plainSwap();
        }
        ASSERT_EQ(field().state(), GameField::StateProcessing);
        ASSERT_TRUE(second);
        takeEffects();
        harness.takeCalls();
        const int32_t recorded = field().record.moves();
        EXPECT_EQ(field().handlers().moves().trySwap(*second->from, *second->to), c.allowed);
        const Lines effects = takeEffects();
        EXPECT_EQ(Starting(effects, "Swap("), c.allowed ? Lines{"Swap()"} : Lines{});
        if (!c.allowed) {
            EXPECT_EQ(effects, Lines{});
        }
        EXPECT_EQ(Starting(harness.takeCalls(), "on_nonblocking_move"),
                  c.allowed ? Lines{"on_nonblocking_move()"} : Lines{});
        EXPECT_EQ(field().record.moves(), recorded + (c.allowed ? 1 : 0));
    }
}

TEST_F(GameFieldMovesTest, RefusedSwapsGiveFeedbackByReason) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    const std::optional<Pair> noMatch =
        findSwap([](const InteractEvaluation& e) { return e.reason == &MoveFailReason::NoMatch; });
    ASSERT_TRUE(noMatch);
    EngineCell& a = *noMatch->from;
    EngineCell& b = *noMatch->to;
    const std::string p1 = Pos(a.column * Cell, a.row * Cell);
    const std::string p2 = Pos(b.column * Cell, b.row * Cell);
    const size_t objects = field().objectCount();
    EXPECT_FALSE(field().handlers().moves().trySwap(a, b));
    EXPECT_EQ(takeEffects(),
              (Lines{"SwapTop(" + p2 + ")", "RevSwapTop(" + p1 + ")", "SwapBottom(" + p1 + ")",
                     "RevSwapBottom(" + p2 + ")", "SwapFail()"}));
    // The bad-swap splash.
    EXPECT_EQ(field().objectCount(), objects + 1);

    // Any other reason: two cells that are not neighbours.
    EngineCell* far = engine().field().getActiveCell(a.row, a.column + 2);
    if (!far)
        far = engine().field().getActiveCell(a.row + 2, a.column);
    ASSERT_NE(far, nullptr);
    const std::string p3 = Pos(far->column * Cell, far->row * Cell);
    EXPECT_FALSE(field().handlers().moves().trySwap(a, *far));
    EXPECT_EQ(takeEffects(), (Lines{"ChipUnswappable(" + p1 + "," + p3 + ")",
                                    "ChipUnswappable(" + p3 + "," + p1 + ")", "SwapFail()"}));
    EXPECT_EQ(field().objectCount(), objects + 1);
    EXPECT_EQ(field().record.moves(), 0);
    EXPECT_TRUE(ready());
    EXPECT_TRUE(Starting(harness.takeCalls(), "record_swap_tutorial").empty());
}

// The first unsuccessful-swap action begins processing, so the second is not run, whether
// overlapping moves are allowed or not: the engine takes special actions only while it waits.
TEST_F(GameFieldMovesTest, OfTwoUnsuccessfulSwapActionsOnlyTheFirstRuns) {
    for (bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking);
        ASSERT_NO_FATAL_FAILURE(openDemo());
        field().setConfig(Match3PlayConfig{nonBlocking});
        engine().uiActions().reset();
        engine().uiActions().add(UIAction::Make(UIActionEvent::UnsuccessfulSwap, "first"));
        engine().uiActions().add(UIAction::Make(UIActionEvent::UnsuccessfulSwap, "second"));
        respondTo("first");
        respondTo("second");
        const std::optional<Pair> noMatch = findSwap(
            [](const InteractEvaluation& e) { return e.reason == &MoveFailReason::NoMatch; });
        ASSERT_TRUE(noMatch);
        const int32_t actions = field().record.specialActions();
        EXPECT_FALSE(field().handlers().moves().trySwap(*noMatch->from, *noMatch->to));
        EXPECT_EQ(field().record.specialActions(), actions + 1);
        EXPECT_EQ(field().state(), GameField::StateProcessing);
        EXPECT_TRUE(engine().failure().empty());
        EXPECT_TRUE(engine().script().willRespondToSpecialAction("second"));
        engine().uiActions().reset();
    }
}

TEST_F(GameFieldMovesTest, SpecialActionsAreRefusedUnlessTheFieldAndTheEngineWaitForAMove) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    respondTo("open");
    testing_support::LogCapture capture;
    struct Case {
        const char* name;
        std::string action;
        kestrel::ValueArray params;
        bool done;
    };
    const std::vector<Case> cases{
        {"unanswered", "shut", {}, false},
        {"a flag", "open", {kestrel::Value(true)}, false},
        {"null", "open", {kestrel::Value(nullptr)}, false},
        {"numbers and texts", "open", {kestrel::Value(2.0), kestrel::Value("x")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t recorded = field().record.specialActions();
        EXPECT_EQ(field().handlers().moves().peformSpecialAction(c.action, c.params), c.done);
        EXPECT_EQ(field().record.specialActions(), recorded + (c.done ? 1 : 0));
        EXPECT_EQ(field().state(),
                  c.done ? GameField::StateProcessing : GameField::StateReadyForMove);
    }
    Lines warnings;
    for (const auto& line : capture.at("warning"))
        warnings.push_back(line.text);
    EXPECT_EQ(warnings, (Lines{"GameField: the special action 'open' is refused: attempting to "
                               "add param of invalid type (flag at 0)",
                               "GameField: the special action 'open' is refused: attempting to "
                               "add param of invalid type (null at 0)"}));
    EXPECT_TRUE(engine().failure().empty());

    // While the turn runs with overlapping moves allowed, the field would take a move, but
    // the engine does not wait for one: nothing is submitted and the engine goes on.
    field().setConfig(Match3PlayConfig{true});
    respondTo("later");
    ASSERT_TRUE(field().isReadyToAcceptMove());
    const int32_t recorded = field().record.specialActions();
    EXPECT_FALSE(field().handlers().moves().peformSpecialAction("later"));
    EXPECT_EQ(field().record.specialActions(), recorded);
    EXPECT_TRUE(engine().failure().empty());
}

TEST_F(GameFieldMovesTest, ReplayedSequencesAreCheckedWholeBeforeTheFirstMove) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    // One turn played, so that the engine's clock has left tick 0.
    ASSERT_TRUE(harness.submitBestMove());
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    const std::optional<Pair> swap = plainSwap();
    ASSERT_TRUE(swap);
    const int32_t now = engine().timestamp();
    ASSERT_GT(now, 1);
    const int32_t recorded = field().record.moves();
    const auto sequence = [&](std::vector<int32_t> ticks) {
        ReplayCommandPtr command(ReplayCommandMoveSequence::Make());
        auto& moves = static_cast<ReplayCommandMoveSequence&>(*command);
        for (int32_t tick : ticks)
            moves.addMove(ReplayMove::Make(
                tick, EngineMovePtr(InteractMoveSwap::Make(swap->from->row, swap->from->column,
                                                           swap->to->row, swap->to->column))));
        return command;
    };
    struct Case {
        const char* name;
        std::vector<int32_t> ticks;
        std::string error;
    };
    const std::string tick = std::to_string(now);
    const std::vector<Case> cases{
        {"no move", {}, "Failed to submit SwapSequence command: it holds no move"},
        {"negative",
         {now, -4},
         "Failed to submit SwapSequence command: move 2 is at tick -4, "
         "before tick 0"},
        {"in the past",
         {0, now - 1},
         "Failed to submit SwapSequence command: move 2 is at tick " + std::to_string(now - 1) +
             ", before the engine's tick " + tick},
        {"decreasing",
         {now, now + 900, now + 500},
         "Failed to submit SwapSequence command: move 3 is at tick " + std::to_string(now + 500) +
             ", before the tick " + std::to_string(now + 900) + " of move 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashHandler::clear();
        field().reset();
        field().reloadFromEngine();
        ASSERT_TRUE(ready());
        testing_support::LogCapture capture;
        EXPECT_FALSE(field().handlers().moves().submitCommand(*sequence(c.ticks)));
        EXPECT_EQ(engine().timestamp(), now);
        EXPECT_TRUE(ready());
        EXPECT_EQ(field().record.moves(), recorded);
        bool reported = false;
        for (const auto& line : capture.lines)
            reported =
                reported || line.text == "Match3 engine error 'submit-command'[null]: " + c.error;
        EXPECT_TRUE(reported);
    }

    // A sound sequence: the first move is submitted, the later one queued at its tick.
    field().reset();
    field().reloadFromEngine();
    EXPECT_TRUE(field().handlers().moves().submitCommand(*sequence({now, now + 2000})));
    EXPECT_EQ(field().record.moves(), recorded + 1);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
}

TEST_F(GameFieldMovesTest, TutorialValuesNameTheComboOrAPlainMatch) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    const std::optional<Pair> plain = plainSwap();
    ASSERT_TRUE(plain);
    const auto value = [&](const Pair& pair) {
        EngineMovePtr swap(InteractMoveSwap::Make(pair.from->row, pair.from->column, pair.to->row,
                                                  pair.to->column));
        return field().handlers().moves().evaluateSwapTutorialValue(
            static_cast<InteractMoveSwap&>(*swap));
    };
    EXPECT_EQ(value(*plain), std::optional<std::string>("match3"));
    const std::optional<Pair> refused =
        findSwap([](const InteractEvaluation& e) { return e.reason == &MoveFailReason::NoMatch; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(value(*refused), std::nullopt);
    EXPECT_EQ(value(Pair{plain->from, plain->from}), std::nullopt);

    Field& board = engine().field();
    struct Case {
        const char* value;
        std::function<Chip*()> first;
        std::function<Chip*()> second;
    };
    const std::vector<Case> cases{
        {"use_omni", [&] { return OmniChip::Make(board); }, nullptr},
        {"bomb_line", [&] { return BombChip::Make(board); },
         [&] { return LineChip::Make(board, Direction::Vertical); }},
        {"line_line", [&] { return LineChip::Make(board, Direction::Vertical); },
         [&] { return LineChip::Make(board, Direction::Horizontal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_NO_FATAL_FAILURE(putChip(*plain->from, c.first()));
        if (c.second) {
            ASSERT_NO_FATAL_FAILURE(putChip(*plain->to, c.second()));
        }
        EXPECT_EQ(value(*plain), std::optional<std::string>(c.value));
    }
}

TEST_F(GameFieldMovesTest, AnOpponentsFieldNeverRecordsTutorialValues) {
    ASSERT_NO_FATAL_FAILURE(openDemo(false));
    const std::optional<Pair> swap = plainSwap();
    ASSERT_TRUE(swap);
    EXPECT_TRUE(field().handlers().moves().trySwap(*swap->from, *swap->to));
    EXPECT_TRUE(Starting(harness.takeCalls(), "record_swap_tutorial").empty());
    EXPECT_EQ(field().record.moves(), 1);
}

TEST_F(GameFieldMovesTest, AReplayedSpecialActionIsPerformedAsTheFieldsOwn) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    respondTo("open");
    ReplayCommandPtr unanswered(ReplayCommandSpecialAction::Make("shut"));
    EXPECT_FALSE(field().handlers().moves().submitCommand(*unanswered));
    ReplayCommandPtr open(ReplayCommandSpecialAction::Make("open", {kestrel::Value(3.0)}));
    EXPECT_TRUE(field().handlers().moves().submitCommand(*open));
    EXPECT_EQ(field().record.specialActions(), 1);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
}

#if defined(GEMVALE_DEVELOPER)
TEST_F(GameFieldMovesTest, TheDeveloperDestroyNeedsTheDeveloperFlag) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    EngineCell* target = nullptr;
    for (EngineCell* cell : engine().field().activeCells)
        if (cell && cell->isMaterial() && cell->currentChip && !target)
            target = cell;
    ASSERT_NE(target, nullptr);
    kestrel::DeveloperData::Instance().write("developer", nullptr);
    {
        testing_support::LogCapture capture;
        EXPECT_FALSE(field().handlers().moves().tryDebugDestroy(*target, false));
        ASSERT_EQ(capture.at("warning").size(), 1u);
        EXPECT_EQ(capture.at("warning")[0].text,
                  "GameField: the developer destroy needs the developer flag 'developer'");
    }
    EXPECT_FALSE(engine().cheated);
    EXPECT_TRUE(ready());
    kestrel::DeveloperData::Instance().write("developer", true);
    EXPECT_TRUE(field().handlers().moves().tryDebugDestroy(*target, false));
    kestrel::DeveloperData::Instance().write("developer", nullptr);
    EXPECT_TRUE(engine().cheated);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    EXPECT_EQ(field().record.moves(), 0);
}
#endif

// Finds the effect objects drawn at the overlay layer.
std::vector<EffectObject*> OverlayEffects(FieldHarness& harness) {
    std::vector<EffectObject*> effects;
    for (const FieldHarness::DrawnView& drawn : harness.frame()) {
        if (drawn.layer != SortLayer::Overlay)
            continue;
        if (const auto* proxy = dynamic_cast<const ObjectViewProxy*>(drawn.view))
            if (auto* effect = dynamic_cast<EffectObject*>(proxy->delegate()))
                effects.push_back(effect);
    }
    return effects;
}

TEST_F(GameFieldMovesTest, TheHammerLandsThreeQuartersOfACellBelowItsCellAndHoldsTheEngine) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    EngineCell* target = nullptr;
    for (EngineCell* cell : engine().field().activeCells)
        if (cell && cell->isMaterial() && !target)
            target = cell;
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(field().handlers().moves().tryBoosterHammer(target->row, target->column));
    EXPECT_EQ(field().record.moves(), 1);
    bool applied = false;
    for (int i = 0; i < 300 && !applied; ++i) {
        harness.step(Frame);
        applied = !takeEffects().empty();
    }
    // The effects of the frame the booster was applied in ran only the hammer's.
    ASSERT_TRUE(applied);
    // Held: the engine stopped inside the frame's step, and the presenter holds it for the
    // hammer's delay.
    EXPECT_LT(engine().timestamp(), field().clock().lastTimestamp + FieldClock::FrameTicks(Frame));
    // The hold elapses twice a frame from the frame it was set in.
    EXPECT_NEAR(field().clock().engineDelay(), field().constants.BoosterHammerDelay - 2 * Frame,
                1e-9);
    EXPECT_EQ(Starting(harness.takeCalls(), "global_effect"),
              (Lines{"global_effect(booster_hammer)"}));
    const std::vector<EffectObject*> effects = OverlayEffects(harness);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_DOUBLE_EQ(effects[0]->x(), target->column * Cell);
    // 0.75 × 114.
    EXPECT_DOUBLE_EQ(effects[0]->y() - target->row * Cell, 85.5);
}

TEST_F(GameFieldMovesTest, BoostersAreRefusedOffPlayableCellsAndOutsideTheWait) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    EXPECT_FALSE(field().handlers().moves().tryBoosterHammer(-1, -1));
    EXPECT_FALSE(field().handlers().moves().tryBoosterCross(1000, 0));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(field().record.moves(), 0);
    EXPECT_TRUE(ready());
    field().startProcessing();
    EXPECT_FALSE(field().handlers().moves().tryBoosterShuffle());
    EXPECT_EQ(field().record.moves(), 0);
    field().reloadFromEngine();
    ASSERT_TRUE(ready());
    EXPECT_TRUE(field().handlers().moves().tryBoosterShuffle());
    EXPECT_EQ(field().record.moves(), 1);
}

TEST_F(GameFieldMovesTest, ASelectedBoosterHighlightsThePlayableCellsAndSwitchesHintsOff) {
    BoostScreen screen;
    field().setObserver(&screen);
    ASSERT_NO_FATAL_FAILURE(openDemo());
    screen.lines.clear();
    field().handlers().moves().onBoosterSelected("hammer");
    EXPECT_FALSE(field().hinter.allowHints());
    field().handlers().moves().onBoosterSelected("");
    EXPECT_TRUE(field().hinter.allowHints());
    EXPECT_EQ(screen.lines, (Lines{"selected hammer", "selected "}));
    // The scripts' selection reaches the router only on the player's field.
    field().setInteractive(false);
    field().clickBooster("hammer");
    EXPECT_EQ(field().interaction.activeBooster(), "");
    field().setInteractive(true);
    field().clickBooster("hammer");
    EXPECT_EQ(field().interaction.activeBooster(), "hammer");
}

TEST_F(GameFieldMovesTest, SkippingTheTutorialStopsItsHints) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    ASSERT_TRUE(field().allowTutorialHint());
    field().submitSkipTutorial();
    EXPECT_FALSE(field().allowTutorialHint());
}

// The demo with a bomb boost and a boost that changes no chip.
void LoadBoosts(FieldHarness& harness, BoostScreen& screen) {
    harness.environment.prelevel_boosts = {&PrelevelBoost::AddBomb, &PrelevelBoost::DoubleFly};
    harness.field().setObserver(&screen);
    harness.loadGame(Demo, 1);
}

// Steps frames until the state is reached; the states passed on the way, each once.
Lines StepToState(FieldHarness& harness, int32_t state, Lines& effects, int frames = 3000) {
    Lines states{std::to_string(harness.field().state())};
    for (int i = 0; i < frames && harness.field().state() != state; ++i) {
        harness.step(Frame);
        const std::string now = std::to_string(harness.field().state());
        if (states.back() != now)
            states.push_back(now);
        for (const std::string& line : TakeEffects(harness))
            effects.push_back(line);
    }
    return states;
}

TEST(GameFieldPrelevelBoostsTest, OnTheOpponentsFieldBoostsStartAtOnceAndShowOnTheNextFrame) {
    FieldHarness harness(FieldHarness::Gpu::Headless, false);
    harness.effectsSource = RecordingEffects;
    harness.start();
    BoostScreen screen;
    LoadBoosts(harness, screen);
    Lines effects;
    const Lines states = StepToState(harness, GameField::StateReadyForMove, effects);
    EXPECT_EQ(harness.field().state(), GameField::StateReadyForMove);
    // Never held by the screen: the start went on at once and every shot landed at once.
    EXPECT_EQ(
        std::count(states.begin(), states.end(), std::to_string(GameField::StateWaitBoostersStart)),
        0);
    EXPECT_TRUE(screen.started.empty());
    EXPECT_EQ(Starting(screen.lines, "boosts"), (Lines{"boosts_start", "boosts_finish"}));
    EXPECT_EQ(Starting(screen.lines, "shoot"),
              (Lines{"shoot prelevel.add_bomb", "shoot prelevel.double_fly at 0,0"}));
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "PrelevelBoostOldChipDestroy()"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "PrelevelBoostNewBonusSpawn()"), 1);
}

TEST(GameFieldPrelevelBoostsTest, ThePlayersFieldWaitsForTheScreenOnceAndForItsOwnBoosts) {
    FieldHarness harness;
    harness.effectsSource = RecordingEffects;
    harness.start();
    BoostScreen screen;
    LoadBoosts(harness, screen);
    Lines effects;
    StepToState(harness, GameField::StateWaitBoostersStart, effects);
    ASSERT_EQ(harness.field().state(), GameField::StateWaitBoostersStart);
    ASSERT_EQ(screen.started.size(), 1u);
    // The engine stands still while the screen's scripts run.
    const int32_t tick = harness.engine().timestamp();
    for (int i = 0; i < 30; ++i)
        harness.step(Frame);
    EXPECT_EQ(harness.engine().timestamp(), tick);
    EXPECT_EQ(harness.field().state(), GameField::StateWaitBoostersStart);

    // A second game's start: the first game's callback no longer acts.
    std::function<void()> stale = screen.started.front();
    screen.started.clear();
    LoadBoosts(harness, screen);
    StepToState(harness, GameField::StateWaitBoostersStart, effects);
    ASSERT_EQ(screen.started.size(), 1u);
    stale();
    EXPECT_EQ(harness.field().state(), GameField::StateWaitBoostersStart);
    screen.started.front()();
    EXPECT_EQ(harness.field().state(), GameField::StateProcessing);

    // The shot lands after half a second, while the field waits for the boosts; the chip
    // change is shown once.
    effects.clear();
    const Lines states = StepToState(harness, GameField::StateReadyForMove, effects);
    EXPECT_NE(std::find(states.begin(), states.end(), std::to_string(GameField::StateWaitBoosters)),
              states.end());
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "PrelevelBoostOldChipDestroy()"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "PrelevelBoostNewBonusSpawn()"), 1);
    // Called again once the boosts are over, the callback changes nothing.
    screen.started.front()();
    EXPECT_EQ(harness.field().state(), GameField::StateReadyForMove);
    EXPECT_FALSE(harness.field().handlers().moves().prelevelBoosterFired());
}

// The engine disposes the old chip right after its report, and the new one may be gone by the
// time the shot lands: the old chip's object was taken at the report, and a new chip that went
// back to its pool is not shown.
TEST(GameFieldPrelevelBoostsTest, AChipGoneBeforeTheShotLandsIsNotShown) {
    FieldHarness harness;
    harness.effectsSource = RecordingEffects;
    harness.start();
    BoostScreen screen;
    LoadBoosts(harness, screen);
    Lines effects;
    StepToState(harness, GameField::StateWaitBoostersStart, effects);
    ASSERT_EQ(screen.started.size(), 1u);
    screen.started.front()();
    // Until the bomb boost was shot.
    for (int i = 0; i < 600 && Starting(screen.lines, "shoot prelevel.add_bomb").empty(); ++i)
        harness.step(Frame);
    ASSERT_EQ(Starting(screen.lines, "shoot prelevel.add_bomb").size(), 1u);
    Field& board = harness.engine().field();
    // The boost's bomb: the level has bombs of its own, which are shown already.
    BombChip* bomb = nullptr;
    for (EngineCell* cell : board.activeCells) {
        auto* chip = cell ? dynamic_cast<BombChip*>(cell->currentChip) : nullptr;
        if (chip && !harness.field().cells().getObjectMapping(*chip))
            bomb = chip;
    }
    ASSERT_NE(bomb, nullptr);
    if (ChipObject* object = harness.field().cells().removeChipEntity(*bomb))
        object->allowRemove();
    board.replaceChip(bomb, BombChip::Make(board), false);
    bomb->dispose();
    effects.clear();
    StepToState(harness, GameField::StateReadyForMove, effects);
    EXPECT_EQ(harness.field().state(), GameField::StateReadyForMove);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "PrelevelBoostOldChipDestroy()"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "PrelevelBoostNewBonusSpawn()"), 0);
}

}  // namespace
}  // namespace match3
