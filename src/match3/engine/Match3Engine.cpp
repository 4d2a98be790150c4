/*
 * Runs a turn as a state machine that simulate advances up to a target tick. Turn commands set
 * state_ and the next step in asyncState_; runSimulation then alternates between draining the
 * queue and the steps of a settled board, going back to the queue whenever a step creates work. A
 * turn ends in finishTurn, which waits for the next move, or in finishGame. The need flags carry
 * requests between steps, and guarded turns an escaping exception into the Error state, which
 * reset clears.
 */
#include "match3/engine/Match3Engine.h"

#include <exception>
#include <typeinfo>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/event/EventNode.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/FieldTurnHooks.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/level/Level.h"

namespace match3 {

// Members are built in the order the class declares them, not the order written here. hooks_ takes
// field_.get(), so field_ has to stay declared before it. Several parts receive the engine while
// it is still partly built.
Match3Engine::Match3Engine()
    : queue_(std::make_unique<EventQueue>()),
      initializer_(std::make_unique<EngineInitializer>(*this)),
      colors_(std::make_unique<ColorSet>()),
      script_(std::make_unique<EngineScript>(*this)),
      field_(std::make_unique<Field>(*this)),
      zones_(std::make_unique<ZoneSet>()),
      taskList_(std::make_unique<GoalTaskList>(*this)),
      uiActions_(std::make_unique<UIActionList>(*this)),
      hint_(std::make_unique<HintConfig>()),
      speech_(std::make_unique<SpeechManager>()),
      prelevelBoost_(std::make_unique<PrelevelBoosterManager>(*this)),
      moveProcessor_(std::make_unique<MoveProcessor>(*this)),
      hooks_(field_.get()) {}

Match3Engine::~Match3Engine() {
    dispose();
}

// The turn code calls through listener_ without a null check, so a listener must be set before
// initializeFromLevel begins the first turn.
void Match3Engine::setListener(IMatch3EngineListener* listener) {
    listener_ = listener;
    // The exact type: a class derived from the null listener may override any report.
    reporting_ = !listener || typeid(*listener) != typeid(NullListener);
}

void Match3Engine::setTurnHooks(FieldTurnHooks* hooks) {
    hooks_ = hooks ? hooks : field_.get();
}

void Match3Engine::fail(const std::string& message) {
    throw EngineInternalError(message);
}

bool Match3Engine::willRespondToSpecialAction(std::string_view action) const {
    return script_->willRespondToSpecialAction(action);
}

void Match3Engine::requireUsable() const {
    if (!failure_.empty()) {
        throw EngineExternalError("engine_failed", "Engine stopped after an error (" + failure_ +
                                                       "); reset or initialise it again");
    }
}

// The order matters. reset clears env_ and the boosters, so both are filled after it; the
// initializer needs the preset and the environment in place. Extra moves are added last because
// beginPlay overwrites movesLeft: a limit of 20 with 5 extra moves gives 25.
void Match3Engine::initializeFromLevel(const LevelInstance& instance,
                                       const Match3EnginePreset& preset,
                                       const Match3Environment* env) {
    reset();
    preset_ = &preset;
    if (env)
        env_.copyFrom(*env);
    initializer_->initialize(instance);
    if (env)
        movesLeft += env->extraMoves;
    for (const PrelevelBoost* boost : env_.prelevel_boosts)
        prelevelBoost_->add(boost);
    turn_ = 0;
    roomTurn = 0;
    initializeTurn();
}

// Keeps the level by address, so it must outlive the play.
void Match3Engine::beginPlay(const Level& level, int32_t seed) {
    level_ = &level;
    levelSeed = seed;
    score_ = 0;
    mode = level.info.mode;
    movesLeft = level.info.limit;
    prelevelBoost_->delay = level.info.prelevelDelay;
}

// The clock goes back to 0 before the hooks run, since queueEvent refuses a tick below timestamp_.
// All need flags are raised, so the new turn gets a full scan, the startup and rest triggers,
// special generation and the splash announcement. turn_ is left to the caller.
void Match3Engine::initializeTurn() {
    timestamp_ = 0;
    queue_->initialize();
    hooks_->initializeTurn(turn_);
    needRescan_ = needStartup_ = needRestTrigger_ = needSpecialGeneration_ = needValeSplash_ = true;
    hadTickEvents_ = false;
    asyncState_ = StateEventLoop;
    state_ = &EngineState::Yield;
    script_->onTurnStart();
    listener_->onTurnBegins(turn_);
}

// Both checks stand outside guarded: a call in the wrong state throws but does not stop the
// engine, which remains usable.
int32_t Match3Engine::simulate(int32_t targetTimestamp) {
    requireUsable();
    if (state_ != &EngineState::Yield)
        throw EngineExternalError("invalid_state",
                                  "Attempting to advance engine in non-yielded state");
    return guarded([&] { return runSimulation(targetTimestamp); });
}

// With nested commands the same exception passes through here once per level. The test on failure_
// keeps the first reason and captures what was in flight just once.
void Match3Engine::stop(const char* reason) {
    if (failure_.empty()) {
        failure_ = reason;
        recovery_.capture();
    }
    state_ = &EngineState::Error;
}

// Each pass does one step and returns to the top, where a yield() made by a listener, script or
// hook takes effect. asyncState_ survives the return, so the next call resumes at the step that
// was due.
int32_t Match3Engine::runSimulation(int32_t targetTimestamp) {
    yielding_ = false;
    script_->beginStep();
    for (;;) {
        if (yielding_)
            return SimulationYieldEarlier;
        // The startup trigger comes before any event of the turn. The flag is cleared first, so it
        // fires once.
        if (needStartup_) {
            needStartup_ = false;
            asyncState_ = StateEventLoop;
            script_->onTriggerStartup();
            continue;
        }
        // A running script holds back the steps below. On completion the turn goes to the event
        // loop, whatever step was due before, to play out what the script queued.
        if (script_->isProcessing()) {
            if (script_->process() == EngineScript::ProcessCompleted)
                asyncState_ = StateEventLoop;
            else
                continue;
        }
        switch (asyncState_) {
            case StateEventLoop: {
                const int32_t result = processEventsUpTo(targetTimestamp);
                if (result == EventLoopEmpty || result == EventLoopHasNonSimulationEvents) {
                    // Events that are not simulation events do not hold the turn open; the board
                    // counts as settled without them.
                    asyncState_ = StatePostLoop;
                } else if (result == EventLoopHasMore) {
                    // More work lies at or after the target, so the clock moves up to the target
                    // and the step stays the event loop. With events at 90 and 100 and a target of
                    // 100, the one at 90 runs and the one at 100 waits for a later call.
                    setCurrentTimestamp(targetTimestamp);
                    return SimulationOk;
                }
                break;
            }
            case StatePostLoop:
                hooks_->postTurn();
                asyncState_ = needEventLoop() ? StateEventLoop : StateTriggerRest;
                break;
            case StateTriggerRest:
                // A reached goal skips the rest trigger, belts, growables, special generation and
                // boosters and goes straight to the cleanup.
                if (isGoalReached()) {
                    asyncState_ = StateTurnCleanup;
                } else if (needRestTrigger_) {
                    // Cleared before the script is called, so that a requestRestTrigger made
                    // inside the trigger is kept. Otherwise the flag comes back with the next
                    // batch of events or a camera move.
                    needRestTrigger_ = false;
                    asyncState_ = StateEventLoop;
                    script_->onTriggerRest();
                } else {
                    asyncState_ = StateBelts;
                }
                break;
            case StateBelts:
                // Movement or pending work sends the turn through the event loop and the rest step
                // and back here. It passes on only when the hook returns false and nothing is
                // waiting, so a hook that keeps returning true would hold the turn forever.
                // Growables follow the same rule.
                if (hooks_->move_belts() || needEventLoop()) {
                    queueRescan();
                    asyncState_ = StateEventLoop;
                } else {
                    asyncState_ = StateGrowables;
                }
                break;
            case StateGrowables:
                if (hooks_->grow() || needEventLoop()) {
                    queueRescan();
                    asyncState_ = StateEventLoop;
                } else {
                    asyncState_ = StateSpecialGen;
                }
                break;
            case StateSpecialGen:
                // The flag drops only after a successful generation, and the next batch of events
                // or a camera move raises it again. Without it, a hook that keeps succeeding would
                // repeat on an unchanged board.
                if (needSpecialGeneration_ && hooks_->applySpecialGeneration()) {
                    needSpecialGeneration_ = false;
                    queueRescan();
                    asyncState_ = StateEventLoop;
                } else {
                    asyncState_ = StatePrelevelBoosters;
                }
                break;
            case StatePrelevelBoosters:
                asyncState_ = prelevelBoost_->process() ? StateEventLoop : StateTurnCleanup;
                break;
            case StateTurnCleanup:
                hooks_->turnCleanup();
                asyncState_ = StateCheckValeSplash;
                break;
            case StateCheckValeSplash: {
                // Either condition leads to the end of the game, but which one ended it is decided
                // later, in the finish check.
                const bool over = movesLeft <= 0 || isGoalReached();
                if (!over) {
                    asyncState_ = StateCheckReshuffle;
                } else if (debugInfiniteMoves) {
                    cheated = true;
                    asyncState_ = StateCheckReshuffle;
                } else if (!env_.allowValeSplash) {
                    asyncState_ = StateCheckFinish;
                } else if (needValeSplash_) {
                    // The first visit only stores the score and announces the splash. The step is
                    // unchanged, so the next pass comes back here and runs it; a listener may
                    // yield in between. Later visits call the hook again until it leaves no work
                    // for the event loop.
                    preSplashScore = score_;
                    needValeSplash_ = false;
                    listener_->onValeSplashBegin(hooks_->needValeSplash());
                } else {
                    hooks_->valeSplash();
                    asyncState_ = needEventLoop() ? StateEventLoop : StateCheckFinish;
                }
                break;
            }
            case StateCheckFinish:
                // The goal is tested before the moves, so reaching it with the last move counts as
                // a win.
                if (isGoalReached()) {
                    listener_->onGameOverGoalReached();
                    finishGame();
                    return SimulationCompleted;
                }
                if (movesLeft <= 0) {
                    // The game is finished on the next pass, not here. A listener that yields lets
                    // the owner call addExtraMoves first and carry on. The moves have to be added
                    // after this report returns, because the step is overwritten below.
                    listener_->onGameOverOutOfMoves();
                    asyncState_ = StateForceFinish;
                } else {
                    asyncState_ = StateCheckReshuffle;
                }
                break;
            case StateForceFinish:
                finishGame();
                return SimulationCompleted;
            case StateCheckReshuffle: {
                const int32_t result = hooks_->checkForReshuffle();
                if (result == Field::ReshuffleNotAvailable) {
                    listener_->onGameOverNoMoreReshuffles();
                    finishGame();
                    return SimulationCompleted;
                }
                if (result == Field::ReshuffleRequired) {
                    // The reshuffle waits for the next pass, so the listener can yield after the
                    // announcement. Afterwards the turn goes through the event loop and all later
                    // steps again, including this check.
                    listener_->onReshuffleBegin(hooks_->reshufflesThisTurnCount());
                    asyncState_ = StateDoReshuffle;
                } else {
                    asyncState_ = StateEndTurn;
                }
                break;
            }
            case StateDoReshuffle:
                hooks_->doReshuffle();
                asyncState_ = StateEventLoop;
                break;
            case StateEndTurn:
                hooks_->endTurn();
                asyncState_ = StateFinish;
                break;
            case StateFinish:
                // Leftover events are reported but do not stop the turn; finishTurn drops them.
                if (!queue_->isEmpty()) {
                    listener_->onError("finish_with_queue",
                                       "Engine switches to the finish state with non-empty queue",
                                       nullptr);
                }
                finishTurn();
                return SimulationCompleted;
            default:
                fail("invalid engine step " + std::to_string(asyncState_));
        }
    }
}

// Tells whether a step left work behind: a simulation event, a requested scan or cells marked
// invalid. Other events do not count, or they would keep a settled turn from ending.
bool Match3Engine::needEventLoop() const {
    return queue_->hasSimulationEvents() || needRescan_ || hooks_->hasInvalidatedCells();
}

// Runs whole ticks below the target. The scan and the invalidated cells are handled before each
// look at the queue, as they may add events. An event at tick 10 that is not a simulation event
// runs if a simulation event waits at 40, but is left in the queue if it is alone.
int32_t Match3Engine::processEventsUpTo(int32_t targetTimestamp) {
    for (;;) {
        if (yielding_ || script_->isProcessing())
            return EventLoopYieldPrematurely;
        if (needRescan_) {
            // Cleared before the scan, so that a rescan requested during it is not lost.
            needRescan_ = false;
            hooks_->fullscan();
        }
        if (hooks_->hasInvalidatedCells())
            hooks_->postProcessLayer();
        EventNode* first = queue_->getMin();
        if (!first)
            return EventLoopEmpty;
        // The root is nearly always a simulation event, which answers without the scan.
        const bool simulation = (first->event() && first->event()->isSimulationEvent()) ||
                                queue_->hasSimulationEvents();
        if (first->timestamp >= targetTimestamp)
            return simulation ? EventLoopHasMore : EventLoopHasNonSimulationEvents;
        if (!simulation)
            return EventLoopHasNonSimulationEvents;
        processSimultaneousEvents(first->timestamp);
    }
}

// Runs every event of one tick, including those queued for it meanwhile, in groups of equal layer.
// For layers 0, 0, 1 it runs two events, post-processes, runs the third, post-processes again and
// ends with processTick.
void Match3Engine::processSimultaneousEvents(int32_t timestamp) {
    setCurrentTimestamp(timestamp);
    int32_t layer = -1;
    int32_t processed = 0;
    needRestTrigger_ = true;
    needSpecialGeneration_ = true;
    for (;;) {
        EventNode* node = queue_->getMin();
        if (!node || node->timestamp > timestamp)
            break;
        // Only events of this tick may join the batch: one from an earlier tick would be run
        // after the clock passed it, and a piece that keeps queueing behind the clock would
        // hold the batch forever.
        if (node->timestamp < timestamp) {
            fail("Event at tick " + std::to_string(node->timestamp) + " in the batch of tick " +
                 std::to_string(timestamp));
        }
        if (node->layer() != layer) {
            if (processed > 0) {
                hooks_->postProcessLayer();
                processed = 0;
                // Reads the queue again, since the post-processing may have queued an event of
                // this tick that now comes first.
                continue;
            }
            layer = node->layer();
        }
        Assert(node->event() != nullptr, "invalid event in queue");
        // The queue's reference becomes the batch's.
        Event* event = queue_->takeMin();
        ++processed;
        try {
            event->process(*this, timestamp);
        } catch (...) {
            // The event was taken out of the queue; give back the batch's reference so that
            // it is released and not left behind in a half-processed state.
            event->removeRef();
            throw;
        }
        // Makes canPerformMoveNow refuse a move until the clock reaches another tick.
        hadTickEvents_ = true;
        event->removeRef();
    }
    if (processed > 0)
        hooks_->postProcessLayer();
    hooks_->processTick();
}

// The listener is told before timestamp_ changes, so timestamp() still gives the old tick during
// the report. A repeated tick is reported too, but keeps hadTickEvents_.
void Match3Engine::setCurrentTimestamp(int32_t timestamp) {
    if (timestamp != timestamp_)
        hadTickEvents_ = false;
    if (reporting_)
        listener_->onTimestamp(timestamp);
    timestamp_ = timestamp;
}

void Match3Engine::refuseEvent(int32_t timestamp, Event* event) const {
    // The queue takes the event either way: a refused one is released at once.
    event->addRef();
    event->removeRef();
    fail("Event queued at tick " + std::to_string(timestamp) + ", before the engine's tick " +
         std::to_string(timestamp_));
}

void Match3Engine::finishTurn() {
    hooks_->finalizeTurn();
    listener_->onTurnEnds();
    // Events still queued are dropped: each releases what it holds (locks, chip timers,
    // effects), so nothing stays held into the next turn.
    queue_->drop(*this);
    state_ = &EngineState::ReadyForMove;
}

// Unlike finishTurn, this neither finalizes the turn nor drops queued events; reset clears the
// queue.
void Match3Engine::finishGame() {
    listener_->onGameOver();
    state_ = &EngineState::GameOver;
}

// allowFinish holds back only the task list; a score goal ends the game regardless.
bool Match3Engine::isGoalReached() const {
    return (env_.allowFinish && taskList_->isCompleted()) || isScoreGoalReached();
}

// A goal of 0 or less means there is none. A score equal to the goal is enough.
bool Match3Engine::isScoreGoalReached() const {
    return env_.scoreGoal > 0 && score_ >= env_.scoreGoal;
}

// The state becomes Error first and stays so until a turn is set up or a load completes. The
// preset, level, seed, turn number, listener and hooks keep their values. What recovery_ still
// holds is released last, after the parts have been reset.
void Match3Engine::reset() {
    state_ = &EngineState::Error;
    failure_.clear();
    env_.reset();
    queue_->clear();
    // The queue released the groups its hits owned; a group a failed command cut off is
    // released while its cells are still live.
    recovery_.releaseGroups();
    field_->reset();
    colors_->reset();
    zones_->reset();
    uiActions_->reset();
    script_->reset();
    hint_->reset();
    speech_->reset();
    taskList_->reset();
    prelevelBoost_->reset();
    movesLeft = 0;
    score_ = 0;
    preSplashScore = 0;
    roomScore = 0;
    roomTurn = 0;
    cheated = false;
    mode = nullptr;
    recovery_.release();
}

void Match3Engine::dispose() {
    reset();
    script_->dispose();
    level_ = nullptr;
}

// Makes a restored engine wait for a move without starting a turn. The level may be absent, and
// then no bubbles override is applied.
void Match3Engine::initailizeAfterLoad() {
    field_->liquidManager().initialize();
    if (level_)
        field_->setBubblesOverride(level_->info.bubbles_override);
    state_ = &EngineState::ReadyForMove;
}

// From ReadyForMove this sets up a new turn. While a turn still runs it only raises the counters
// and lets the hooks prepare for the swap: the clock, queue and current step go on as they were.
void Match3Engine::beginNextTurn() {
    requireUsable();
    guarded([&] {
        // A fresh turn needs an empty queue; checked before the counters move.
        if (state_ == &EngineState::ReadyForMove)
            queue_->initialize();
        ++turn_;
        ++roomTurn;
        if (state_ == &EngineState::ReadyForMove) {
            initializeTurn();
        } else {
            hooks_->finalizeTurnPreSwap(turn_);
            listener_->onTurnResets();
        }
    });
}

// Has no lower bound: from 0 it goes to -1, so callers ask canSpendMove first. With
// debugInfiniteMoves the count may go below zero.
void Match3Engine::spendMove() {
    requireUsable();
    guarded([&] {
        --movesLeft;
        listener_->onMovesLeftChanged(movesLeft);
    });
}

bool Match3Engine::canPerformMoveNow() const {
    if (state_ == &EngineState::ReadyForMove)
        return true;
    if (state_ != &EngineState::Yield)
        return false;
    // A move may cut into a running turn, but not in the opening turn 0, with a booster pending,
    // outside the event loop step, or at a tick whose events have already run.
    return turn_ != 0 && !prelevelBoost_->isActivelyPending() && field_->willAcceptSwap() &&
           asyncState_ == StateEventLoop && !hadTickEvents_;
}

// Opens a turn without raising turn_, so a booster shares the number of the last move. In a
// running turn it does nothing.
void Match3Engine::initializeBooster() {
    requireUsable();
    guarded([&] {
        if (state_ == &EngineState::ReadyForMove)
            initializeTurn();
    });
}

void Match3Engine::submitSpecialAction(std::string_view action, const kestrel::ValueArray& params) {
    requireUsable();
    Assert(state_ == &EngineState::ReadyForMove, "Engine is in invalid state for special action");
    guarded([&] {
        // The default outcome, set before the script gets the action: if it starts nothing, the
        // next simulate ends the turn. If it starts processing, its completion moves the step to
        // the event loop.
        asyncState_ = StateFinish;
        state_ = &EngineState::Yield;
        script_->onSpecialAction(action, params);
    });
}

// There is no state check, so this also revives a finished game. Play resumes at the reshuffle
// check, so a board without moves is dealt with before the turn ends.
void Match3Engine::addExtraMoves(int32_t count) {
    requireUsable();
    guarded([&] {
        movesLeft += count;
        asyncState_ = StateCheckReshuffle;
        listener_->onMovesLeftChanged(movesLeft);
        state_ = &EngineState::Yield;
    });
}

// Leaves state_ alone and sends no report. The new step counts only for a simulate call in Yield,
// and initializeTurn would overwrite it.
void Match3Engine::resetTurnsLeft() {
    requireUsable();
    movesLeft = 0;
    asyncState_ = StateCheckFinish;
}

void Match3Engine::debugForceFinish() {
    requireUsable();
    if (state_ == &EngineState::GameOver)
        return;
    state_ = &EngineState::Yield;
    // The game ends in the next simulate that reaches this step, with no test of goal or moves.
    asyncState_ = StateForceFinish;
    cheated = true;
}

// The mask is made unsigned so that bit 31 is tested like the others. For mask 12, bits 2 and 3,
// this gives the colour at index 2 and getSecondColorFromMask the one at index 3.
EngineColor* Match3Engine::getFirstColorFromMask(int32_t colorMask) {
    const uint32_t mask = static_cast<uint32_t>(colorMask);
    for (int32_t i = 0; i < 32; ++i) {
        if (mask & (1u << i))
            return colors_->atIndex(i);
    }
    return nullptr;
}

EngineColor* Match3Engine::getSecondColorFromMask(int32_t colorMask) {
    const uint32_t mask = static_cast<uint32_t>(colorMask);
    bool first = true;
    for (int32_t i = 0; i < 32; ++i) {
        if (mask & (1u << i)) {
            if (!first)
                return colors_->atIndex(i);
            first = false;
        }
    }
    return nullptr;
}

void Match3Engine::debugDestroy(EngineCell& cell, bool cascade) {
    requireUsable();
    guarded([&] {
        cheated = true;
        // The destroy needs a turn to play out in, so one is opened and the next simulate runs the
        // results.
        if (state_ == &EngineState::ReadyForMove)
            initializeTurn();
        field_->debugDestroy(cell, cascade);
    });
}

void Match3Engine::enableFastFinishMode() {
    requireUsable();
    guarded([&] {
        cheated = true;
        field_->enableFastFinishMode();
    });
}

// Only the tasks change here; the turn steps notice the goal when simulate next runs, provided
// env_ has allowFinish.
void Match3Engine::debugComplete() {
    requireUsable();
    guarded([&] {
        taskList_->debugComplete();
        cheated = true;
    });
}

}  // namespace match3
