/*
 * Turns engine events into trigger runs and keeps the Lua context they share. An event method
 * passes its parameters and perhaps a filter to run, which gathers the matching triggers into a
 * TriggerProcessing on callStack_ and starts it; a run that ends at once leaves the stack, one
 * that waits stays until process resumes it. The context is built on first use, so methods that
 * must not build it test context_ or sandbox_ instead. checkFailure turns a failure the sandbox
 * recorded into an engine error. Teardown keeps a fixed order: runs, executors, context, triggers.
 */
#include "match3/engine/script/EngineScript.h"

#include <algorithm>
#include <string>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/LuaReference.h"
#include "lua/LuaSandbox.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/script/LevelScriptApi.h"
#include "match3/engine/script/LevelScriptSandbox.h"
#include "match3/engine/script/LuaStateSnapshot.h"
#include "match3/engine/script/ScriptModuleCamera.h"
#include "match3/engine/script/ScriptModuleDecor.h"
#include "match3/engine/script/ScriptModuleGenerator.h"
#include "match3/engine/script/ScriptModuleHint.h"
#include "match3/engine/script/ScriptModuleSpeech.h"
#include "match3/engine/script/ScriptModuleTask.h"
#include "match3/engine/script/ScriptModuleTrigger.h"
#include "match3/engine/script/ScriptModuleWave.h"
#include "match3/engine/script/ScriptSpecialGen.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/ScriptUIActionTable.h"
#include "match3/engine/script/ScriptZone.h"
#include "match3/engine/script/TriggerProcessing.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "match3/engine/script/WaveActions.h"
#include "match3/engine/zone/ZoneSet.h"
#include "match3/level/Level.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Wave.h"

