#pragma once
// The eight engine events that level scripts react to, what a trigger of each event watches
// (its event info) and the filters that pick, for one report of an event, the triggers whose
// info fits it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class EngineZone;
class GoalTask;

// A value handed to the conditions and actions of a run: none, a number, a text or a task.
using TriggerParam = std::variant<std::monostate, double, std::string, GoalTask*>;
using TriggerParams = std::vector<TriggerParam>;

enum class EventInfoKind { None, Trap, SpecialAction, GoalTask };

// What a trigger watches. Pooled by kind: Make takes one, dispose gives it back.
class TriggerEventInfo {
public:
    virtual ~TriggerEventInfo() = default;
    virtual EventInfoKind kind() const = 0;
    virtual void dispose() = 0;
    // Its snapshot form inside the current object.
    virtual void store(EngineScript& script, kestrel::IStore& store) const = 0;
    // The info of the kind from the current object; raises EngineExternalError
    // "eventinfotrap_nozone" or "eventinfotask_notask" for a zone or task the snapshot lacks.
    static TriggerEventInfo* Read(EventInfoKind kind, EngineScript& script, kestrel::IRead& read);
};

class EventInfoTrap final : public TriggerEventInfo {
public:
    // Takes a reference on the zone.
    static EventInfoTrap* Make(EngineZone* zone);
    EventInfoKind kind() const override { return EventInfoKind::Trap; }
    void dispose() override;
    void store(EngineScript& script, kestrel::IStore& store) const override;
    EngineZone* zone() const { return zone_; }
    // Takes a reference on the new zone, then releases the old one.
    void setZone(EngineZone* zone);

private:
    EngineZone* zone_ = nullptr;
};

class EventInfoSpecialAction final : public TriggerEventInfo {
public:
    static EventInfoSpecialAction* Make(std::string name);
    EventInfoKind kind() const override { return EventInfoKind::SpecialAction; }
    void dispose() override;
    void store(EngineScript& script, kestrel::IStore& store) const override;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class EventInfoGoalTask final : public TriggerEventInfo {
public:
    // None watches every task; a task is held with a reference.
    static EventInfoGoalTask* Make(GoalTask* task);
    EventInfoKind kind() const override { return EventInfoKind::GoalTask; }
    void dispose() override;
    void store(EngineScript& script, kestrel::IStore& store) const override;
    GoalTask* task() const { return task_; }
    void setTask(GoalTask* task);

private:
    GoalTask* task_ = nullptr;
};

struct TriggerEvent {
    const char* id;
    int32_t index;
    EventInfoKind infoKind;

    static const TriggerEvent Startup;
    static const TriggerEvent Rest;
    static const TriggerEvent CharacterTrap;
    static const TriggerEvent SpecialAction;
    static const TriggerEvent TaskEnded;
    static const TriggerEvent Score;
    static const TriggerEvent TaskScore;
    static const TriggerEvent TurnStart;
    // In index order.
    static const std::array<const TriggerEvent*, 8> All;

    // No info for an event without info kind, otherwise an info of the event's kind.
    bool isInfoMatchingEvent(const TriggerEventInfo* info) const;
};

// Picks the triggers of one report by their info. Each kind is one shared instance, keyed by
// Get for the report being run.
class IEventInfoFilter {
public:
    virtual ~IEventInfoFilter() = default;
    virtual bool filter(const TriggerEventInfo* info) const = 0;
};

class SpecialActionFilter final : public IEventInfoFilter {
public:
    static const SpecialActionFilter& Get(std::string_view name);
    bool filter(const TriggerEventInfo* info) const override;

private:
    std::string name_;
};

class CharacterInZoneFilter final : public IEventInfoFilter {
public:
    static const CharacterInZoneFilter& Get(int32_t row, int32_t column);
    bool filter(const TriggerEventInfo* info) const override;

private:
    int32_t row_ = 0;
    int32_t column_ = 0;
};

class GoalTaskFilter final : public IEventInfoFilter {
public:
    static const GoalTaskFilter& Get(const GoalTask* task);
    bool filter(const TriggerEventInfo* info) const override;

private:
    const GoalTask* task_ = nullptr;
};

}  // namespace match3
