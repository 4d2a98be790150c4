/*
 * Runs a chip that replaces itself with generated content when hit. The hit only sets a flag and
 * queues ConvertBeginID; that event locks the cell and queues ConvertID, whose handler takes the
 * snail off the board and spawns into the cell it left. The two seeds and the generator sequence
 * are carried through save and read, so a restored snail keeps what its conversion depends on.
 */
#include "match3/engine/field/chip/SnailChip.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipColorKey.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Color.h"
#include "random/JavaLCG.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Shared by every snail and seeded afresh at each conversion.
kestrel::JavaLCG& conversionRandom() {
    // Sharing one generator is sound because no state has to survive between conversions: convert
    // seeds it before drawing.
    static kestrel::JavaLCG rng;
    return rng;
}

}  // namespace

const ChipEventID SnailChip::ConvertBeginID{"convert_begin"};
const ChipEventID SnailChip::ConvertID{"convert"};

SnailChip* SnailChip::Make(Field& field, int32_t seed1, int32_t seed2) {
    SnailChip* chip = kestrel::FreeList<SnailChip>::Shared().Take();
    chip->initialize(field);
    // A pooled snail must not bring along an earlier sequence or a set converting flag, which
    // would make it refuse its first hit.
    chip->generator.reset();
    chip->seed1 = seed1;
    chip->seed2 = seed2;
    chip->converting = false;
    return chip;
}

SnailChip* SnailChip::Read(Field& field, kestrel::IRead& read) {
    // Reading s1 into a local first fixes the order of the two reads; as two arguments of one call
    // their order would be unspecified.
    const int32_t seed1 = read.readInt("s1", 0);
    return Make(field, seed1, read.readInt("s2", 0));
}

void SnailChip::dispose() {
    releaseChip();
    setColor(nullptr);
    generator.reset();
    kestrel::FreeList<SnailChip>::Shared().Give(this);
}

const ChipKind* SnailChip::getKind() const {
    return &ChipKind::Regular;
}

bool SnailChip::willAcceptColor(const EngineColor* c) const {
    return c && c->visualColor && c->visualColor->is_exact();
}

bool SnailChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    if (converting)
        return false;
    // The flag is raised before the event runs, so further hits during a fall or the conversion
    // wait cannot queue a second conversion.
    converting = true;
    hitQueue.field().queueChipEventAfterFall(this, ConvertBeginID, 0);
    return true;
}

void SnailChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    // Events are told apart by the address of their static ID, not by its text.
    if (&id == &ConvertBeginID) {
        const EngineConstants& constants = field.constants();
        field.queueChipEventAfterFall(this, ConvertID, constants.SnailConvertTime);
        // The lock spans both phases: with a convert time of 30 and a protect time of 10 the cell
        // is held for 40, past the moment the new content is spawned.
        field.lockCell(*currentCell, constants.SnailConvertTime + constants.SnailProtectTime);
        field.listener().onChipSnailConvertBegins(this);
    } else if (&id == &ConvertID) {
        convert(field);
    } else {
        Chip::processTick(timestamp, field, id);
    }
}

void SnailChip::convert(Field& field) {
    // The cell is remembered before the snail is extracted, since spawning and the final
    // invalidation still need it.
    EngineCell& cell = *currentCell;
    destroy(field, 0, &ChipDestroyReason::SnailConvert);
    extractFromCell(field);
    try {
        field.listener().onChipInstantlyDecaysForBonus(this);
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::SnailConverts);
        kestrel::JavaLCG& rng = conversionRandom();
        // Seeding right before the spawn discards whatever an earlier conversion left in the
        // shared generator.
        rng.initialize(seed1, seed2);
        sequence::GeneratorProducer::Instance().spawn(field, rng, cell, generator.get(),
                                                      field.constants().SnailProtectTime);
        field.listener().onChipTriggersEventEnd();
    } catch (...) {
        // Out of its cell the snail is on no board that a reset would clear.
        dispose();
        throw;
    }
    // The snail goes back to the pool only after the spawn has used its generator and the listener
    // has seen the event end.
    dispose();
    field.invalidateCell(cell);
}

void SnailChip::save(kestrel::IStore& store) const {
    Chip::save(store);
    SaveChipColor(store, getColor());
    store.storeInt("s1", seed1);
    store.storeInt("s2", seed2);
    if (generator) {
        store.storeObjectBegin("gen");
        sequence::GeneratorRegistry::Save(*generator, store);
        store.storeObjectEnd();
    }
}

void SnailChip::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    setColor(ReadChipColor(engine, read));
    // The sequence is optional, matching save, which writes the object only when there is one; the
    // read object is closed only if it was opened.
    if (read.beginReadObject("gen")) {
        generator = sequence::GeneratorRegistry::Read(read);
        read.endReadObject();
    }
}

}  // namespace match3
