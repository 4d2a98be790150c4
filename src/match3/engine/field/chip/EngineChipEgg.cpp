/*
 * Hits lower the level until one arrives at level 0 or destroys outright; that hit sets converting
 * and starts a chain of two timers. ConvertBeginID locks the cell and announces the hatching, and
 * ConvertID runs hatch, which takes the egg off the board and spawns from its sequence into the
 * same cell. From the moment converting is set further hits are refused, so the chain starts once.
 * The egg goes back to the pool at the end of hatch.
 */
#include "match3/engine/field/chip/EngineChipEgg.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/LevelledChip.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "random/JavaLCG.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {
// Seeded anew before every hatching and used only during it.
kestrel::JavaLCG& hatchRandom() {
    static kestrel::JavaLCG rng;
    return rng;
}
}  // namespace

const ChipEventID EngineChipEgg::ConvertBeginID{"egg_convert_begin"};
const ChipEventID EngineChipEgg::ConvertID{"egg_convert"};

EngineChipEgg* EngineChipEgg::Make(Field& field, int32_t level, int32_t seed1, int32_t seed2) {
    EngineChipEgg* chip = kestrel::FreeList<EngineChipEgg>::Shared().Take();
    chip->initialize(field);
    chip->level = level;
    chip->seed1 = seed1;
    chip->seed2 = seed2;
    // The object comes from a pool, so the sequence and the flag of an earlier egg must not carry
    // over. A sequence is attached after Make, for instance by read.
    chip->generator.reset();
    chip->converting = false;
    return chip;
}

EngineChipEgg* EngineChipEgg::Read(Field& field, kestrel::IRead& read) {
    const int32_t s1 = read.readInt("s1", 0);
    const int32_t s2 = read.readInt("s2", 0);
    return Make(field, ReadChipLevel(read, "egg", "level", 4), s1, s2);
}

void EngineChipEgg::dispose() {
    generator.reset();
    releaseChip();
    kestrel::FreeList<EngineChipEgg>::Shared().Give(this);
}

bool EngineChipEgg::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    if (converting)
        return false;
    Field& field = hitQueue.field();
    // One layer event goes out for the hit itself, and a final hit adds one for each level still
    // left. A destroying hit at level 3 raises 1 + 3 = 4 events, as many as getLevels gives; a
    // plain hit at level 0 raises one.
    field.goalWatcher().raiseChipEvent(GoalEventType::ChipLayerDestroyed, this);
    if (level == 0 || hitSource.isDestroy()) {
        for (int32_t i = 0; i < level; ++i)
            field.goalWatcher().raiseChipEvent(GoalEventType::ChipLayerDestroyed, this);
        // Set before the timer is queued, so that hits arriving while the egg waits to hatch are
        // neither counted nor able to queue a second chain.
        converting = true;
        field.queueChipEventAfterFall(this, ConvertBeginID, 0);
        return true;
    }
    --level;
    field.listener().onChipEggLevelDestroy(this);
    hitQueue.resolveHitLevelDestroy(this, hitSource);
    return true;
}

void EngineChipEgg::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &ConvertBeginID) {
        // The second timer is queued only from the first, so the convert time counts from the
        // start of the hatching and not from the hit.
        field.queueChipEventAfterFall(this, ConvertID, field.constants().EggConvertTime);
        field.lockCell(*currentCell, field.constants().EggDestroyTime);
        field.listener().onChipEggConvertBegins(this);
    } else if (&id == &ConvertID) {
        hatch(field);
    } else {
        Chip::processTick(timestamp, field, id);
    }
}

void EngineChipEgg::hatch(Field& field) {
    // The cell is held by reference because the steps below still need it after the egg has been
    // extracted and disposed of.
    EngineCell& cell = *currentCell;
    IMatch3EngineListener& listener = field.listener();
    destroy(field, 0, &ChipDestroyReason::EggConvert);
    // The egg has to leave the cell before the spawn, which puts the new content in that same
    // cell.
    extractFromCell(field);
    dropCoversTo(field, cell);
    listener.onChipInstantlyDecaysForBonus(this);
    listener.onChipTriggersEventBegin(this, &ChipEvent::EggConverts);
    kestrel::JavaLCG& rng = hatchRandom();
    // The shared generator is seeded again for each egg, so draws made for an earlier egg have no
    // effect on this one.
    rng.initialize(seed1, seed2);
    sequence::GeneratorProducer::Instance().spawn(field, rng, cell, generator.get(),
                                                  field.constants().EggProtectTime);
    listener.onChipTriggersEventEnd();
    // Disposing also cancels the decay that destroy planned: a hatched egg never decays.
    dispose();
    // The egg is back in the free list by now, so only the local reference may be used here, no
    // member of the egg.
    field.invalidateCell(cell);
}

void EngineChipEgg::save(kestrel::IStore& store) const {
    Chip::save(store);
    store.storeInt("level", level);
    store.storeInt("s1", seed1);
    store.storeInt("s2", seed2);
    // Without a sequence no "gen" object is written; read then finds none and leaves the null
    // pointer that Make set.
    if (generator) {
        store.storeObjectBegin("gen");
        sequence::GeneratorRegistry::Save(*generator, store);
        store.storeObjectEnd();
    }
}

void EngineChipEgg::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    if (read.beginReadObject("gen")) {
        generator = sequence::GeneratorRegistry::Read(read);
        read.endReadObject();
    }
}

}  // namespace match3
