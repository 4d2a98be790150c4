/*
 * Times a magic box shot and swaps in the magic chip when it lands. onAdded locks the target and
 * queues a single step at the arrival tick; that step runs arrive, which changes the cell and ends
 * the trigger.
 */
#include "match3/engine/trigger/MagicBoxTrigger.h"

#include "match3/engine/ColorSet.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "utils/FreeList.h"

namespace match3 {

MagicBoxTrigger* MagicBoxTrigger::Make(EngineCell* sourceCell, EngineCell* cell,
                                       int32_t timestamp) {
    MagicBoxTrigger* shot = kestrel::FreeList<MagicBoxTrigger>::Shared().Take();
    shot->sourceCell = sourceCell;
    shot->cell = cell;
    shot->timestamp = timestamp;
    return shot;
}

void MagicBoxTrigger::onAdded(Field& field) {
    Trigger::onAdded(field);
    // lockCell gets a duration while the trigger stores an absolute tick: a shot added at 120 and
    // arriving at 150 passes 30.
    field.lockCell(*cell, timestamp - field.engine().timestamp());
    queueTick(timestamp, ID_RECOLOR, Event::LAYER_HIT_GROUP);
}

void MagicBoxTrigger::processTick(int32_t, Field& field, int32_t id) {
    if (id == ID_RECOLOR)
        arrive(field);
}

void MagicBoxTrigger::arrive(Field& field) {
    MagicChip* magic = MagicChip::Make(field, field.engine().colors().getMagicColor());
    IMatch3EngineListener& listener = field.listener();
    if (Chip* old = cell->currentChip) {
        field.replaceChip(old, magic, true);
        listener.onMagicBoxTriggerHit(this, cell, old, magic);
        // Disposed last, because the listener is still given the replaced chip.
        old->dispose();
    } else {
        listener.onMagicBoxTriggerHit(this, cell, nullptr, magic);
        cell->putChip(field, magic);
    }
    destroy();
}

void MagicBoxTrigger::dispose() {
    releaseTrigger();
    sourceCell = nullptr;
    cell = nullptr;
    kestrel::FreeList<MagicBoxTrigger>::Shared().Give(this);
}

}  // namespace match3
