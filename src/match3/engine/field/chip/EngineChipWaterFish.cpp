/*
 * The fish adds one effect to the base chip: the first onProc reports it to the listener and
 * queues a delayed liquid increase on the engine. spreadLiquid guards that step, and Make clears
 * it when a pooled fish is used again. The colour is kept by the base class and is saved and read
 * here under the shared colour key.
 */
#include "match3/engine/field/chip/EngineChipWaterFish.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/EventField.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipColorKey.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Color.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "utils/FreeList.h"

namespace match3 {

EngineChipWaterFish* EngineChipWaterFish::Make(Field& field) {
    EngineChipWaterFish* chip = kestrel::FreeList<EngineChipWaterFish>::Shared().Take();
    chip->initialize(field);
    chip->spreadLiquid = false;
    return chip;
}

void EngineChipWaterFish::dispose() {
    releaseChip();
    // Make does not touch the colour, so it is cleared here; a pooled fish would otherwise come
    // back coloured and needsColor would answer false.
    setColor(nullptr);
    kestrel::FreeList<EngineChipWaterFish>::Shared().Give(this);
}

const ChipKind* EngineChipWaterFish::getKind() const {
    return &ChipKind::Regular;
}

bool EngineChipWaterFish::willAcceptColor(const EngineColor* c) const {
    return c && c->visualColor && c->visualColor->is_exact();
}

int32_t EngineChipWaterFish::countForGenerator(const SpecialGeneratorType& type) const {
    return &type == &SpecialGeneratorType::WaterFish ? 1 : 0;
}

void EngineChipWaterFish::onProc(Field& field) {
    if (!spreadLiquid) {
        // Set before anything is reported or queued, so a repeated call skips the liquid step and
        // goes straight to the base class.
        spreadLiquid = true;
        field.listener().onBubbleIncreasesLiquid(this);
        Match3Engine& engine = field.engine();
        // The rise is an engine event at now plus the delay and holds no reference to the fish,
        // which may be gone by then.
        engine.queueEvent(engine.timestamp() + field.constants().LiquidIncreaseDelay,
                          EventField::Make(EventField::LiquidIncrease));
    }
    Chip::onProc(field);
}

void EngineChipWaterFish::save(kestrel::IStore& store) const {
    Chip::save(store);
    SaveChipColor(store, getColor());
}

void EngineChipWaterFish::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    setColor(ReadChipColor(engine, read));
}

}  // namespace match3
