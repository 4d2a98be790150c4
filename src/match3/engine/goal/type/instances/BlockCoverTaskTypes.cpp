/*
 * Turns covers and their events into goal counts and progress. Each task type names the one event
 * it listens to, says how much a cover counts for, and answers an event with 0 or 1. Events are
 * told apart by the address of their shared object, and covers by dynamic_cast, which also gives 0
 * for a null cover. The bush type goes further and works on the task list: registering its goal
 * holds a second goal back, and finishing it frees that goal again.
 */
#include "match3/engine/goal/type/instances/BlockCoverTaskTypes.h"

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {

namespace {

// Searches only the active tasks, in list order, so with two tasks of the same id the earlier one
// wins. A task may lack a type, so that is checked before the id is read.
GoalTask* firstOfType(const GoalTaskList& list, std::string_view id) {
    for (GoalTask* task : list.activeTasks) {
        if (task->getTaskType() && task->getTaskType()->id() == id)
            return task;
    }
    return nullptr;
}

}  // namespace

void TaskTypeBook::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::CoverLayerDestroyed);
}

int32_t TaskTypeBook::countGoalsCover(const Cover* cover) {
    const auto* shelf = dynamic_cast<const CoverBookshelfPiece*>(cover);
    return shelf ? shelf->books : 0;
}

int32_t TaskTypeBook::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) {
    // One layer is one book, so the answer is 1 and not the shelf's count: a shelf with 3 books
    // counts 3 and takes three of these events to work off.
    return &kind == &GoalEventType::CoverLayerDestroyed &&
                   dynamic_cast<const CoverBookshelfPiece*>(cover)
               ? 1
               : 0;
}

void TaskTypeIceCream::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::IceCreamBallCollected);
}

int32_t TaskTypeIceCream::countGoalsCover(const Cover* cover) {
    const auto* cream = dynamic_cast<const CoverIceCreamPiece*>(cover);
    return cream && cream->color ? 1 : 0;
}

int32_t TaskTypeIceCream::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover*) {
    // The cover is ignored, so a ball counts even if its piece has already lost its color when the
    // event arrives.
    return &kind == &GoalEventType::IceCreamBallCollected ? 1 : 0;
}

void TaskTypeCage::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::CoverDestroyed);
}

int32_t TaskTypeCage::countGoalsCover(const Cover* cover) {
    return dynamic_cast<const CoverCagePiece*>(cover) ? 1 : 0;
}

int32_t TaskTypeCage::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) {
    // The cast comes first because it also rules out a null cover before isMainPiece is called.
    return &kind == &GoalEventType::CoverDestroyed && dynamic_cast<const CoverCagePiece*>(cover) &&
                   cover->isMainPiece()
               ? 1
               : 0;
}

void TaskTypeBloopletBox::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::CoverDestroyed);
}

int32_t TaskTypeBloopletBox::countGoalsCover(const Cover* cover) {
    return dynamic_cast<const CoverBloopletPiece*>(cover) ? 1 : 0;
}

int32_t TaskTypeBloopletBox::onCoverGoalEvent(Field&, const GoalEventType& kind,
                                              const Cover* cover) {
    return &kind == &GoalEventType::CoverDestroyed && countGoalsCover(cover) ? 1 : 0;
}

void TaskTypeBush::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::CoverDestroyed);
}

int32_t TaskTypeBush::countGoalsCover(const Cover* cover) {
    return dynamic_cast<const CoverBushPiece*>(cover) ? 1 : 0;
}

int32_t TaskTypeBush::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) {
    // Unlike the cage there is no main piece test, so each bush piece reported as destroyed gives
    // 1.
    return &kind == &GoalEventType::CoverDestroyed ? countGoalsCover(cover) : 0;
}

// Both the hold and the release derive the id here, so the engine's preset must stay the same
// between them; otherwise the release would look for a different task than the one held.
std::string_view TaskTypeBush::getSupportID(const Match3Engine& engine) {
    return engine.preset() == &EnginePresetRegistry::Ambermoor ? TaskTypeID::Golden
                                                               : TaskTypeID::GoldenX;
}

void TaskTypeBush::HoldSupport(GoalTaskList& list, GoalTask& task, std::string_view support) {
    // A goal that has finished already let its support task complete; holding it back again
    // (a later pass, after a level script adds a goal) would keep the level from ever ending.
    if (task.isCompleted())
        return;
    GoalTask* found = firstOfType(list, support);
    if (!found) {
        // The registry gives none for an unknown id, so both ids that getSupportID can return have
        // to be registered.
        found = GoalTask::Make(TaskTypeRegistry::Get(support), 1, 1, task.needRemove());
        list.addTaskAfter(found, &task);
    }
    // Reached for a found task as well as a new one, so a support goal the level already had is
    // held back too.
    found->setIncompletable();
}

void TaskTypeBush::ReleaseSupport(Match3Engine& engine, std::string_view support) {
    // Looks in the engine's own list, while the hold works on the list it was handed; the release
    // finds the task only if it is active there. With no such task nothing happens.
    if (GoalTask* found = firstOfType(engine.taskList(), support))
        found->setCompletable();
}

void TaskTypeBush::onPostRegister(Field& field, GoalTaskList& list, GoalTask& task) {
    HoldSupport(list, task, getSupportID(field.engine()));
}

void TaskTypeBush::onTaskFinished(Match3Engine& engine, GoalTask&) {
    ReleaseSupport(engine, getSupportID(engine));
}

}  // namespace match3
