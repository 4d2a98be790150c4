/*
 * Runs a singularity as a list of actions, each fired by its own engine tick. Explode takes a
 * pooled instance, lets the caller's build fill the list, and only then registers and starts it.
 * runTrigger uses each list index as the tick id and processTick looks the action up by it, so the
 * list must keep its order from runTrigger until the last tick. Decay is reached only from a tick,
 * so a schedule needs at least one action.
 */
#include "match3/engine/trigger/SingularityTrigger.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "utils/FreeList.h"

namespace match3 {

void SingularityTrigger::Explode(Field& field, Chip* source, const ChipEvent& event, int32_t type,
                                 int32_t hitFlags,
                                 const std::function<void(SingularityTrigger&)>& build) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(source, &event);
    EngineCell* cell = source->currentCell;
    SingularityTrigger* singularity = Make(cell, source, type, hitFlags);
    build(*singularity);
    listener.onChipSpawnsSingularity(source, cell, singularity);
    // The trigger joins the field before it runs, because queueTick reaches the engine through the
    // field pointer that onAdded stores.
    field.addTrigger(singularity);
    singularity->runTrigger(field);
    listener.onChipTriggersEventEnd();
}

SingularityTrigger* SingularityTrigger::Make(EngineCell* cell, Chip* sourceChip, int32_t type,
                                             int32_t hitFlags) {
    SingularityTrigger* singularity = kestrel::FreeList<SingularityTrigger>::Shared().Take();
    singularity->cell = cell;
    singularity->sourceChip = sourceChip;
    singularity->type = type;
    singularity->hitFlags = hitFlags;
    singularity->actions.clear();
    singularity->activationColor = nullptr;
    singularity->fusedColor = nullptr;
    // dispose leaves the mask, tag, supercharge flag and counter as they were, so a pooled
    // instance would carry its last run's values without these resets.
    singularity->colorMask = 0;
    singularity->tag = 0;
    singularity->shareSuperchargeTag = false;
    singularity->firedEvents = 0;
    return singularity;
}

SingularityActionInstance* SingularityTrigger::addAction(Field& field, Chip* chip, int32_t time,
                                                         int32_t actionType, int32_t delay) {
    SingularityActionInstance* action =
        SingularityActionInstance::Make(this, chip, time, actionType, delay);
    actions.push_back(action);
    field.listener().onSingularityCapturesChip(this, action, chip);
    return action;
}

void SingularityTrigger::runTrigger(Field& field) {
    firedEvents = 0;
    const int32_t now = field.engine().timestamp();
    // With now at 100 and action times 0, 5 and 5, ids 0, 1 and 2 are queued at ticks 100, 105 and
    // 105.
    for (size_t i = 0; i < actions.size(); ++i)
        queueTick(now + actions[i]->time, static_cast<int32_t>(i), Event::LAYER_HIT_GROUP);
}

void SingularityTrigger::processTick(int32_t timestamp, Field& field, int32_t id) {
    if (id >= 0 && static_cast<size_t>(id) < actions.size())
        actions[static_cast<size_t>(id)]->process(timestamp, field);
    // The tick is counted after its action has run. With three actions the first two ticks return
    // at counts 1 and 2, and the third goes on to the decay.
    ++firedEvents;
    if (static_cast<size_t>(firedEvents) < actions.size())
        return;
    field.listener().onSingularityDecays(this);
    // This returns the object to its pool, so no member may be touched afterwards.
    destroy();
}

void SingularityTrigger::dispose() {
    // Pending ticks are cancelled first, since they refer to actions that are disposed next.
    releaseTrigger();
    for (SingularityActionInstance* action : actions)
        action->dispose();
    actions.clear();
    cell = nullptr;
    sourceChip = nullptr;
    activationColor = nullptr;
    fusedColor = nullptr;
    kestrel::FreeList<SingularityTrigger>::Shared().Give(this);
}

}  // namespace match3
