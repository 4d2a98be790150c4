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
#include "match3/engine/script/LuaStateSnapshot.h"
#include "match3/engine/script/ScriptModuleCamera.h"
#include "match3/engine/script/ScriptModuleDecor.h"
#include "match3/engine/script/ScriptModuleGenerator.h"
#include "match3/engine/script/ScriptModuleHint.h"
#include "match3/engine/script/ScriptModuleSpeech.h"
#include "match3/engine/script/ScriptModuleTask.h"
#include "match3/engine/script/ScriptModuleTrigger.h"
#include "match3/engine/script/ScriptModuleWave.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/script/ScriptSpecialGen.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/ScriptZone.h"
#include "match3/engine/script/TriggerProcessing.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "match3/engine/script/UIAction.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/engine/script/WaveActions.h"
#include "match3/engine/zone/ZoneSet.h"
#include "match3/level/Level.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Wave.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/ByteArray.h"
#include "utils/Utf16.h"

namespace match3 {

namespace {

const TriggerParams& noParams() {
    static const TriggerParams none;
    return none;
}

// Level scripts come from content and from other players' replays: the base library loses its
// file access and `load` takes text only.
constexpr const char* Sandbox = R"lua(
dofile = nil
loadfile = nil
do
    local rawload = load
    load = function(chunk, name, mode, ...)
        if select("#", ...) > 0 then
            return rawload(chunk, name, "t", ...)
        end
        return rawload(chunk, name, "t")
    end
end
)lua";

}  // namespace

EngineScript::EngineScript(Match3Engine& engine)
    : engine_(engine), snapshot_(std::make_unique<LuaStateSnapshot>(*this)) {
    for (const TriggerEvent* event : TriggerEvent::All)
        registries_[static_cast<size_t>(event->index)] =
            std::make_unique<TriggerRegistry>(*this, *event);
}

EngineScript::~EngineScript() {
    reset();
}

void EngineScript::initialize() {
    if (!context_)
        buildContext();
}

void EngineScript::buildContext() {
    context_ = std::make_unique<kestrel::LuaContext>("match3");
    sandbox_ = std::make_unique<kestrel::LuaSandbox>(*context_, InstructionBudget, MemoryCap);
    context_->openTypeLib();
    context_->openLib("_G");
    context_->openLib("string");
    context_->openLib("table");
    enterLua();
    context_->loadNamedString("=sandbox", Sandbox);
    context_->call(0, 0);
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
    context_->createTable();
    context_->pushString("unsuccessfulSwap");
    context_->setField(-2, "UnsuccessfulSwap");
    context_->pushString("playerSleeping");
    context_->setField(-2, "PlayerSleeping");
    context_->pushCFunction([this](kestrel::LuaState& lua) {
        const std::string action = lua.isString(1) ? lua.toString(1).value_or("") : "";
        const std::string event = lua.isString(2) ? lua.toString(2).value_or("") : "";
        if (event == UIActionEvent::PlayerSleeping.id) {
            const double seconds = lua.isNumber(3) ? lua.toNumber(3) : 0.0;
            engine_.uiActions().add(
                UIActionPlayerSleeping::Make(UIActionEvent::PlayerSleeping, action, seconds));
        } else if (event == UIActionEvent::UnsuccessfulSwap.id) {
            engine_.uiActions().add(UIAction::Make(UIActionEvent::UnsuccessfulSwap, action));
        } else {
            lua.error("invalid uiaction event type (second parameter)");
        }
        return 0;
    });
    context_->setField(-2, "Add");
    context_->pushCFunction([this](kestrel::LuaState&) {
        engine_.uiActions().clear();
        return 0;
    });
    context_->setField(-2, "RemoveAll");
    context_->setGlobal("UIAction");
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
    enterLua();
}

void EngineScript::registerFunction(const std::string& name, kestrel::LuaFunction::Body body) {
    kestrel::LuaState& lua = getMainLua();
    lua.pushCFunction(std::move(body));
    lua.setGlobal(name);
}

void EngineScript::doInitChunk(const ScriptChunk& chunk) {
    kestrel::LuaState& lua = getMainLua();
    const std::string name = chunk.name.value_or("");
    enterLua();
    try {
        const std::vector<uint8_t>& source = chunk.content.bytes();
        if (!source.empty() && source.front() == 0x1b)
            throw kestrel::LuaError(
                kestrel::LuaError::Syntax,
                name + ": level scripts load text only, not precompiled chunks");
        lua.loadNamedBuffer("=" + name, source.data(), source.size());
        lua.call(0, 0);
    } catch (const kestrel::LuaError& e) {
        checkFailure(nullptr);
        cleanMainLua();
        kestrel::Log.error("engine-script", "Error while doing $(name):\n$(error)",
                           kestrel::Record{{"name", name}, {"error", std::string(e.what())}});
    }
    checkFailure(nullptr);
}

