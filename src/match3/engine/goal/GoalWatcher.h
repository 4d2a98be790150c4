#pragma once
// Hands goal events to its registered tasks, one list of watchers per goal event kind, and
// answers what they still need. A broadcasting watcher shows an event to every watching
// task; a first-consumer watcher stops after the first task whose type values it.
//
// Registrations may change while a pass runs (a receiver's script creates a task, a padlock
// re-registers its tasks, raises nest): a pass visits only the entries that were registered
// when it began, skips entries removed meanwhile, and the lists are compacted once the
// outermost pass has returned. So a task added during a raise never sees the event being
// raised, and a removed task is never asked again.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "match3/engine/goal/GoalEventType.h"

namespace match3 {

class Cover;
class Field;
class GoalEvent;
class ITaskObject;
class Tile;

class IGoalEventWatcher {
public:
    virtual ~IGoalEventWatcher() = default;
    virtual void onGoalEvent(Field& field, GoalEvent& event) = 0;
};

class GoalWatcher {
public:
    GoalWatcher(Field& field, bool broadcast) : field_(field), broadcast_(broadcast) {}
    GoalWatcher(const GoalWatcher&) = delete;
    GoalWatcher& operator=(const GoalWatcher&) = delete;
    ~GoalWatcher();

    void registerTask(ITaskObject* task);
    // Removes the task's first registration; a task not registered is left alone.
    void unregisterTask(ITaskObject* task);
    void registerWatcher(const GoalEventType& kind, IGoalEventWatcher* watcher);
    void unregisterWatcher(const GoalEventType& kind, IGoalEventWatcher* watcher);

    void raise(GoalEvent& event);
    void onCoverGrowsForTask(const Cover* cover);
    void onTileGrowsForTask(const Tile* tile);

    // A registered task of that type id exists, completed or not.
    bool hasTask(std::string_view taskId) const;
    // A registered task of that type id is not completed.
    bool hasIncompleteTask(std::string_view taskId) const;
    // Over the incomplete registered tasks of that id, the sum of target less current (at
    // least 0 each, the sum capped at 2147483647), or 2147483647 as soon as one of them has
    // no positive target.
    int32_t countTotalTasks(std::string_view taskId) const;
    void reset();

private:
    class TaskWrapper;
    // Keeps the lists stable while a pass runs and compacts them after the outermost one.
    class Pass {
    public:
        explicit Pass(GoalWatcher& watcher) : watcher_(watcher) { ++watcher_.depth_; }
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        GoalWatcher& watcher_;
    };

    static void removeFirst(std::vector<IGoalEventWatcher*>& list, IGoalEventWatcher* watcher,
                            bool inPass);
    void compact();
    template <class Grows>
    void grow(Grows&& answer);

    Field& field_;
    const bool broadcast_;
    std::array<std::vector<IGoalEventWatcher*>, GoalEventType::Count> byKind_;
    std::vector<TaskWrapper*> tasks_;
    // Wrappers unregistered during a pass, given back at compaction.
    std::vector<TaskWrapper*> retired_;
    // The kinds a task observes, refilled at each registration and kept from game to game.
    std::vector<const GoalEventType*> kinds_;
    int32_t depth_ = 0;
    bool dirty_ = false;
};

}  // namespace match3
