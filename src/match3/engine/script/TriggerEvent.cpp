/*
 * Defines the event constants, builds, saves and restores the infos that triggers hold, and tests
 * those infos against a reported occurrence. Zone and task infos keep a reference on their target
 * from Make until dispose. In a snapshot the target is a number, obtained from the script's saver
 * and turned back into an object by its loader. Each filter is one static instance that Get
 * rekeys, so a second Get of the same filter also changes what an earlier returned reference
 * matches.
 */
#include "match3/engine/script/TriggerEvent.h"

#include <utility>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/zone/EngineZone.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const TriggerEvent TriggerEvent::Startup{"startup", 0, EventInfoKind::None};
const TriggerEvent TriggerEvent::Rest{"rest", 1, EventInfoKind::None};
const TriggerEvent TriggerEvent::CharacterTrap{"characterTrap", 2, EventInfoKind::Trap};
const TriggerEvent TriggerEvent::SpecialAction{"specialAction", 3, EventInfoKind::SpecialAction};
const TriggerEvent TriggerEvent::TaskEnded{"taskEnded", 4, EventInfoKind::GoalTask};
const TriggerEvent TriggerEvent::Score{"score", 5, EventInfoKind::None};
const TriggerEvent TriggerEvent::TaskScore{"taskScore", 6, EventInfoKind::GoalTask};
const TriggerEvent TriggerEvent::TurnStart{"turnStart", 7, EventInfoKind::None};
const std::array<const TriggerEvent*, 8> TriggerEvent::All{
    &Startup, &Rest, &CharacterTrap, &SpecialAction, &TaskEnded, &Score, &TaskScore, &TurnStart};

// A surplus info is refused just as a missing one is: Score accepts only null, while TaskEnded
// accepts only an info of kind GoalTask.
bool TriggerEvent::isInfoMatchingEvent(const TriggerEventInfo* info) const {
    if (infoKind == EventInfoKind::None)
        return info == nullptr;
    return info != nullptr && info->kind() == infoKind;
}

EventInfoTrap* EventInfoTrap::Make(EngineZone* zone) {
    EventInfoTrap* info = kestrel::FreeList<EventInfoTrap>::Immortal().Take();
    info->setZone(zone);
    return info;
}

void EventInfoTrap::setZone(EngineZone* zone) {
    // The new zone is retained first, so setting the zone already held cannot drop its last
    // reference in between.
    if (zone)
        zone->addRef();
    EngineZone* old = std::exchange(zone_, zone);
    if (old)
        old->removeRef();
}

void EventInfoTrap::dispose() {
    // Released before pooling, otherwise an idle info would keep its zone alive.
    setZone(nullptr);
    kestrel::FreeList<EventInfoTrap>::Immortal().Give(this);
}

EventInfoSpecialAction* EventInfoSpecialAction::Make(std::string name) {
    EventInfoSpecialAction* info = kestrel::FreeList<EventInfoSpecialAction>::Shared().Take();
    info->name_ = std::move(name);
    return info;
}

void EventInfoSpecialAction::dispose() {
    name_.clear();
    kestrel::FreeList<EventInfoSpecialAction>::Shared().Give(this);
}

EventInfoGoalTask* EventInfoGoalTask::Make(GoalTask* task) {
    EventInfoGoalTask* info = kestrel::FreeList<EventInfoGoalTask>::Immortal().Take();
    info->setTask(task);
    return info;
}

void EventInfoGoalTask::setTask(GoalTask* task) {
    // Same order as in setZone, for the same reason; null is valid and just drops the held task.
    if (task)
        task->addRef();
    GoalTask* old = std::exchange(task_, task);
    if (old)
        old->removeRef();
}

void EventInfoGoalTask::dispose() {
    setTask(nullptr);
    kestrel::FreeList<EventInfoGoalTask>::Immortal().Give(this);
}

void EventInfoTrap::store(EngineScript& script, kestrel::IStore& store) const {
    store.storeInt("zone", zone_ ? script.snapshotSaver().getZoneID(zone_) : -1);
}

void EventInfoSpecialAction::store(EngineScript&, kestrel::IStore& store) const {
    store.storeStringID("name", name_);
}

void EventInfoGoalTask::store(EngineScript& script, kestrel::IStore& store) const {
    // 0 is written for an info that watches every task, so a real task needs a number above 0 to
    // be found again by Read.
    store.storeInt("task", task_ ? script.snapshotSaver().getTaskID(task_) : 0);
}

TriggerEventInfo* TriggerEventInfo::Read(EventInfoKind kind, EngineScript& script,
                                         kestrel::IRead& read) {
    switch (kind) {
        case EventInfoKind::Trap: {
            EngineZone* zone = script.snapshotLoader().getZone(read.readInt("zone", -1));
            if (!zone)
                throw EngineExternalError("eventinfotrap_nozone",
                                          "Missing zone in eventinfotrap data");
            return EventInfoTrap::Make(zone);
        }
        case EventInfoKind::SpecialAction:
            // A missing name is tolerated and becomes an empty text, unlike a missing task number,
            // which raises.
            return EventInfoSpecialAction::Make(read.readString("name", std::nullopt).value_or(""));
        case EventInfoKind::GoalTask: {
            const int32_t id = read.readInt("task", -1);
            // Three outcomes: 0 gives an info without a task, 5 must be found by the loader, and a
            // missing field reads as -1 and raises. A damaged record therefore cannot turn into an
            // info that watches every task.
            GoalTask* task = id > 0 ? script.snapshotLoader().getTask(id) : nullptr;
            if (id != 0 && !task)
                throw EngineExternalError("eventinfotask_notask",
                                          "Missing task in eventinfogoaltask data");
            return EventInfoGoalTask::Make(task);
        }
        case EventInfoKind::None:
            break;
    }
    return nullptr;
}

const SpecialActionFilter& SpecialActionFilter::Get(std::string_view name) {
    static SpecialActionFilter instance;
    instance.name_.assign(name);
    return instance;
}

bool SpecialActionFilter::filter(const TriggerEventInfo* info) const {
    return info && info->kind() == EventInfoKind::SpecialAction &&
           static_cast<const EventInfoSpecialAction*>(info)->name() == name_;
}

const CharacterInZoneFilter& CharacterInZoneFilter::Get(int32_t row, int32_t column) {
    static CharacterInZoneFilter instance;
    instance.row_ = row;
    instance.column_ = column;
    return instance;
}

bool CharacterInZoneFilter::filter(const TriggerEventInfo* info) const {
    if (!info || info->kind() != EventInfoKind::Trap)
        return false;
    const EngineZone* zone = static_cast<const EventInfoTrap*>(info)->zone();
    // The column goes first here, although Get takes the row first.
    return zone && zone->contains(column_, row_);
}

const GoalTaskFilter& GoalTaskFilter::Get(const GoalTask* task) {
    static GoalTaskFilter instance;
    // Only the address is kept, without a reference, so the filter is good only while the caller's
    // task lives.
    instance.task_ = task;
    return instance;
}

bool GoalTaskFilter::filter(const TriggerEventInfo* info) const {
    if (!info || info->kind() != EventInfoKind::GoalTask)
        return false;
    const GoalTask* task = static_cast<const EventInfoGoalTask*>(info)->task();
    // An info without a task passes for every report; one holding task A passes only when the
    // filter was keyed with A.
    return task == nullptr || task == task_;
}

}  // namespace match3
