#pragma once
// One deterministic match-3 board simulation. It owns the board, its timed event queue, its
// generators, goals and level script runtime, and drives every turn through a fixed sequence
// of internal steps (asyncState). It never runs by itself: its owner sets `constants` and the
// listener, calls initializeFromLevel, then calls simulate while the state is Yield and
// submits player actions while it is ReadyForMove.
//
// An exception that escapes simulate or a turn command (a submitted move, a booster, a
// special action, a developer command) leaves the engine in its error state with the reason
// in failure(); every later simulate or turn command then fails with "engine_failed" until
// reset or a new initializeFromLevel. What the failed command held in flight is released by
// then: match groups as the failure unwinds or at the reset, the rest at the reset.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineInitializer.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/event/EventQueue.h"
#include "match3/engine/event/FailureRecovery.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/prelevel/PrelevelBoosterManager.h"
#include "match3/engine/zone/ZoneSet.h"

namespace match3 {

class EngineCell;
class EngineLoader;
class EngineScript;
class Event;
class EngineConstants;
class Field;
class FieldTurnHooks;
class IMatch3EngineListener;
class Level;
class LevelInstance;
class LevelMode;
class SpeechManager;
class UIActionList;

class Match3Engine {
public:
    static constexpr const char* ActualVersion = "1.0.11";

    static constexpr int32_t StateEventLoop = 2;
    static constexpr int32_t StatePostLoop = 3;
    static constexpr int32_t StateGrowables = 4;
    static constexpr int32_t StateBelts = 5;
    static constexpr int32_t StateTriggerRest = 6;
    static constexpr int32_t StateSpecialGen = 7;
    static constexpr int32_t StateFinish = 8;
    static constexpr int32_t StateCheckValeSplash = 9;
    static constexpr int32_t StateCheckReshuffle = 10;
    static constexpr int32_t StateDoReshuffle = 11;
    static constexpr int32_t StateCheckFinish = 12;
    static constexpr int32_t StateForceFinish = 13;
    static constexpr int32_t StatePrelevelBoosters = 14;
    static constexpr int32_t StateEndTurn = 15;
    static constexpr int32_t StateTurnCleanup = 16;

    static constexpr int32_t EventLoopEmpty = 0;
    static constexpr int32_t EventLoopYieldPrematurely = 1;
    static constexpr int32_t EventLoopHasMore = 2;
    static constexpr int32_t EventLoopHasNonSimulationEvents = 3;

    static constexpr int32_t SimulationOk = 0;
    static constexpr int32_t SimulationYieldEarlier = 1;
    static constexpr int32_t SimulationCompleted = 2;

    Match3Engine();
    ~Match3Engine();
    Match3Engine(const Match3Engine&) = delete;
    Match3Engine& operator=(const Match3Engine&) = delete;

    // Raises EngineInternalError "assertion_failed" with the message when the check fails.
    static void Assert(bool condition, const std::string& message) {
        if (!condition)
            fail(message);
    }
    // The same for a fixed message: no text is made unless the check fails, since checks run
    // on every event and every chip step.
    static void Assert(bool condition, const char* message) {
        if (!condition)
            fail(message);
    }

    void setListener(IMatch3EngineListener* listener);
    IMatch3EngineListener& listener() const { return *listener_; }
    // False while the listener is exactly the null listener, whose reports all do nothing:
    // the engine's most frequent reports are skipped then. An observer derived from it may
    // override any report and so takes them all.
    bool reporting() const { return reporting_; }
    void setConstants(const EngineConstants* constants) { constants_ = constants; }
    const EngineConstants& constants() const {
        Assert(constants_ != nullptr, "engine constants are not set");
        return *constants_;
    }
    // Lets an owner run the turn steps on something else than the field (tests of the turn
    // flow); nullptr goes back to the field.
    void setTurnHooks(FieldTurnHooks* hooks);

    // Lifecycle.
    void initializeFromLevel(const LevelInstance& instance, const Match3EnginePreset& preset,
                             const Match3Environment* env);
    int32_t simulate(int32_t targetTimestamp);
    void yield() { yielding_ = true; }
    void reset();
    void dispose();
    void initailizeAfterLoad();

    // Queries.
    const EngineState& state() const { return *state_; }
    int32_t timestamp() const { return timestamp_; }
    Field& field() { return *field_; }
    int32_t asyncState() const { return asyncState_; }
    bool isGoalReached() const;
    bool isScoreGoalReached() const;
    // Why the engine stopped; empty while it is usable.
    const std::string& failure() const { return failure_; }
    // Raises "engine_failed" once an exception escaped simulate or a turn command.
    void requireUsable() const;
    // Runs a command that changes the turn: an exception leaving it stops the engine (state
    // Error, the reason kept in failure()) and is passed on. Commands nest; the first reason
    // is kept, and what the outermost command took and still held is released at the reset.
    template <class Command>
    decltype(auto) guarded(Command&& command) {
        if (commands_ == 0)
            recovery_.begin();
        struct Nesting {
            int32_t& depth;
            explicit Nesting(int32_t& d) : depth(d) { ++depth; }
            ~Nesting() { --depth; }
        } nesting(commands_);
        try {
            return command();
        } catch (const std::exception& e) {
            stop(e.what());
            throw;
        } catch (...) {
            stop("unknown error");
            throw;
        }
    }
    bool hadTickEvents() const { return hadTickEvents_; }