namespace match3 {

namespace {

const TriggerParams& noParams() {
    static const TriggerParams none;
    return none;
}

}  // namespace

EngineScript::EngineScript(Match3Engine& engine)
    : engine_(engine), snapshot_(std::make_unique<LuaStateSnapshot>(*this)) {
    // registry() reads these slots without a check, so an event's index must lie below the array's
    // 8 slots, and an unfilled slot would be a null dereference.
    for (const TriggerEvent* event : TriggerEvent::All)
        registries_[static_cast<size_t>(event->index)] =
            std::make_unique<TriggerRegistry>(*this, *event);
}

// Member destruction alone would take registries_ before context_, as it is declared later; reset
// closes the context while the registries still stand.
EngineScript::~EngineScript() {
    reset();
}

void EngineScript::initialize() {
    if (!context_)
        buildContext();
}

void EngineScript::buildContext() {
    // context_ is set before the modules register, so a getMainLua call from inside the set-up
    // returns this context instead of starting a second build.
    context_ = std::make_unique<kestrel::LuaContext>("match3");
    sandbox_ = std::make_unique<kestrel::LuaSandbox>(*context_, InstructionBudget, MemoryCap);
    context_->openTypeLib();
    context_->openLib("_G");
    context_->openLib("string");
    context_->openLib("table");
    sandbox_->bound(*context_);
    sandbox_->renewBudget();
    ApplyLevelScriptSandbox(*context_);
    RegisterLevelScriptApi(*this);
    RegisterZoneType(*this);
    RegisterHintModule(*this);
    RegisterSpeechModule(*this);
    RegisterWaveModule(*this);
    RegisterTriggerModule(*this);
    RegisterCameraModule(*this);
    RegisterTaskModule(*this);
    RegisterDecorModule(*this);
    RegisterGeneratorModule(*this);
    RegisterSpecialGenType(*this);
    RegisterUIActionTable(*this);
    // What is global by now counts as standard: save skips these names and read refuses them. A
    // global added later is treated as the script's own, so a new module must register above this
    // loop.
    context_->pushGlobals();
    context_->pushNil();
    while (context_->next(-2)) {
        context_->pop(1);
        // Lua's type number of strings; toString would turn a number key into text in place.
        if (context_->getType(-1) == 4)
            standardNames_.insert(context_->toString(-1).value_or(""));
    }
    context_->pop(1);
    // Built on a first need, no Lua is running: the caller's renewal came before there was a
    // budget to renew, so the set-up's instructions are not charged to it.
    sandbox_->renewBudget();
}

void EngineScript::registerFunction(const std::string& name, kestrel::LuaFunction::Body body) {
    kestrel::LuaState& lua = getMainLua();
    lua.pushCFunction(std::move(body));
    lua.setGlobal(name);
}

void EngineScript::doInitChunk(const ScriptChunk& chunk) {
    kestrel::LuaState& lua = getMainLua();
    const std::string name = chunk.name.value_or("");
    LuaEntry entry(*this);
    try {
        // A leading 0x1b marks a precompiled Lua chunk. The throw stands inside the try, so such a
        // chunk is logged like a syntax error and the level goes on; the empty test comes first
        // because front() needs an element.
        const std::vector<uint8_t>& source = chunk.content.bytes();
        if (!source.empty() && source.front() == 0x1b)
            throw kestrel::LuaError(
                kestrel::LuaError::Syntax,
                name + ": level scripts load text only, not precompiled chunks");
        lua.loadNamedBuffer("=" + name, source.data(), source.size());
        lua.call(0, 0);
    } catch (const kestrel::LuaError& e) {
        // Checked before logging: if a limit caused the error, this throws and the level fails, so
        // just the script's ordinary errors reach the log below.
        checkFailure(nullptr);
        cleanMainLua();
        kestrel::Log.error("engine-script", "Error while doing $(name):\n$(error)",
                           kestrel::Record{{"name", name}, {"error", std::string(e.what())}});
    }
    // Repeated outside the catch, because the sandbox records a failure apart from the Lua error,
    // and a call that returned normally may still have left one.
    checkFailure(nullptr);
}

bool EngineScript::checkRest() {
    if (!callStack_.empty()) {
        // Events are compared by address, and the innermost run alone decides: a score run nested
        // in a rest run is refused.
        const TriggerEvent& event = callStack_.back()->event();
        if (&event == &TriggerEvent::Rest || &event == &TriggerEvent::Startup)
            return true;
    }
    kestrel::Log.error("level-script", "Operation is not allowed in non-rest trigger: $(stack)",
                       kestrel::Record{{"stack", context_ ? context_->dumpContextState() : ""}});
    return false;
}

EngineZone* EngineScript::luaToZone(kestrel::LuaState& lua, int index) {
    // Lua's type number of strings; numbers name no zone.
    constexpr int TypeString = 4;
    if (lua.getType(index) != TypeString)
        return ZoneOfValue(lua, index);
    const std::string name = lua.toString(index).value_or("");
    return name.empty() ? nullptr : engine_.zones().getZone(name);
}

void EngineScript::reset() {
    // Runs and executors go with the context, and the context before the triggers, so that no
    // finaliser the context runs meets a disposed trigger.
    std::vector<TriggerProcessing*> runs;
    // Swapped out first, so code reached from dispose sees an empty call stack and cannot change
    // the list being walked.
    runs.swap(callStack_);
    for (TriggerProcessing* run : runs)
        run->dispose();
    std::vector<std::shared_ptr<kestrel::LuaState>> executors;
    executors.swap(freeExecutors_);
    for (const std::shared_ptr<kestrel::LuaState>& executor : executors)
        executor->disposeThread();
    // Set outright, not counted down: executors held by runs are in no list here, and closing the
    // context ends their coroutines.
    executors_ = 0;
    closeContext();
    for (const std::unique_ptr<TriggerRegistry>& registry : registries_)
        registry->reset();
    disposeOrphans();
}

void EngineScript::closeContext() {
    if (!context_)
        return;
    // The finalisers that closing runs get a budget of their own; one that exceeds it is
    // stopped and reported, and the close goes on.
    const bool failedBefore = !sandbox_->failure().empty();
    sandbox_->renewBudget();
    context_->disposeContext();
    context_.reset();
    // Reports a failure that arose during the close; with one already on record, failedBefore
    // keeps this silent.
    if (!failedBefore && !sandbox_->failure().empty())
        kestrel::Log.error("engine-script", "Error: $(error)",
                           kestrel::Record{{"error", "Level script " + sandbox_->failure() +
                                                         " while its context closed"}});
    sandbox_.reset();
}

void EngineScript::disposeOrphans() {
    std::vector<ScriptTrigger*> orphans;
    orphans.swap(orphans_);
    for (ScriptTrigger* trigger : orphans) {
        std::unique_ptr<ScriptTrigger> owned(trigger);
        onTriggerDisposed(trigger);
        trigger->dispose();
    }
}

void EngineScript::dispose() {
    reset();
}

kestrel::LuaContext& EngineScript::getContext() {
    initialize();
    return *context_;
}

kestrel::LuaState& EngineScript::getMainLua() {
    initialize();
    return *context_;
}

void EngineScript::cleanMainLua() {
    if (context_)
        context_->setTop(0);
}

void EngineScript::doInitStd() {
    // Without waves the script would only install its empty follow-up, whose request for one
    // more rest pass reshuffles the cells' post-turn order and so changes the game.
    if (engine_.level()->getWaves().empty())
        return;
    StdWaveAction* standard = StdWaveAction::Make(nullptr);
    StartupWaveAction* startup = StartupWaveAction::Make();
    startup->setFollowup(standard);
    for (Wave* wave : engine_.level()->getWaves()) {
        // The two tests are independent: a wave with repeat and startup goes to the loop and the
        // start-up list, one with repeat alone to the loop and the regular list, one with neither
        // to the regular list.
        if (wave->repeat)
            standard->addLoopWave(wave);
        if (wave->startup)
            startup->addWave(wave);
        else
            standard->addWave(wave);
    }
    createTrigger(TriggerEvent::Rest, nullptr, nullptr, startup);
}

ScriptTrigger* EngineScript::createTrigger(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                                           TriggerCondition* condition, TriggerAction* action) {
    ScriptTrigger* trigger = ScriptTrigger::Make(event, eventInfo, condition, action);
    // Until the registry takes the trigger nothing owns it, so a failed add has to free it here
    // before the error goes on.
    try {
        addTrigger(trigger);
    } catch (...) {
        trigger->dispose();
        delete trigger;
        throw;
    }
    return trigger;
}

void EngineScript::addTrigger(ScriptTrigger* trigger) {
    registry(trigger->event()).add(trigger);
    if (&trigger->event() == &TriggerEvent::Rest)
        engine_.requestRestTrigger();
}

void EngineScript::onTriggerStartup() {
    run(TriggerEvent::Startup, noParams(), nullptr);
}

void EngineScript::onTriggerRest() {
    run(TriggerEvent::Rest, noParams(), nullptr);
}

void EngineScript::onTurnStart() {
    run(TriggerEvent::TurnStart, noParams(), nullptr);
}

void EngineScript::onScore(int32_t) {
    run(TriggerEvent::Score, noParams(), nullptr);
}

void EngineScript::onTaskScore(GoalTask* task) {
    if (!registry(TriggerEvent::TaskScore).hasAny())
        return;
    run(TriggerEvent::TaskScore, TriggerParams{task}, &GoalTaskFilter::Get(task));
}

void EngineScript::onTaskEnded(GoalTask* task) {
    if (!registry(TriggerEvent::TaskEnded).hasAny())
        return;
    run(TriggerEvent::TaskEnded, TriggerParams{task}, &GoalTaskFilter::Get(task));
}

void EngineScript::onCharacterMoves(const CharacterChip&, const EngineCell& cell) {
    if (!registry(TriggerEvent::CharacterTrap).hasAny())
        return;
    run(TriggerEvent::CharacterTrap, noParams(),
        &CharacterInZoneFilter::Get(cell.row, cell.column));
}

void EngineScript::onSpecialAction(std::string_view action, const kestrel::ValueArray& params) {
    if (!registry(TriggerEvent::SpecialAction).hasAny())
        return;
    TriggerParams converted;
    converted.reserve(params.size());
    // Order is kept, and null and undefined both become the empty alternative that pushParam hands
    // to Lua as nil: 3, "a", null arrives as 3, "a", nil. A bad value throws before run is called,
    // so no half-started run is left on the stack.
    for (const kestrel::Value& value : params) {
        if (value.isNumber())
            converted.emplace_back(value.asNumber());
        else if (value.isString())
            converted.emplace_back(value.asString());
        else if (value.isNull() || value.isUndefined())
            converted.emplace_back(std::monostate());
        else
            throw EngineInternalError("Invalid trigger param encountered");
    }
    run(TriggerEvent::SpecialAction, converted, &SpecialActionFilter::Get(action));
}

bool EngineScript::willRespondToSpecialAction(std::string_view action) const {
    const TriggerRegistry& special = *registries_[TriggerEvent::SpecialAction.index];
    return special.hasAny() && special.willRespond(SpecialActionFilter::Get(action));
}

void EngineScript::run(const TriggerEvent& event, const TriggerParams& params,
                       const IEventInfoFilter* filter) {
    TriggerRegistry& events = registry(event);
    if (!events.hasAny())
        return;
    TriggerProcessing* processing = events.processingStarts();
    // Pushed before any trigger is offered, so a condition that calls checkRest is judged by this
    // event.
    callStack_.push_back(processing);
    // Triggers that conditions add join later runs only.
    const size_t offered = events.triggers().size();
    // The list is indexed anew at each turn because an add may move it: with 3 triggers offered
    // and a fourth added by a condition, the loop still ends after index 2.
    for (size_t i = 0; i < offered; ++i) {
        ScriptTrigger* trigger = events.triggers()[i];
        if (!filter || filter->filter(trigger->eventInfo()))
            processing->add(trigger, params);
    }
    // True means the run has ended; otherwise it stays on the stack and process resumes it. The
    // filter is not used past this point.
    if (processing->startAsync(params))
        finish(processing);
}

void EngineScript::finish(TriggerProcessing* processing) {
    auto at = std::find(callStack_.rbegin(), callStack_.rend(), processing);
    Match3Engine::Assert(at != callStack_.rend(), "finished script run is not on the call stack");
    // A reverse iterator's base() is one past its element, hence the step: with A, B, C on the
    // stack and B ending, at.base() is C and next(at).base() is B.
    callStack_.erase(std::next(at).base());
    registry(processing->event()).processingEnds(processing);
}

int32_t EngineScript::process() {
    while (!callStack_.empty()) {
        // Read anew each time, as resuming may push runs or take some off. A waiting top run
        // returns at once, so the runs below it wait too.
        TriggerProcessing* top = callStack_.back();
        if (!top->resumeAsync())
            return ProcessYielded;
        finish(top);
    }
    return ProcessCompleted;
}

ScriptTrigger* EngineScript::getCurrentTrigger() const {
    return callStack_.empty() ? nullptr : callStack_.back()->getRunningTrigger();
}

bool EngineScript::repeatCurrentTrigger() {
    ScriptTrigger* trigger = getCurrentTrigger();
    if (!trigger)
        return false;
    // Sets just the mark; nothing is added or removed here, and the last of repeat and remove to
    // be called decides.
    trigger->alive = true;
    return true;
}

bool EngineScript::removeCurrentTrigger() {
    ScriptTrigger* trigger = getCurrentTrigger();
    if (!trigger)
        return false;
    trigger->alive = false;
    return true;
}

void EngineScript::luaError(const kestrel::LuaError& error) {
    kestrel::Log.error("engine-script", "Error: $(error)",
                       kestrel::Record{{"error", std::string(error.what())}});
}

EngineScript::LuaEntry::LuaEntry(EngineScript& script, bool resume) : script_(script) {
    // The increment has to come first in the condition: with !resume ahead of it, a resuming entry
    // would skip it while the destructor still counts down, leaving the depth at -1.
    if (script_.luaDepth_++ == 0 && !resume && script_.sandbox_)
        script_.sandbox_->renewBudget();
}

void EngineScript::beginStep() {
    if (luaDepth_ == 0 && sandbox_)
        sandbox_->renewBudget();
}

void EngineScript::chargeResume(const ScriptTrigger* trigger) {
    // At 1000 a resume, the budget of 20,000,000 allows about 20,000 resumes in a step that does
    // nothing else.
    if (sandbox_ && !sandbox_->charge(ResumeCost))
        checkFailure(trigger);
}

void EngineScript::hold(kestrel::LuaState& lua, size_t bytes) {
    // Needs a live sandbox, which release does not: bytes may be given back after closeContext has
    // dropped it.
    if (!sandbox_->hold(bytes))
        lua.error("Level script " + sandbox_->failure());
}

void EngineScript::release(size_t bytes) {
    if (sandbox_)
        sandbox_->release(bytes);
}

void EngineScript::checkFailure(const ScriptTrigger* trigger) {
    if (!sandbox_ || sandbox_->failure().empty())
        return;
    std::string where;
    // The function's name is looked up just for a trigger whose action is a TriggerLuaAction with
    // a function; otherwise, a null trigger included, the message goes without it. The push is
    // undone, so the main stack keeps its height.
    if (const auto* lua =
            trigger ? dynamic_cast<const TriggerLuaAction*>(trigger->action()) : nullptr;
        lua && lua->function() && context_) {
        lua->function()->push(*context_);
        where = " (trigger function " + context_->getFunctionName(-1) + ")";
        context_->pop(1);
    }
    throw EngineExternalError("script_limit", "Level script " + sandbox_->failure() + where);
}

}  // namespace match3
