#pragma once
// The triggers of one engine event, in order of addition, and the count of the event's runs
// now open. A trigger leaves the list only when it can be removed (dead and held by no Lua
// handle) and no run of the event is open, so no open run meets a disposed trigger.

#include <cstdint>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class IEventInfoFilter;
class ScriptTrigger;
class TriggerProcessing;
struct TriggerEvent;

class TriggerRegistry {
public:
    TriggerRegistry(EngineScript& script, const TriggerEvent& event)
        : script_(script), event_(event) {}
    TriggerRegistry(const TriggerRegistry&) = delete;
    TriggerRegistry& operator=(const TriggerRegistry&) = delete;
    ~TriggerRegistry() { reset(); }

    // Appends the trigger. Raises EngineExternalError "invalid_trigger_info" when its info
    // does not fit the event; the trigger is then not taken.
    void add(ScriptTrigger* trigger);
    // A new run of the event; counted open until processingEnds.
    TriggerProcessing* processingStarts();
    void processingEnds(TriggerProcessing* processing);
    // Dead triggers count.
    bool hasAny() const { return !triggers_.empty(); }
    // Whether an alive trigger's info passes the filter (conditions are not consulted).
    bool willRespond(const IEventInfoFilter& filter) const;
    // Every trigger dead; removed at once when no run is open, else when the last one ends.
    void clear();
    // Disposes every trigger, the last first, whatever its flags and handles.
    void reset();
    // Gives every alive trigger its snapshot number, in list order; a dead one is numbered
    // only when a saved value refers to it.
    void updateIndex();
    // Whether store writes any trigger.
    bool hasStored() const;
    // The list "triggers" of every alive trigger and every dead one numbered so far.
    void store(kestrel::IStore& store) const;
    // Appends the triggers of the list "triggers", each the snapshot's trigger of its
    // "index". Raises EngineExternalError for a number that two records give, and for parts
    // that do not fit the event.
    void read(kestrel::IRead& read);
    const std::vector<ScriptTrigger*>& triggers() const { return triggers_; }
    const TriggerEvent& event() const { return event_; }
    int32_t processings() const { return processings_; }

private:
    void cleanup();
    bool isStored(const ScriptTrigger* trigger) const;
    void destroy(ScriptTrigger* trigger);

    EngineScript& script_;
    const TriggerEvent& event_;
    std::vector<ScriptTrigger*> triggers_;
    int32_t processings_ = 0;
};

}  // namespace match3
