// The line arrows the engine announces: each trigger's arrow object, its flow effect, its
// disarming and its fade at the trigger's decay. Arrows the engine adds without announcing
// them (those of drill covers) have no object and show nothing.

#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

const kestrel::DisplayTemplatePtr& FlowEffect(const GameFieldResources& resources, int32_t type) {
    switch (type) {
        case ArrowTrigger::Large:
            return resources.lineLargeArrowFlow;
        case ArrowTrigger::Snake:
            return resources.lineSnakeArrowFlow;
        case ArrowTrigger::Alt:
            return resources.altLineArrow;
        case ArrowTrigger::AltLarge:
            return resources.altLargeLineArrow;
        default:
            return resources.lineArrowFlow;
    }
}

}  // namespace

LineArrow* GameField::spawnArrow(ArrowTrigger* arrow) {
    if (!arrow || !arrow->side)
        return nullptr;
    // Announced before the engine adds it: the trigger still stands on its start cell.
    LineArrow* object = LineArrow::Make(*this, arrow->type, arrow->row, arrow->col,
                                        arrow->side->offsetRow, arrow->side->offsetColumn);
    addObject(*object);
    setTriggerMapping(arrow, *object);
    EffectObject* effect = createEffect(FlowEffect(resources, arrow->type));
    effect->attachToObject(*object);
    object->setEffect(effect);
    return object;
}

void GameField::despawnArrow(const ArrowTrigger* arrow) {
    if (!arrow)
        return;
    if (auto* object = dynamic_cast<LineArrow*>(getTriggerMapping(arrow))) {
        object->despawn();
        removeTriggerMapping(arrow);
    }
}

void GameField::disarmArrow(const ArrowTrigger* arrow) {
    if (!arrow)
        return;
    if (auto* object = dynamic_cast<LineArrow*>(getTriggerMapping(arrow)))
        if (EffectObject* effect = object->effect())
            effect->runFX("ArrowDisarm");
}

}  // namespace match3