bool EngineScript::checkRest() {
    if (!callStack_.empty()) {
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
    runs.swap(callStack_);
    for (TriggerProcessing* run : runs)
        run->dispose();
    std::vector<std::shared_ptr<kestrel::LuaState>> executors;
    executors.swap(freeExecutors_);
    for (const std::shared_ptr<kestrel::LuaState>& executor : executors)
        executor->disposeThread();
    executors_ = 0;
    if (context_) {
        context_->disposeContext();
        context_.reset();
    }
    sandbox_.reset();
    for (const std::unique_ptr<TriggerRegistry>& registry : registries_)
        registry->reset();
    disposeOrphans();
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

void EngineScript::protectedRun(const std::function<void()>& body) {
    kestrel::LuaState& main = getMainLua();
    const int top = main.getTop();
    std::exception_ptr failure;
    enterLua();
    main.pushCFunction([&body, &failure](kestrel::LuaState&) {
        try {
            body();
        } catch (const std::exception&) {
            failure = std::current_exception();
            throw;
        }
        return 0;
    });
    try {
        main.call(0, 0);
    } catch (const kestrel::LuaError& e) {
        main.setTop(top);
        if (failure)
            std::rethrow_exception(failure);
        throw EngineExternalError("invalid_lua_state",
                                  std::string("Lua state failed: ") + e.what());
    }
}

IScriptSnapshotSaver& EngineScript::snapshotSaver() {
    Match3Engine::Assert(saver_ != nullptr, "script state is not being saved");
    return *saver_;
}

IScriptSnapshotLoader& EngineScript::snapshotLoader() {
    Match3Engine::Assert(loader_ != nullptr, "script state is not being read");
    return *loader_;
}

int32_t EngineScript::getTriggerID(ScriptTrigger* trigger) {
    auto [at, added] = triggerIds_.emplace(trigger, static_cast<int32_t>(triggerIds_.size()));
    return at->second;
}

ScriptTrigger* EngineScript::getTrigger(int32_t index) {
    if (index < 0)
        return nullptr;
    if (index >= MaxSnapshotTriggers)
        throw EngineExternalError("invalid_lua_state", "Lua state names trigger " +
                                                           std::to_string(index) + ", beyond the " +
                                                           std::to_string(MaxSnapshotTriggers) +
                                                           " a snapshot may hold");
    while (loadedTriggers_.size() <= static_cast<size_t>(index))
        loadedTriggers_.push_back(ScriptTrigger::Allocate());
    return loadedTriggers_[static_cast<size_t>(index)];
}

void EngineScript::save(IScriptSnapshotSaver& saver, kestrel::IStore& store) {
    // A waiting run lives in its coroutine, which no snapshot holds.
    if (isProcessing())
        throw EngineExternalError("script_busy",
                                  "Level script state can't be saved while a trigger run waits");
    // A level that never ran Lua and holds no trigger has nothing of its own to write: these
    // are the bytes its fresh context would give, without building one for every checkpoint.
    if (!context_ && std::none_of(registries_.begin(), registries_.end(),
                                  [](const auto& registry) { return registry->hasAny(); })) {
        store.storeListBegin("globals");
        store.storeListEnd();
        store.storeObjectBegin("triggers");
        store.storeObjectEnd();
        store.storeData("state", kestrel::ByteArray::fromString("LUAS"));
        return;
    }
    saver_ = &saver;
    triggerIds_.clear();
    struct Done {
        EngineScript& script;
        ~Done() {
            script.saver_ = nullptr;
            script.triggerIds_.clear();
        }
    } done{*this};
    for (const TriggerEvent* event : TriggerEvent::All) {
        if (registry(*event).hasAny())
            registry(*event).updateIndex();
    }
    protectedRun([this, &store] {
        kestrel::LuaContext& lua = *context_;
        snapshot_->beginWrite();
        std::vector<std::string> names;
        lua.pushGlobals();
        const int globals = lua.getAbsIndex(-1);
        lua.pushNil();
        while (lua.next(globals)) {
            lua.pop(1);
            if (lua.getType(-1) == 4) {
                std::string name = lua.toString(-1).value_or("");
                if (!standardNames_.count(name))
                    names.push_back(std::move(name));
            }
        }
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return kestrel::Utf16::Compare(a, b) < 0;
        });
        store.storeListBegin("globals");
        for (const std::string& name : names) {
            store.storeListElementBegin();
            store.storeStringID("id", name);
            lua.pushString(name);
            lua.getTable(globals);
            store.storeInt("pos", snapshot_->write(lua, -1));
            lua.pop(1);
            store.storeListElementEnd();
        }
        store.storeListEnd();
        lua.pop(1);
        store.storeObjectBegin("triggers");
        for (const TriggerEvent* event : TriggerEvent::All) {
            if (!registry(*event).hasAny())
                continue;
            store.storeObjectBegin(event->id);
            registry(*event).store(store);
            store.storeObjectEnd();
        }
        store.storeObjectEnd();
    });
    store.storeData("state", kestrel::ByteArray(snapshot_->blob()));
}

