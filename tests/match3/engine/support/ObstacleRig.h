#pragma once
// The piece rig for the obstacle chips: the goal events raised on chips are recorded too,
// as "goal <type id> <chip description>" among the listener's lines.

#include <string>

#include "match3/engine/support/PieceRig.h"

namespace match3::testing {

class ChipGoalSink : public IGoalEventSink {
public:
    ChipGoalSink(const RecordingListener& listener, GoalRecorder& goals)
        : listener_(listener), goals_(goals) {}
    void onCoverGoalEvent(const GoalEventType& type, Cover* cover, const Cover* extra) override {
        goals_.onCoverGoalEvent(type, cover, extra);
    }
    void onTileGoalEvent(const GoalEventType& type, Tile* tile) override {
        goals_.onTileGoalEvent(type, tile);
    }
    void onPlateGoalEvent(const GoalEventType& type, Plate* plate) override {
        goals_.onPlateGoalEvent(type, plate);
    }
    void onChipGoalEvent(const GoalEventType& type, Chip* chip) override {
        goals_.entries.push_back({listener_.lines().size(),
                                  "goal " + std::string(type.id) + " " + chip->getDescription()});
    }

private:
    const RecordingListener& listener_;
    GoalRecorder& goals_;
};

struct ObstacleRig : PieceRig {
    ChipGoalSink chipGoals{listener, goals};

    explicit ObstacleRig(int32_t rows = 1, int32_t columns = 3,
                         const Match3EnginePreset& preset = EnginePresetRegistry::Ambermoor)
        : PieceRig(rows, columns, preset) {
        field.goalWatcher().sink = &chipGoals;
    }
};

}  // namespace match3::testing
