#pragma once
// The field's goal watcher: pieces raise their goal events here, one typed raise per target
// kind. Each raise is handed at once to the receiver of goal events (the task manager's
// watchers once they exist); without a receiver a raise does nothing.

namespace match3 {

class ComboInstance;
class Cover;
class GoalEventType;
class Plate;
class Tile;

// What takes the raised goal events.
class IGoalEventSink {
public:
    virtual ~IGoalEventSink() = default;
    virtual void onCoverGoalEvent(const GoalEventType& type, Cover* cover, const void* extra) = 0;
    virtual void onTileGoalEvent(const GoalEventType& type, Tile* tile) = 0;
    virtual void onPlateGoalEvent(const GoalEventType& type, Plate* plate) = 0;
    // The instance is refilled by the next combo: read it during the call only.
    virtual void onComboGoalEvent(const GoalEventType&, ComboInstance&) {}
};

class GoalEventDispatcher {
public:
    void reset() {}

    void raiseCoverEvent(const GoalEventType& type, Cover* cover, const void* extra = nullptr) {
        if (sink)
            sink->onCoverGoalEvent(type, cover, extra);
    }
    void raiseTileEvent(const GoalEventType& type, Tile* tile) {
        if (sink)
            sink->onTileGoalEvent(type, tile);
    }
    void raisePlateEvent(const GoalEventType& type, Plate* plate) {
        if (sink)
            sink->onPlateGoalEvent(type, plate);
    }
    void raiseComboEvent(const GoalEventType& type, ComboInstance& combo) {
        if (sink)
            sink->onComboGoalEvent(type, combo);
    }

    IGoalEventSink* sink = nullptr;
};

}  // namespace match3
