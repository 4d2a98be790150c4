#pragma once
// The line arrows the engine announces: each trigger's arrow object (an `effect/LineArrow`,
// mapped from the trigger), its flow effect, its disarming and its fade at the trigger's
// decay. Arrows the engine adds without announcing them (those of drill covers) have no object
// and show nothing. Holds no state of its own: the objects are the field's trigger mapping's.

#include <cstdint>
#include <memory>

namespace kestrel {
class DisplayTemplate;
}  // namespace kestrel

namespace match3 {

class ArrowTrigger;
class EngineCell;
class GameField;
class GameFieldResources;
class LineArrow;

class LineArrowReports {
public:
    // The field's trigger and cell mappings, its causes, effects and resources.
    explicit LineArrowReports(GameField& field) : f_(field) {}
    LineArrowReports(const LineArrowReports&) = delete;
    LineArrowReports& operator=(const LineArrowReports&) = delete;

    // The arrow object of an announced arrow trigger: made at the trigger's start cell flying
    // along its side, added, mapped from the trigger and given the flow effect of its type
    // riding on its container. Null for no trigger.
    LineArrow* spawnArrow(ArrowTrigger* arrow);
    // The trigger's arrow object starts its fade and leaves the mapping; nothing without one.
    void despawnArrow(const ArrowTrigger* arrow);
    // The trigger's arrow flow effect, while it has one, runs "ArrowDisarm".
    void disarmArrow(const ArrowTrigger* arrow);

    void arrowPropagates(EngineCell* cell);

private:
    static const std::shared_ptr<const kestrel::DisplayTemplate>& FlowEffect(
        const GameFieldResources& resources, int32_t type);

    GameField& f_;
};

}  // namespace match3
