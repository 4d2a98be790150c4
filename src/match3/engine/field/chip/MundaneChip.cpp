/*
 * Keeps a chip's fish mark through saves and lets a fishy chip raise the liquid once when it
 * procs. Both flags are cleared on initialize; onProc uses spreadLiquid as a one-shot latch.
 */
#include "match3/engine/field/chip/MundaneChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/EventField.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

bool Chip::IsFishy(const Chip* chip) {
    const auto* mundane = dynamic_cast<const MundaneChip*>(chip);
    return mundane && mundane->fishy;
}

void MundaneChip::initialize(Field& field) {
    Chip::initialize(field);
    fishy = false;
    spreadLiquid = false;
}

void MundaneChip::onProc(Field& field) {
    // The latch is set before the event is queued, so a second proc of the same chip adds no
    // liquid.
    if (fishy && !spreadLiquid && field.hasBubblesOverride()) {
        spreadLiquid = true;
        field.listener().onBubbleIncreasesLiquid(this);
        Match3Engine& engine = field.engine();
        engine.queueEvent(engine.timestamp() + field.constants().LiquidIncreaseDelay,
                          EventField::Make(EventField::LiquidIncrease));
    }
    Chip::onProc(field);
}

void MundaneChip::save(kestrel::IStore& store) const {
    Chip::save(store);
    if (fishy)
        store.storeBoolean("fishy", true);
}

void MundaneChip::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    // save omits the key for a chip without a fish, so an absent key reads as false.
    fishy = read.readBoolean("fishy", false);
}

}  // namespace match3
