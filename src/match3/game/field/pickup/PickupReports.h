#pragma once
// The score reports of the field's engine: every score the engine counts is shown as a pickup
// request to a controller (the match screen's score bars, a padlock or a drill), built by the
// kind of the scored piece, then the observer hears the new score; the tasks' other changes go
// to the screen's task observer and the aquariums. Owns the score state of the
// presenter: the screen's controller, the default that lands at once, the goal being scored
// and the instance the last request answered.

#include <cstdint>

#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/screen/IPickupController.h"

namespace match3 {

class CoverDrillCore;
class EngineObject;
class GameField;
class GoalEvent;
class GoalEventType;
class GoalTask;
class PadlockTask;

class PickupReports {
public:
    // The field's lookups of objects, its observer, task observer, aquariums and quest events.
    explicit PickupReports(GameField& field) : f_(field) {}
    PickupReports(const PickupReports&) = delete;
    PickupReports& operator=(const PickupReports&) = delete;

    // The screen's controller of the engine's scores; null: they land at once.
    void setController(IPickupController* controller) { controller_ = controller; }

    // The reports: a score to the screen's controller; a drill's score into the drill (to the
    // screen's controller without the drill's object); a padlock task's score into the
    // padlock's icon (nothing without its object); a goal's score opens and closes the goal the
    // pickups made meanwhile count for.
    void scoreChanged(const EngineObject* source, const EngineObject* extra,
                      const GoalEventType* reason, int32_t count);
    void drillScore(CoverDrillCore* core, GoalEvent* goal, int32_t consumed);
    void padlockScore(PadlockTask* task, GoalEvent* goal, int32_t count);
    void taskScoreBegins(const GoalTask* task);
    // The goal's score ends: the task observer hears the task's progress after the flight of
    // the pickup the score made ((total time + fly delay) / 1.25, the pickup layer's clock
    // being 1.25 times the frame's), or after 0.1 s without one; the aquariums recompute their
    // goal. No task: only the goal closes and the aquariums recompute.
    void taskScoreEnds(GoalTask* task);
    static constexpr double ProgressDelayWithoutPickup = 0.1;

    // Shows a score as a pickup sent to the controller (the request by the source's kind), then
    // changeScore; with reduced pickups a source that does not show then is an instant pickup
    // without changeScore. A count that gets no request goes as an instant pickup, so that it
    // still reaches the controller.
    void showPickup(IPickupController& controller, const EngineObject* source,
                    const EngineObject* extra, const GoalEventType* reason, int32_t count);
    // Sends the request to the controller's pickup; its answer becomes recent_pickup.
    void create_pickup(IPickupController& controller, PickupInstance::Request request);
    // A request with no id at 0, 0 carrying the score; recent_pickup becomes null.
    void pickupInstant(IPickupController& controller, int32_t score);
    bool doesPickupShowWithReducedPickups(const EngineObject* source, const EngineObject* extra,
                                          const GoalEventType* reason, int32_t count) const;
    // The observer hears the engine's score, then the quest event "score" of value 1.
    void changeScore();

    // The instance the last pickup request answered (null after an instant pickup).
    PickupInstance* recent_pickup = nullptr;
    // The goal whose count the engine is scoring, between its score's begin and end reports:
    // the pickups made meanwhile count for it.
    const GoalTask* scoringTask = nullptr;

    void taskTargetChanged(GoalTask* task);
    void taskCompletableChanged(GoalTask* task);
    void taskAdded(GoalTask* task);
    void taskRemoved(GoalTask* task);

private:
    struct Builder;
    IPickupController& screenController() { return controller_ ? *controller_ : default_; }

    GameField& f_;
    IPickupController* controller_ = nullptr;
    // The controller of the engine's scores while the screen sets none: the score lands at once.
    IPickupController default_;
};

}  // namespace match3
