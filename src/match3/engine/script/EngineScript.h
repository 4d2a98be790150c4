#pragma once
// The level script runtime of one engine: its own Lua context "match3", one trigger registry
// per engine event, the pool of executor coroutines and the call stack of the event runs in
// progress, the innermost on top. The engine reports its events here; each report with
// triggers becomes a run (TriggerProcessing) whose actions may wait, and the engine's
// simulation loop resumes the open runs before it processes any queued event.
//
// A level without script chunks gets the standard script, which spawns the level's waves.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"
#include "lua/LuaInterfaces.h"
#include "match3/engine/script/TriggerEvent.h"

namespace kestrel {
class LuaContext;
class LuaError;
class LuaSandbox;
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineZone;
class GoalTask;
class IEventInfoFilter;
class Match3Engine;
class ScriptChunk;
class ScriptTrigger;
class TriggerAction;
class TriggerCondition;
class TriggerProcessing;
class TriggerRegistry;

class EngineScript {
public:
    static constexpr int32_t ProcessCompleted = 0;
    static constexpr int32_t ProcessYielded = 1;
    // Executors are made while at most this many exist, so one more can exist at once.
    static constexpr int32_t MaxThreads = 32;
    // Level scripts come from content and replays: each entry into Lua (a chunk, a condition,
    // a start or resume of an action) may run this many instructions, and the context may
    // hold this many bytes.
    static constexpr int64_t InstructionBudget = 20'000'000;
    static constexpr size_t MemoryCap = size_t{32} << 20;

    explicit EngineScript(Match3Engine& engine);
    ~EngineScript();
    EngineScript(const EngineScript&) = delete;
    EngineScript& operator=(const EngineScript&) = delete;

    // Builds the Lua context unless it is built: the type library and the base, "string" and
    // "table" libraries only, without file access, with text-only loads and under the
    // sandbox's limits. The engine leaves it to the first use (getMainLua, getContext), so a
    // level whose start runs no chunk and no trigger action never pays for a context; nothing
    // the context does before Lua first runs reaches the game.
    void initialize();
    // Drops every run, every executor and the context, then every trigger.
    void reset();
    void dispose();
    bool hasContext() const { return context_ != nullptr; }
    kestrel::LuaState& getMainLua();
    kestrel::LuaContext& getContext();
    void cleanMainLua();

    // Sets the global to the function; a later registration of the name replaces it.
    void registerFunction(const std::string& name, kestrel::LuaFunction::Body body);
    // The global table stands for what is not built yet: reading any of its keys fails the
    // level, naming it.
    void refuseTable(const std::string& name);
    // Runs one of the level's chunks in the main state. A Lua error is logged and the level
    // goes on; a chunk past the sandbox's limits or calling what is not built fails it.
    void doInitChunk(const ScriptChunk& chunk);
    // The standard script: the level's start-up waves at the first rest, then its regular and
    // loop waves at the rests without goals.
    void doInitStd();
    // Whether the innermost run belongs to "rest" or "startup"; otherwise logs the refusal on
    // "level-script" with the state of every thread.
    bool checkRest();
    // A text names a zone of the engine's zone set (none for the empty name or one the set
    // does not hold); a "Zone" value is its zone; anything else is no zone.
    EngineZone* luaToZone(kestrel::LuaState& lua, int index);

    // Takes the parts (each may be none) into a new trigger of the event and adds it.
    ScriptTrigger* createTrigger(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                                 TriggerCondition* condition, TriggerAction* action);
    // Adds the trigger to its event's registry; a "rest" trigger also asks for a rest run.
    void addTrigger(ScriptTrigger* trigger);
    TriggerRegistry& registry(const TriggerEvent& event) { return *registries_[event.index]; }

    // The engine's events.
    void onTriggerStartup();
    void onTriggerRest();
    void onTurnStart();
    void onScore(int32_t score);
    void onTaskScore(GoalTask* task);
    void onTaskEnded(GoalTask* task);
    // Raises EngineInternalError "invalid_trigger_param" for a parameter that is neither
    // null, a number nor a text.
    void onSpecialAction(std::string_view action, const kestrel::ValueArray& params);
    bool willRespondToSpecialAction(std::string_view action) const;

    bool isProcessing() const { return !callStack_.empty(); }
    // Resumes the open runs, innermost first: ProcessYielded while one still waits.
    int32_t process();
    ScriptTrigger* getCurrentTrigger() const;
    // The trigger the trigger module's creators made last; forgotten when it is disposed.
    ScriptTrigger* lastCreatedTrigger() const { return lastCreated_; }
    void setLastCreatedTrigger(ScriptTrigger* trigger) { lastCreated_ = trigger; }
    // A registry is about to dispose the trigger.
    void onTriggerDisposed(const ScriptTrigger* trigger) {
        if (lastCreated_ == trigger)
            lastCreated_ = nullptr;
    }
    bool repeatCurrentTrigger();
    bool removeCurrentTrigger();

    // An executor coroutine, or none when MaxThreads + 1 exist.
    std::shared_ptr<kestrel::LuaState> takeLuaExecutor();
    // A cleanly finished executor is kept for reuse; any other is disposed.
    void releaseLuaExecutor(std::shared_ptr<kestrel::LuaState> executor);
    int32_t executorCount() const { return executors_; }
    // Raises EngineInternalError "invalid_trigger_param" for what Lua cannot take yet.
    void pushParam(kestrel::LuaState& lua, const TriggerParam& param);
    // Logs a Lua error of a trigger run on "engine-script".
    void luaError(const kestrel::LuaError& error);
    // Renews the instruction budget before Lua runs.
    void enterLua();
    // After Lua ran: a script past the sandbox's limits fails the level with
    // EngineExternalError "script_limit", naming the function of the trigger when one ran;
    // one that called what is not built, with "script_not_supported".
    void checkFailure(const ScriptTrigger* trigger);

    Match3Engine& engine() const { return engine_; }

private:
    void buildContext();
    void run(const TriggerEvent& event, const TriggerParams& params,
             const IEventInfoFilter* filter);
    // Takes the run off the call stack wherever it stands (a nested run may have been left
    // waiting above it) and ends it through its registry.
    void finish(TriggerProcessing* run);

    Match3Engine& engine_;
    // Outlives the context, whose closing frees through it.
    std::unique_ptr<kestrel::LuaSandbox> sandbox_;
    std::unique_ptr<kestrel::LuaContext> context_;
    std::array<std::unique_ptr<TriggerRegistry>, 8> registries_;
    std::vector<TriggerProcessing*> callStack_;
    std::vector<std::shared_ptr<kestrel::LuaState>> freeExecutors_;
    int32_t executors_ = 0;
    // The first call of something not built; the level fails with it.
    std::string refused_;
    ScriptTrigger* lastCreated_ = nullptr;
};

}  // namespace match3
