/*
 * Lets a test drive the engine step by step and read back what happened as one list of strings.
 * The listener, the turn hooks and the events append to the same vector, so the order of entries
 * across them is the order of the calls. With KernelRig a test scripts the hooks, calls start(),
 * which empties the log, queues events and runs the engine. The chip, cover and tile pieces answer
 * the engine from public fields that the test may change at any moment.
 */
#pragma once
// Fakes for the engine kernel's tests: a listener that records every report as text, turn
// hooks that record the engine's calls and answer from scripts, a pooled event that records
// when it runs or is dropped, and configurable chip, cover and tile pieces.

#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/FieldTurnHooks.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/level/LevelInstance.h"
#include "utils/FreeList.h"

namespace match3::testing {

// The plain overloads win only on an exact type. An enum, a float or a std::string would need a
// conversion here, so the catch-all template takes it and the log shows "?".
inline std::string describe(int32_t v) {
    return std::to_string(v);
}
inline std::string describe(bool v) {
    return v ? "true" : "false";
}
inline std::string describe(std::string_view v) {
    return std::string(v);
}
inline std::string describe(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Addresses differ from run to run, so a pointer is reduced to whether it is set. A const char*
// lands here too and is logged as "obj", not as its text.
template <class T>
std::string describe(const T* p) {
    return p ? "obj" : "null";
}
// Needed beside the const version: for a pointer to non-const, the catch-all would be a better
// match than adding const, and the entry would read "?".
template <class T>
std::string describe(T* p) {
    return p ? "obj" : "null";
}
template <class T>
std::string describe(const T&) {
    return "?";
}

// Records "name(arg,arg)" per report into `log`; `hook` sees each entry as it is made (a
// test may yield the engine there).
class RecordingFake : public IMatch3EngineListener {
public:
    explicit RecordingFake(std::vector<std::string>& log) : log(log) {}

// `params` and `args` arrive with their own parentheses, so `forward_as_tuple args` expands to a
// normal call. The tuple holds references to the parameters, which is enough because record()
// finishes before the method returns.
#define MATCH3_TEST_RECORD(slot, name, role, partner, params, args) \
    void name params override {                                     \
        record(#name, std::forward_as_tuple args);                  \
    }
    MATCH3_LISTENER_SLOTS(MATCH3_TEST_RECORD)
#undef MATCH3_TEST_RECORD

    std::vector<std::string>& log;
    // Called after the entry is in the log. It gets a reference to a local string, not to the
    // vector's element, so it may clear or extend the log.
    std::function<void(const std::string&)> hook;

private:
    template <class Tuple>
    void record(const char* name, const Tuple& args) {
        std::string entry = name;
        entry += '(';
        bool first = true;
        // The fold visits the arguments from left to right and puts a comma before each but the
        // first: 3 and true give "name(3,true)", and no arguments give "name()".
        std::apply(
            [&](const auto&... a) {
                ((entry += (first ? "" : ","), entry += describe(a), first = false), ...);
            },
            args);
        entry += ')';
        log.push_back(entry);
        if (hook)
            hook(entry);
    }
};

// Turn hooks that log "hook:<name>" and answer from scripted queues (the default answer when
// a queue is empty: no work).
class FakeHooks : public FieldTurnHooks {
public:
    explicit FakeHooks(std::vector<std::string>& log) : log(log) {}

    void initializeTurn(int32_t turn) override {
        note("initializeTurn(" + std::to_string(turn) + ")");
    }
    void finalizeTurnPreSwap(int32_t turn) override {
        note("finalizeTurnPreSwap(" + std::to_string(turn) + ")");
    }
    void fullscan() override { note("fullscan"); }
    void processTick() override { note("processTick"); }
    void postProcessLayer() override { note("postProcessLayer"); }
    // Answers without logging, as does reshufflesThisTurnCount(), so these queries leave no trace
    // in an expected log.
    bool hasInvalidatedCells() const override { return invalidated; }
    void postTurn() override {
        note("postTurn");
        run(onPostTurn);
    }
    bool move_belts() override {
        note("move_belts");
        return take(belts);
    }
    bool grow() override {
        note("grow");
        return take(growth);
    }
    bool applySpecialGeneration() override {
        note("specialGeneration");
        return take(specialGen);
    }
    void turnCleanup() override {
        note("turnCleanup");
        run(onTurnCleanup);
    }
    // Answers from a flag, not a queue: it stays true until the test clears it, for example in
    // onValeSplash.
    bool needValeSplash() override {
        note("needValeSplash");
        return splashNeeded;
    }
    void valeSplash() override {
        note("valeSplash");
        run(onValeSplash);
    }
    // Takes the next scripted result, first in, first out. Once the script is used up, the answer
    // is that no reshuffle is needed.
    int32_t checkForReshuffle() override {
        note("checkForReshuffle");
        if (reshuffle.empty())
            return Field::ReshuffleNotNeeded;
        const int32_t r = reshuffle.front();
        reshuffle.pop_front();
        return r;
    }
    int32_t reshufflesThisTurnCount() const override { return reshuffles; }
    void doReshuffle() override {
        note("doReshuffle");
        ++reshuffles;
    }
    void endTurn() override { note("endTurn"); }
    void finalizeTurn() override { note("finalizeTurn"); }

    std::vector<std::string>& log;
    bool quiet = true;  // leaves fullscan, processTick and postProcessLayer out of the log
    bool invalidated = false;
    bool splashNeeded = false;
    // Raised by doReshuffle() and reset by nothing here, so it adds up over several turns unless
    // the test sets it back.
    int32_t reshuffles = 0;
    std::deque<bool> belts, growth, specialGen;
    std::deque<int32_t> reshuffle;
    std::function<void()> onPostTurn, onTurnCleanup, onValeSplash;

private:
    // The quiet names are compared whole, so an entry with arguments such as "initializeTurn(1)"
    // is always logged.
    void note(const std::string& what) {
        if (quiet && (what == "fullscan" || what == "processTick" || what == "postProcessLayer"))
            return;
        log.push_back("hook:" + what);
    }
    // Each call uses up one answer: a queue of {true, false} gives true, then false, then false
    // for every later call.
    static bool take(std::deque<bool>& q) {
        if (q.empty())
            return false;
        const bool b = q.front();
        q.pop_front();
        return b;
    }
    // An unset callback is skipped, since calling an empty std::function throws.
    static void run(std::function<void()>& f) {
        if (f)
            f();
    }
};

// A pooled event that logs "ev:<label>@<tick>" when it runs and "drop:<label>" when dropped,
// and then runs its action.
class TestEvent : public Event {
public:
    // The object may be a recycled one, so each field given here is overwritten. dropAction is not
    // among them: dispose() has emptied it, and a test sets it after Make(). A null log makes the
    // event silent.
    static TestEvent* Make(std::vector<std::string>* log, std::string label,
                           int32_t layer = LAYER_NORMAL, bool simulation = true,
                           std::function<void(Match3Engine&)> action = {}) {
        TestEvent* e = kestrel::FreeList<TestEvent>::Shared().Take();
        e->log_ = log;
        e->label_ = std::move(label);
        e->layer_ = layer;
        e->simulation_ = simulation;
        e->action_ = std::move(action);
        ++Live;
        return e;
    }
    int32_t getLayer() const override { return layer_; }
    bool isSimulationEvent() const override { return simulation_; }
    void process(Match3Engine& engine, int32_t timestamp) override {
        if (log_)
            log_->push_back("ev:" + label_ + "@" + std::to_string(timestamp));
        if (action_)
            action_(engine);
    }
    void onDropped(Match3Engine&) override {
        if (log_)
            log_->push_back("drop:" + label_);
        if (dropAction)
            dropAction();
    }

    // Run by onDropped(), which does not run action_: a dropped event never does its normal work.
    std::function<void()> dropAction;

    // Events made minus events disposed, over the whole process. It goes back to its earlier value
    // once each event has been run or dropped and then disposed.
    static inline int Live = 0;

protected:
    // The callbacks are emptied so that an idle pooled event keeps no captured objects and passes
    // no dropAction on to its next user. Give() comes last, because afterwards the pool may hand
    // the object out again.
    void dispose() override {
        Event::dispose();
        action_ = nullptr;
        dropAction = nullptr;
        --Live;
        kestrel::FreeList<TestEvent>::Shared().Give(this);
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
    int32_t layer_ = LAYER_NORMAL;
    bool simulation_ = true;
    std::function<void(Match3Engine&)> action_;
};

// An engine over fake turn hooks and a recording listener, started from an empty level.
struct KernelRig {
    // Declared before the listener and hooks, which keep references to it, and these before the
    // engine, which is given pointers to them. Members are destroyed in reverse, so the engine
    // goes first.
    std::vector<std::string> log;
    RecordingFake listener{log};
    FakeHooks hooks{log};
    Match3Engine engine;
    LevelInstance instance;
    Match3Environment env;

    explicit KernelRig(int32_t moves = 5) {
        engine.setListener(&listener);
        engine.setTurnHooks(&hooks);
        instance.level = match3::testing::makeBareLevel();
        instance.level->info.limit = moves;
        // The same seed in every rig, so that two rigs start from equal input.
        instance.seed = 7;
    }
    void start() {
        engine.initializeFromLevel(instance, EnginePresetRegistry::Default(), &env);
        // Drops what the initialization logged, so a test's expected log begins with its own first
        // step.
        log.clear();
    }
    // Runs simulate with a far target until the turn or game ends; the results in order.
    std::vector<int32_t> runToEnd(int32_t step = 100000) {
        std::vector<int32_t> results;
        // The cap ends the loop if the engine never completes. The list then has 100 entries and
        // its last one is not SimulationCompleted, which a test can check.
        for (int i = 0; i < 100; ++i) {
            const int32_t r = engine.simulate(engine.timestamp() + step);
            results.push_back(r);
            if (r == Match3Engine::SimulationCompleted)
                break;
        }
        return results;
    }
    // Queues a simulation event that writes to the rig's log. For another kind, or to set
    // dropAction, call TestEvent::Make() directly.
    void queue(int32_t tick, const std::string& label, int32_t layer = Event::LAYER_NORMAL,
               std::function<void(Match3Engine&)> action = {}) {
        engine.queueEvent(tick, TestEvent::Make(&log, label, layer, true, std::move(action)));
    }
};

// A chip whose answers a test sets. Pooled like every chip kind.
class FakeChip : public Chip {
public:
    // Sets every answer again, because a recycled chip still has those of its last user. A new
    // answer field must be added here as well.
    static FakeChip* Make() {
        FakeChip* c = kestrel::FreeList<FakeChip>::Shared().Take();
        c->initializeChip();
        c->solid = c->holdsSubchip = c->badGuy = c->coversFossil = c->blocksGum = c->blocksGrass =
            c->respondsNear = c->respondsSplash = false;
        c->swappable = c->matchable = c->acceptsHit = c->jamTransparent = c->reshufflable = true;
        c->chocolate = 2;
        c->falling = false;
        ++Live;
        return c;
    }
    // The chip's own state is released while the chip is still taken; the return to the pool comes
    // last, and the chip must not be used after it.
    void dispose() override {
        releaseChip();
        --Live;
        kestrel::FreeList<FakeChip>::Shared().Give(this);
    }
    bool isSolidifier() const override { return solid; }
    bool doesHoldSubchip() const override { return holdsSubchip; }
    bool isFalling() const override { return falling; }
    bool canMatch() const override { return matchable; }
    bool canSwap() const override { return swappable; }
    bool canReshuffle(bool) const override { return reshufflable; }
    bool willRespondToNearMatch(const EngineColor*) const override { return respondsNear; }
    bool willRespondToSuperchargeSplash(int32_t) const override { return respondsSplash; }
    bool willAcceptHit(Field&, const HitSource&) const override { return acceptsHit; }
    bool isTransparentForJam() const override { return jamTransparent; }
    bool isBadGuy() const override { return badGuy; }
    bool isCoveringFossil(Field&) const override { return coversFossil; }
    int32_t willAcceptChocolate() const override { return chocolate; }
    bool doesBlockGum(Field&) const override { return blocksGum; }
    bool doesBlockGrass(Field&) const override { return blocksGrass; }
    using Chip::destroy;
    using Chip::setColor;

    // Without initializers: Make() gives them their values, so a chip obtained in another way
    // would have undefined answers.
    bool solid, holdsSubchip, badGuy, coversFossil, blocksGum, blocksGrass, respondsNear,
        respondsSplash;
    bool swappable, matchable, acceptsHit, jamTransparent, reshufflable;
    int32_t chocolate = 2;
    bool falling = false;
    static inline int Live = 0;
};

// A cover on a chosen layer with chosen answers; deleted on dispose.
class FakeCover : public Cover {
public:
    explicit FakeCover(int32_t layer) : layer(layer) {}
    // The cover must come from new, and whoever disposes it ends its life. It is not pooled, so
    // the member initializers below are enough to start each one clean.
    void dispose() override { delete this; }
    int32_t getLayer() const override { return layer; }
    bool isBlocker() const override { return blocker; }
    bool isHoldingChip() const override { return holding; }
    bool canActThrough(Field&) const override { return actThrough; }
    bool willHitPassThrough(Field&) const override { return hitPasses; }
    bool willAcceptHit(Field&, const HitSource&) const override { return acceptsHit; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return respondsNear; }
    bool isTransparentForJam() const override { return jamTransparent; }
    bool isIndestructibleOnTop() const override { return indestructible; }

    int32_t layer;
    bool blocker = false, holding = false, actThrough = true, hitPasses = true, acceptsHit = false,
         respondsNear = false, jamTransparent = true, indestructible = false;
};

// Works as FakeCover does, for tiles: made with new, deleted by dispose(), with defaults that
// accept jam and let actions through until a test changes them.
class FakeTile : public Tile {
public:
    explicit FakeTile(int32_t layer) : layer(layer) {}
    void dispose() override { delete this; }
    int32_t getLayer() const override { return layer; }
    int32_t willAcceptChocolate() const override { return chocolate; }
    bool willAcceptJam() const override { return acceptsJam; }
    bool isTransparentForJam() const override { return jamTransparent; }
    bool canActThrough(Field&) const override { return actThrough; }
    bool isCoveringFossil(Field&) const override { return coversFossil; }
    bool isJamTile() const override { return jam; }

    int32_t layer;
    int32_t chocolate = 2;
    bool acceptsJam = true, jamTransparent = true, actThrough = true, coversFossil = false,
         jam = false;
};

}  // namespace match3::testing
