#pragma once
// The field's goal watcher: pieces raise their goal events here, one typed raise per target
// kind. Each raise makes the event record, shows it to the sink (a diagnostics tap, when
// set), hands it to the field's task manager and gives the record back once the whole
// dispatch, nested raises included, has returned.

namespace match3 {

class Chip;
class ComboInstance;
class Cover;
class Field;
class Fossil;
class GoalEvent;
class GoalEventType;
class Plate;
class Subchip;
class Tile;

// Sees every raised goal event before the task manager does.
class IGoalEventSink {
public:
    virtual ~IGoalEventSink() = default;
    virtual void onCoverGoalEvent(const GoalEventType& type, Cover* cover, const Cover* extra) = 0;
    virtual void onTileGoalEvent(const GoalEventType& type, Tile* tile) = 0;
    virtual void onPlateGoalEvent(const GoalEventType& type, Plate* plate) = 0;
    // The instance is refilled by the next combo: read it during the call only.
    virtual void onComboGoalEvent(const GoalEventType&, ComboInstance&) {}
    virtual void onChipGoalEvent(const GoalEventType&, Chip*) {}
    virtual void onSubchipGoalEvent(const GoalEventType&, Subchip*) {}
    virtual void onFossilGoalEvent(const GoalEventType&, Fossil*) {}
};

class GoalEventDispatcher {
public:
    explicit GoalEventDispatcher(Field& field) : field_(field) {}
    GoalEventDispatcher(const GoalEventDispatcher&) = delete;
    GoalEventDispatcher& operator=(const GoalEventDispatcher&) = delete;

    void reset() {}
    // Dispatches a made event through the task manager, then gives it back.
    void raise(GoalEvent* event);

    void raiseChipEvent(const GoalEventType& type, Chip* chip);
    void raiseSubchipEvent(const GoalEventType& type, Subchip* subchip);
    void raiseTileEvent(const GoalEventType& type, Tile* tile);
    void raisePlateEvent(const GoalEventType& type, Plate* plate);
    void raiseFossilEvent(const GoalEventType& type, Fossil* fossil);
    void raiseComboEvent(const GoalEventType& type, ComboInstance& combo);
    // The only raise with an extra piece (the track a magnet moves onto).
    void raiseCoverEvent(const GoalEventType& type, Cover* cover, const Cover* extra = nullptr);

    IGoalEventSink* sink = nullptr;

private:
    Field& field_;
};

}  // namespace match3
