/*
 * Counts chips toward goals by color, by bonus kind or by the fishy flag, and turns chip, bonus
 * and combo events into progress of 0 or 1. Color and fishy goals use one test both for chips on
 * the board and for destroyed chips. Combo goals have no chip count here and move by events alone.
 */
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/TaskTypeAnyBonus.h"
#include "match3/engine/goal/type/instances/TaskTypeColor.h"
#include "match3/engine/goal/type/instances/TaskTypeCombo.h"
#include "match3/engine/goal/type/instances/TaskTypeFishy.h"
#include "match3/level/Color.h"

namespace match3 {

namespace {

// Gives the index that countGoalsChip compares with EngineColor's index, so the two numberings
// must agree. Id 3 gives 2; Super is recognized by address and gives 6 whatever its id.
int32_t SlotOf(const Color& color) {
    return &color == &Color::Super ? 6 : color.id - 1;
}

}  // namespace

TaskTypeColor::TaskTypeColor(std::string_view id, const Color& color)
    : TaskType(id, "TaskTypeColor"), index(SlotOf(color)) {}

void TaskTypeColor::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::ChipDestroy);
}

int32_t TaskTypeColor::countGoalsChip(const Chip* chip) {
    // A chip may have no color at all; it counts 0, as a null chip does.
    const EngineColor* color = chip ? chip->getColor() : nullptr;
    return color && color->index == index ? 1 : 0;
}

int32_t TaskTypeColor::onChipGoalEvent(Field&, const GoalEventType& type, const Chip* chip) {
    return &type == &GoalEventType::ChipDestroy ? countGoalsChip(chip) : 0;
}

// A null chip fails every cast and is no bonus. A new bonus class that derives from none of these
// has to be added here to count.
bool TaskTypeAnyBonus::IsBonus(const Chip* chip) {
    return dynamic_cast<const MineChip*>(chip) || dynamic_cast<const LineChip*>(chip) ||
           dynamic_cast<const BombChip*>(chip) || dynamic_cast<const OmniChip*>(chip) ||
           dynamic_cast<const TintChip*>(chip);
}

void TaskTypeAnyBonus::getObservedEvents(EventList& out) const {
    out.push_back(type == MAKE ? &GoalEventType::MakeBonus : &GoalEventType::ChipDestroy);
}

int32_t TaskTypeAnyBonus::countGoalsChip(const Chip* chip) {
    // A goal to make bonuses counts nothing on the board, since the bonuses already there are not
    // the ones to be made.
    return type == USE && IsBonus(chip) ? 1 : 0;
}

int32_t TaskTypeAnyBonus::onChipGoalEvent(Field&, const GoalEventType& event, const Chip* chip) {
    // The event alone decides here and the chip isn't examined, whereas a use goal must check it
    // because ChipDestroy also covers plain chips.
    if (type == MAKE)
        return &event == &GoalEventType::MakeBonus ? 1 : 0;
    return &event == &GoalEventType::ChipDestroy && IsBonus(chip) ? 1 : 0;
}

void TaskTypeCombo::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::Combo);
}

int32_t TaskTypeCombo::onComboGoalEvent(Field&, const GoalEventType& type,
                                        const ComboInstance& instance) {
    // Combos are compared by address, so an equal copy of the combo would not count.
    return &type == &GoalEventType::Combo && instance.combo == &combo ? 1 : 0;
}

void TaskTypeFishy::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::ChipDestroy);
}

int32_t TaskTypeFishy::countGoalsChip(const Chip* chip) {
    const auto* mundane = dynamic_cast<const MundaneChip*>(chip);
    return mundane && mundane->fishy ? 1 : 0;
}

int32_t TaskTypeFishy::onChipGoalEvent(Field&, const GoalEventType& type, const Chip* chip) {
    // The flag is read from the chip when the event arrives, so it must still be set at that
    // moment.
    return &type == &GoalEventType::ChipDestroy ? countGoalsChip(chip) : 0;
}

}  // namespace match3
