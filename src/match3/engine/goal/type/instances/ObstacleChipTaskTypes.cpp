/*
 * Scores destroyed grass balls of one type and destroyed magic chips, and counts what is left of
 * both on the board. The event handlers reuse the board counters, so a chip that does not count as
 * remaining gives nothing when destroyed either. A grass ball goal also holds back a support task
 * from its registration until it finishes.
 */
#include "match3/engine/goal/type/instances/ObstacleChipTaskTypes.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/BlockCoverTaskTypes.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {

void TaskTypeGrassBall::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::ChipDestroy);
}

int32_t TaskTypeGrassBall::countGoalsChip(const Chip* chip) {
    // A null chip or one of another class fails the cast and counts 0 before the type is read.
    const auto* ball = dynamic_cast<const GrassBallChip*>(chip);
    return ball && ball->type == type ? 1 : 0;
}

int32_t TaskTypeGrassBall::onChipGoalEvent(Field&, const GoalEventType& kind, const Chip* chip) {
    return &kind == &GoalEventType::ChipDestroy ? countGoalsChip(chip) : 0;
}

std::string_view TaskTypeGrassBall::getSupportID(const Match3Engine& engine) const {
    if (id() == TaskTypeID::GrassBallPink)
        return TaskTypeID::Grass;
    return TaskTypeBush::getSupportID(engine);
}

void TaskTypeGrassBall::onPostRegister(Field& field, GoalTaskList& list, GoalTask& task) {
    TaskTypeBush::HoldSupport(list, task, getSupportID(field.engine()));
}

void TaskTypeGrassBall::onTaskFinished(Match3Engine& engine, GoalTask&) {
    // The ID is worked out again, not stored, so it must match the one used at registration for
    // the same task to be released.
    TaskTypeBush::ReleaseSupport(engine, getSupportID(engine));
}

void TaskTypeMagicChip::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::ChipDestroy);
}

int32_t TaskTypeMagicChip::countGoalsChip(const Chip* chip) {
    return dynamic_cast<const MagicChip*>(chip) ? 1 : 0;
}

int32_t TaskTypeMagicChip::countGoalsCover(const Cover* cover) {
    const auto* box = dynamic_cast<const CoverMagicBox*>(cover);
    // The box is the unit, not its contents: an inactive box with 3 chips left counts 1.
    return box && (box->isActive() || box->chips > 0) ? 1 : 0;
}

int32_t TaskTypeMagicChip::onChipGoalEvent(Field&, const GoalEventType& kind, const Chip* chip) {
    return &kind == &GoalEventType::ChipDestroy ? countGoalsChip(chip) : 0;
}

}  // namespace match3
