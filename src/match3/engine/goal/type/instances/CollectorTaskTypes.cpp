/*
 * Counts receivers, nests and birds toward goals, each object being worth 0 or 1. The bird type
 * accepts two kinds of object, a nest piece among the covers and a bird among the chips, and sends
 * each event through the matching count.
 */
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/TaskTypeBird.h"
#include "match3/engine/goal/type/instances/TaskTypeReceiver.h"

namespace match3 {

int32_t TaskTypeReceiver::countGoalsCover(const Cover* cover) {
    const auto* receiver = dynamic_cast<const CoverReciever*>(cover);
    // A receiver of another type counts 0, which keeps goals for different types apart on one
    // board.
    return receiver && receiver->type == type ? 1 : 0;
}

void TaskTypeBird::getObservedEvents(EventList& out) const {
    // Nests report as covers and birds as chips, so both events are needed.
    out.push_back(&GoalEventType::CoverDestroyed);
    out.push_back(&GoalEventType::ChipDestroy);
}

int32_t TaskTypeBird::countGoalsCover(const Cover* cover) {
    return dynamic_cast<const CoverNestPiece*>(cover) ? 1 : 0;
}

int32_t TaskTypeBird::countGoalsChip(const Chip* chip) {
    return dynamic_cast<const EngineChipBird*>(chip) ? 1 : 0;
}

int32_t TaskTypeBird::onChipGoalEvent(Field&, const GoalEventType& kind, const Chip* chip) {
    return &kind == &GoalEventType::ChipDestroy ? countGoalsChip(chip) : 0;
}

int32_t TaskTypeBird::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) {
    return &kind == &GoalEventType::CoverDestroyed ? countGoalsCover(cover) : 0;
}

}  // namespace match3