void EngineScript::read(IScriptSnapshotLoader& loader, kestrel::IRead& read) {
    kestrel::ByteArray data;
    read.readData("state", data);
    loader_ = &loader;
    loadedTriggers_.clear();
    struct Done {
        EngineScript& script;
        ~Done() {
            // Triggers no registry took are held by Lua values only; they live as long as the
            // context.
            for (ScriptTrigger* trigger : script.loadedTriggers_) {
                if (!trigger->initialized())
                    script.orphans_.push_back(trigger);
            }
            script.loadedTriggers_.clear();
            if (script.context_)
                script.snapshot_->endRead(*script.context_);
            script.loader_ = nullptr;
        }
    } done{*this};
    protectedRun([this, &read, &data] {
        kestrel::LuaContext& lua = *context_;
        snapshot_->beginRead(std::move(data.bytes()));
        if (read.beginReadList("globals")) {
            while (read.beginReadListElement()) {
                const std::optional<std::string> name = read.readString("id", std::nullopt);
                const int32_t pos = read.readInt("pos", 0);
                if (!name || standardNames_.count(*name))
                    throw EngineExternalError("invalid_lua_state",
                                              "Lua state sets the global '" + name.value_or("") +
                                                  "', which is no global of the script's own");
                if (pos != 0) {
                    lua.pushGlobals();
                    lua.pushString(*name);
                    snapshot_->load(lua, pos);
                    lua.setTable(-3);
                    lua.pop(1);
                }
                read.endReadListElement();
            }
            read.endReadList();
        }
        if (read.beginReadObject("triggers")) {
            for (const TriggerEvent* event : TriggerEvent::All) {
                if (!read.beginReadObject(event->id))
                    continue;
                registry(*event).read(read);
                read.endReadObject();
            }
            read.endReadObject();
        }
    });
}

int32_t EngineScript::saveLuaReference(const std::shared_ptr<kestrel::LuaReference>& ref) {
    if (!ref)
        return 0;
    kestrel::LuaState& lua = getMainLua();
    ref->push(lua);
    const int32_t offset = snapshot_->write(lua, -1);
    lua.pop(1);
    return offset;
}

std::shared_ptr<kestrel::LuaReference> EngineScript::loadLuaReference(int32_t pos) {
    if (pos == 0)
        return nullptr;
    kestrel::LuaState& lua = getMainLua();
    snapshot_->load(lua, pos);
    std::shared_ptr<kestrel::LuaReference> ref = lua.toReference(-1);
    lua.pop(1);
    return ref;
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
    callStack_.push_back(processing);
    // Triggers that conditions add join later runs only.
    const size_t offered = events.triggers().size();
    for (size_t i = 0; i < offered; ++i) {
        ScriptTrigger* trigger = events.triggers()[i];
        if (!filter || filter->filter(trigger->eventInfo()))
            processing->add(trigger, params);
    }
    if (processing->startAsync(params))
        finish(processing);
}

void EngineScript::finish(TriggerProcessing* processing) {
    auto at = std::find(callStack_.rbegin(), callStack_.rend(), processing);
    Match3Engine::Assert(at != callStack_.rend(), "finished script run is not on the call stack");
    callStack_.erase(std::next(at).base());
    registry(processing->event()).processingEnds(processing);
}

int32_t EngineScript::process() {
    while (!callStack_.empty()) {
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

std::shared_ptr<kestrel::LuaState> EngineScript::takeLuaExecutor() {
    if (!freeExecutors_.empty()) {
        std::shared_ptr<kestrel::LuaState> executor = std::move(freeExecutors_.back());
        freeExecutors_.pop_back();
        return executor;
    }
    if (executors_ > MaxThreads)
        return nullptr;
    kestrel::LuaState& main = getMainLua();
    std::shared_ptr<kestrel::LuaState> executor = main.newThread("script");
    main.pop(1);
    ++executors_;
    return executor;
}

void EngineScript::releaseLuaExecutor(std::shared_ptr<kestrel::LuaState> executor) {
    if (executor->isValid() && executor->getStatus() == 0) {
        executor->setTop(0);
        freeExecutors_.push_back(std::move(executor));
        return;
    }
    executor->disposeThread();
    --executors_;
}

void EngineScript::pushParam(kestrel::LuaState& lua, const TriggerParam& param) {
    if (std::holds_alternative<std::monostate>(param)) {
        lua.pushNil();
    } else if (const double* number = std::get_if<double>(&param)) {
        lua.pushNumber(*number);
    } else if (const std::string* text = std::get_if<std::string>(&param)) {
        lua.pushString(*text);
    } else {
        PushTask(lua, std::get<GoalTask*>(param));
    }
}

void EngineScript::luaError(const kestrel::LuaError& error) {
    kestrel::Log.error("engine-script", "Error: $(error)",
                       kestrel::Record{{"error", std::string(error.what())}});
}

void EngineScript::enterLua() {
    if (sandbox_)
        sandbox_->renewBudget();
}

void EngineScript::checkFailure(const ScriptTrigger* trigger) {
    if (!sandbox_ || sandbox_->failure().empty())
        return;
    std::string where;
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