    // Requests from the board, the script runtime and the field.
    void queueRescan() { needRescan_ = true; }
    void requestRestTrigger() { needRestTrigger_ = true; }
    void onCameraMoved() {
        needRestTrigger_ = true;
        needSpecialGeneration_ = true;
    }
    void queueEvent(int32_t timestamp, Event* event) {
        if (timestamp < timestamp_)
            refuseEvent(timestamp, event);
        queue_->add(timestamp, event);
    }
    void addToScore(int32_t count) {
        score_ += count;
        roomScore += count;
    }

    // Turn commands.
    void beginNextTurn();
    void spendMove();
    bool canSpendMove() const { return movesLeft > 0 || debugInfiniteMoves; }
    bool canPerformMoveNow() const;
    void initializeBooster();
    bool willRespondToSpecialAction(std::string_view action) const;
    void submitSpecialAction(std::string_view action, const kestrel::ValueArray& params = {});
    void addExtraMoves(int32_t count);
    void resetTurnsLeft();
    void debugForceFinish();
    void debugComplete();
    // Marks the play cheated, sets up a turn when waiting for a move, then the field's
    // developer destroy.
    void debugDestroy(EngineCell& cell, bool cascade);
    void enableFastFinishMode();
    void resetRoom() {
        roomScore = 0;
        roomTurn = 0;
    }
    BonusMode getBonusMode() const { return preset_ ? preset_->bonusMode() : BonusMode::Default; }
    // The colour of the lowest set bit of the mask; none for 0.
    EngineColor* getFirstColorFromMask(int32_t colorMask);
    // The colour of the second-lowest set bit; none for fewer than two bits.
    EngineColor* getSecondColorFromMask(int32_t colorMask);

    // Called by the initializer: takes the level's counters.
    void beginPlay(const Level& level, int32_t seed);

    // Owned parts.
    EventQueue& queue() { return *queue_; }
    EngineInitializer& initializer() { return *initializer_; }
    EngineRNG& rng() { return rng_; }
    ColorSet& colors() { return *colors_; }
    EngineScript& script() { return *script_; }
    ZoneSet& zones() { return *zones_; }
    GoalTaskList& taskList() { return *taskList_; }
    UIActionList& uiActions() { return *uiActions_; }
    HintConfig& hint() { return *hint_; }
    SpeechManager& speech() { return *speech_; }
    PrelevelBoosterManager& prelevelBoost() { return *prelevelBoost_; }
    MoveProcessor& moveProcessor() { return *moveProcessor_; }
    Match3Environment& env() { return env_; }
    const Match3EnginePreset* preset() const { return preset_; }
    const Level* level() const { return level_; }

    int32_t turn() const { return turn_; }
    int32_t score() const { return score_; }

    std::string version = ActualVersion;
    int32_t levelSeed = 0;
    const LevelMode* mode = nullptr;
    int32_t movesLeft = 0;
    int32_t roomTurn = 0;
    int32_t roomScore = 0;
    int32_t preSplashScore = 0;
    bool debugInfiniteMoves = false;
    bool cheated = false;

private:
    // The snapshot loader restores the counters and the preset that only a play sets.
    friend class EngineLoader;

    [[noreturn]] static void fail(const std::string& message);
    // The refusal of an event queued before the engine's tick, out of line: queueing runs for
    // every event and stays a plain call.
    [[noreturn, gnu::noinline]] void refuseEvent(int32_t timestamp, Event* event) const;
    void stop(const char* reason);
    int32_t runSimulation(int32_t targetTimestamp);
    int32_t processEventsUpTo(int32_t targetTimestamp);
    void processSimultaneousEvents(int32_t timestamp);
    void setCurrentTimestamp(int32_t timestamp);
    void initializeTurn();
    void finishTurn();
    void finishGame();
    bool needEventLoop() const;

    std::unique_ptr<EventQueue> queue_;
    std::unique_ptr<EngineInitializer> initializer_;
    EngineRNG rng_;
    std::unique_ptr<ColorSet> colors_;
    std::unique_ptr<EngineScript> script_;
    std::unique_ptr<Field> field_;
    std::unique_ptr<ZoneSet> zones_;
    std::unique_ptr<GoalTaskList> taskList_;
    std::unique_ptr<UIActionList> uiActions_;
    std::unique_ptr<HintConfig> hint_;
    std::unique_ptr<SpeechManager> speech_;
    std::unique_ptr<PrelevelBoosterManager> prelevelBoost_;
    std::unique_ptr<MoveProcessor> moveProcessor_;
    Match3Environment env_;
    FailureRecovery recovery_;

    FieldTurnHooks* hooks_ = nullptr;
    IMatch3EngineListener* listener_ = nullptr;
    const EngineConstants* constants_ = nullptr;
    const Match3EnginePreset* preset_ = nullptr;
    const Level* level_ = nullptr;
    const EngineState* state_ = &EngineState::Error;
    std::string failure_;
    int32_t turn_ = 0;
    int32_t score_ = 0;
    int32_t asyncState_ = StateEventLoop;
    int32_t timestamp_ = 0;
    // How deep guarded commands nest now.
    int32_t commands_ = 0;
    bool reporting_ = true;
    bool yielding_ = false;
    bool hadTickEvents_ = false;
    bool needRescan_ = false;
    bool needStartup_ = false;
    bool needRestTrigger_ = false;
    bool needSpecialGeneration_ = false;
    bool needValeSplash_ = false;
};

}  // namespace match3
