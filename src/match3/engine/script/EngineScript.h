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
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/Value.h"
#include "lua/LuaInterfaces.h"
#include "match3/engine/script/TriggerEvent.h"

namespace kestrel {
class IRead;
class IStore;
class LuaContext;
class LuaError;
class LuaReference;
class LuaSandbox;
class LuaState;
}  // namespace kestrel

namespace match3 {

class CharacterChip;
class EngineCell;
class EngineZone;
class GoalTask;
class IEventInfoFilter;
class IScriptSnapshotLoader;
class IScriptSnapshotSaver;
class LuaStateSnapshot;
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
    // Level scripts come from content and replays: each engine step (a simulate call, or an
    // entry of the engine that runs a chunk, a condition or an action) may run this many
    // instructions, counted over every resume and nested run of the step and the finalisers
    // Lua runs in it, and the context, with what the host holds for it, this many bytes.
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
    // Runs one of the level's chunks in the main state. A Lua error is logged and the level
    // goes on; a chunk past the sandbox's limits fails it.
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
    // A character finished a step into the cell; the traps whose zone holds the cell run.
    void onCharacterMoves(const CharacterChip& character, const EngineCell& cell);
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
    // A task goes to Lua as a "Task" value.
    void pushParam(kestrel::LuaState& lua, const TriggerParam& param);
    // Logs a Lua error of a trigger run on "engine-script".
    void luaError(const kestrel::LuaError& error);
    // Lua runs while one lives. The outermost entry renews the instruction budget, unless it
    // resumes a waiting action: the resumes of one engine step share the step's budget.
    class LuaEntry {
    public:
        explicit LuaEntry(EngineScript& script, bool resume = false);
        ~LuaEntry() { --script_.luaDepth_; }
        LuaEntry(const LuaEntry&) = delete;
        LuaEntry& operator=(const LuaEntry&) = delete;

    private:
        EngineScript& script_;
    };
    // The engine begins a simulate call: a fresh instruction budget for its resumes.
    void beginStep();
    // Each resume of a waiting action costs this many instructions of the budget, so that
    // actions that wait without letting time pass are stopped in the budget's time.
    static constexpr int64_t ResumeCost = 1000;
    // Charges a resume; past the budget fails the level as checkFailure does.
    void chargeResume(const ScriptTrigger* trigger);
    // Counts what the host keeps for the script against the context's cap; past it raises
    // the budget's Lua error (and checkFailure then fails the level). release gives it back.
    void hold(kestrel::LuaState& lua, size_t bytes);
    void release(size_t bytes);
    // After Lua ran: a script past the sandbox's limits fails the level with
    // EngineExternalError "script_limit", naming the function of the trigger when one ran.
    void checkFailure(const ScriptTrigger* trigger);

    Match3Engine& engine() const { return engine_; }

    // The script state inside the snapshot's object "script": the list "globals" (every
    // global the script made, by name), the object "triggers" (each registry that holds
    // triggers) and the byte data "state", the "LUAS" blob of every Lua value they hold.
    // Raises EngineExternalError for a value that cannot be saved (a C function, a coroutine,
    // another object), and "script_busy" while a run waits; no partial state is meant to be
    // used then.
    void save(IScriptSnapshotSaver& saver, kestrel::IStore& store);
    // Right after initialize: the globals and the registries of the snapshot. Raises
    // EngineExternalError for a state that does not fit together or that another process
    // wrote (its functions are dumps of this process only).
    void read(IScriptSnapshotLoader& loader, kestrel::IRead& read);
    // While the registries are stored: the blob offset of the referenced value's record (0
    // for none).
    int32_t saveLuaReference(const std::shared_ptr<kestrel::LuaReference>& ref);
    // While the registries are read: a reference to the value at the offset (none for 0).
    std::shared_ptr<kestrel::LuaReference> loadLuaReference(int32_t pos);
    IScriptSnapshotSaver& snapshotSaver();
    IScriptSnapshotLoader& snapshotLoader();
    // The snapshot's 0-based number of the trigger, given on first use while saving.
    int32_t getTriggerID(ScriptTrigger* trigger);
    bool hasTriggerID(const ScriptTrigger* trigger) const {
        return triggerIds_.count(trigger) != 0;
    }
    // While reading: the trigger of the number, allocated empty on first use (none below 0).
    ScriptTrigger* getTrigger(int32_t index);
    // Triggers a snapshot numbered in no registry, held by Lua values only.
    static constexpr int32_t MaxSnapshotTriggers = 65536;
    const LuaStateSnapshot& snapshotState() const { return *snapshot_; }
    // The names present right after initialisation, never saved.
    const std::set<std::string>& standardNames() const { return standardNames_; }

private:
    // Runs the body inside a protected Lua call on the main state, so that an error of the
    // interpreter (memory) is a Lua error; the body's own exception is rethrown as it was.
    void protectedRun(const std::function<void()>& body);
    void disposeOrphans();
    // The object "triggers": each registry that holds a trigger to store.
    void storeRegistries(kestrel::IStore& store);
    void closeContext();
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
    ScriptTrigger* lastCreated_ = nullptr;
    int32_t luaDepth_ = 0;
    std::set<std::string> standardNames_;
    std::unique_ptr<LuaStateSnapshot> snapshot_;
    IScriptSnapshotSaver* saver_ = nullptr;
    IScriptSnapshotLoader* loader_ = nullptr;
    std::unordered_map<const ScriptTrigger*, int32_t> triggerIds_;
    std::vector<ScriptTrigger*> loadedTriggers_;
    // Triggers read from a snapshot that no registry took; disposed after the context.
    std::vector<ScriptTrigger*> orphans_;
};

}  // namespace match3
