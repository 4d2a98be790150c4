#pragma once
// A level script's trigger: one engine event, what it watches (its event info), an optional
// condition tested when a run of the event is built, and the action that runs, with a
// priority (higher first) and the flags alive (takes part in runs) and repeating (stays alive
// after it ran). The trigger owns its info, condition and action.

#include <cstdint>
#include <memory>

#include "match3/engine/script/TriggerEvent.h"

namespace kestrel {
class IRead;
class IStore;
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;

class TriggerCondition {
public:
    virtual ~TriggerCondition() = default;
    // Whether the trigger may run in this run; `lua` is the main state of the script context.
    virtual bool check(EngineScript& script, kestrel::LuaState& lua,
                       const TriggerParams& params) = 0;
    virtual void dispose() = 0;
    // Its snapshot form inside the current object: "id" and its own keys.
    virtual void store(EngineScript& script, kestrel::IStore& store) const = 0;
    // The condition of the current object by its "id"; raises EngineExternalError
    // "invalid_condition" for another id.
    static TriggerCondition* Read(EngineScript& script, kestrel::IRead& read);
};

// A Lua function called with the event's parameters; its result's Lua truth decides.
class TriggerLuaCondition final : public TriggerCondition {
public:
    static TriggerLuaCondition* Make(std::shared_ptr<kestrel::LuaReference> function);
    bool check(EngineScript& script, kestrel::LuaState& lua, const TriggerParams& params) override;
    void dispose() override;
    void store(EngineScript& script, kestrel::IStore& store) const override;

private:
    std::shared_ptr<kestrel::LuaReference> function_;
};

// True while the field has no goals left.
class TriggerConditionNoGoals final : public TriggerCondition {
public:
    static TriggerConditionNoGoals& Instance();
    bool check(EngineScript& script, kestrel::LuaState& lua, const TriggerParams& params) override;
    void dispose() override {}
    void store(EngineScript& script, kestrel::IStore& store) const override;
};

class TriggerAction {
public:
    virtual ~TriggerAction() = default;
    // Begins the action on the executor lent to the run; true when it has finished, false
    // when it waits and must be resumed at a later engine step.
    virtual bool start(EngineScript& script, kestrel::LuaState& lua,
                       const TriggerParams& params) = 0;
    virtual bool resume(EngineScript& script, kestrel::LuaState& lua) = 0;
    virtual void dispose() = 0;
    // Its snapshot form inside the current object: "id" and its own keys.
    virtual void store(EngineScript& script, kestrel::IStore& store) const = 0;
    // The action of the current object by its "id"; raises EngineExternalError
    // "invalid_action" for another id.
    static TriggerAction* Read(EngineScript& script, kestrel::IRead& read);
};

// A Lua function run as the executor's coroutine. The values it yields stay on the
// coroutine's stack and are handed back at the resume, so a yielding script function returns
// them to the script.
class TriggerLuaAction final : public TriggerAction {
public:
    static TriggerLuaAction* Make(std::shared_ptr<kestrel::LuaReference> function);
    bool start(EngineScript& script, kestrel::LuaState& lua, const TriggerParams& params) override;
    bool resume(EngineScript& script, kestrel::LuaState& lua) override;
    void dispose() override;
    void store(EngineScript& script, kestrel::IStore& store) const override;
    const std::shared_ptr<kestrel::LuaReference>& function() const { return function_; }

private:
    bool after(kestrel::LuaState& lua, int32_t result);

    std::shared_ptr<kestrel::LuaReference> function_;
    int32_t yielded_ = 0;
};

class ScriptTrigger {
public:
    // Alive, not repeating, priority 0. Takes the three parts (each may be none).
    static ScriptTrigger* Make(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                               TriggerCondition* condition, TriggerAction* action);
    // An empty trigger for the snapshot reader, which initializes it when a registry's record
    // names it; one that no record names stays empty and belongs to no registry.
    static ScriptTrigger* Allocate();
    // Takes the parts; alive, not repeating, priority 0. The external references stay.
    void initialize(const TriggerEvent& event, TriggerEventInfo* eventInfo,
                    TriggerCondition* condition, TriggerAction* action);
    bool initialized() const { return event_ != nullptr; }
    ScriptTrigger(const ScriptTrigger&) = delete;
    ScriptTrigger& operator=(const ScriptTrigger&) = delete;

    // Lua handles that refer to the trigger; a dead trigger they hold stays registered.
    void addRef() { ++externalRefs_; }
    void removeRef() { --externalRefs_; }
    int32_t externalRefs() const { return externalRefs_; }
    bool canRemove() const { return externalRefs_ <= 0 && !alive; }
    // Disposes the parts. Raises EngineInternalError "double free" the second time.
    void dispose();
    bool disposed() const { return disposed_; }

    const TriggerEvent& event() const { return *event_; }
    TriggerEventInfo* eventInfo() const { return eventInfo_; }
    TriggerCondition* condition() const { return condition_; }
    TriggerAction* action() const { return action_; }

    int32_t priority = 0;
    bool alive = true;
    bool repeating = false;

private:
    ScriptTrigger() = default;

    const TriggerEvent* event_ = nullptr;
    TriggerEventInfo* eventInfo_ = nullptr;
    TriggerCondition* condition_ = nullptr;
    TriggerAction* action_ = nullptr;
    bool disposed_ = false;
    int32_t externalRefs_ = 0;
};

}  // namespace match3
