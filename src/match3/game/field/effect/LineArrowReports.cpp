// The line arrows the engine announces: each trigger's arrow object, its flow effect, its
// disarming and its fade at the trigger's decay. Arrows the engine adds without announcing
// them (those of drill covers) have no object and show nothing.

#include "match3/game/field/effect/LineArrowReports.h"

#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Side.h"

namespace match3 {

const kestrel::DisplayTemplatePtr& LineArrowReports::FlowEffect(const GameFieldResources& resources,
                                                                int32_t type) {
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

LineArrow* LineArrowReports::spawnArrow(ArrowTrigger* arrow) {
    if (!arrow || !arrow->side)
        return nullptr;
    // An arrow the trigger had before (it was never reported decayed) fades: a reused trigger
    // gets a new arrow.
    despawnArrow(arrow);
    // Announced before the engine adds it: the trigger still stands on its start cell.
    LineArrow* object = LineArrow::Make(f_, arrow->type, arrow->row, arrow->col,
                                        arrow->side->offsetRow, arrow->side->offsetColumn);
    f_.addObject(*object);
    f_.cells().mapping().enter(arrow, *object);
    EffectObject* effect = f_.createEffect(FlowEffect(f_.resources, arrow->type));
    effect->attachToObject(*object);
    object->setEffect(effect);
    return object;
}

void LineArrowReports::despawnArrow(const ArrowTrigger* arrow) {
    if (!arrow)
        return;
    if (auto* object = dynamic_cast<LineArrow*>(f_.cells().mapping().find(arrow))) {
        object->despawn();
        f_.cells().mapping().remove(arrow);
    }
}

void LineArrowReports::disarmArrow(const ArrowTrigger* arrow) {
    if (!arrow)
        return;
    if (auto* object = dynamic_cast<LineArrow*>(f_.cells().mapping().find(arrow)))
        if (EffectObject* effect = object->effect())
            effect->runFX("ArrowDisarm");
}

void LineArrowReports::arrowPropagates(EngineCell* cell) {
    f_.eventContext.begin(EventContext::ARROW);
    if (CellObject* object = cell ? f_.cells().getCellMapping(*cell) : nullptr)
        object->runFX("ArrowHitsCell");
}

}  // namespace match3
