/*
 * A hit either destroys the frog whole or takes one level and protects it for a while. Matches,
 * swap matches, destroying hits and a supercharge splash of its own colour destroy it at any
 * level; other hits do so only at level 0. The colour is not set by Make or Read but by the later
 * read, and the near-match and splash tests depend on it.
 */
#include "match3/engine/field/chip/FrogChip.h"

#include <string>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipColorKey.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/chip/ChipFrog.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

FrogChip* FrogChip::Make(Field& field, int32_t trait, int32_t level) {
    FrogChip* chip = kestrel::FreeList<FrogChip>::Shared().Take();
    chip->initialize(field);
    chip->level = level;
    chip->trait = trait;
    chip->color = nullptr;
    return chip;
}

FrogChip* FrogChip::Read(Field& field, kestrel::IRead& read) {
    const int32_t level = read.readInt("level", 0);
    const int32_t trait = read.readInt("trait", 0);
    // Checked before Make, so a bad level throws without taking a chip from the pool.
    if (level < 0 || level >= ChipFrog::MaxLevels) {
        throw EngineExternalError("invalid_frog_level",
                                  "Frog level " + std::to_string(level) + " is outside 0 to " +
                                      std::to_string(ChipFrog::MaxLevels - 1));
    }
    return Make(field, trait, level);
}

void FrogChip::dispose() {
    releaseChip();
    color = nullptr;
    kestrel::FreeList<FrogChip>::Shared().Give(this);
}

bool FrogChip::willRespondToNearMatch(const EngineColor* matchColor) const {
    // A match without a colour reaches every frog. A frog that has no colour yet answers only to
    // such a match.
    return !matchColor || matchColor == color;
}

bool FrogChip::applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) {
    if (isDecaying())
        return false;
    Field& field = hitQueue.field();
    const int32_t source = hitSource.sourceId;
    // The masks need to share just one bit: a splash with mask 6 covers a frog whose colour mask
    // is 2 or 4, but not one with 1. A frog without a colour is never covered.
    const bool splashOfItsColour = source == HitSource::ID_SUPERCHARGE_SPLASH && color &&
                                   (hitSource.colorMask & color->colorMask) != 0;
    // Example: at level 2 a match destroys the frog at once, while hits of other kinds take it to
    // 1, then to 0, and the third destroys it.
    if (level == 0 || hitSource.isDestroy() || source == HitSource::ID_MATCH ||
        source == HitSource::ID_SWAP_MATCH || splashOfItsColour) {
        field.lockCell(cell, field.constants().FrogDestroyTime);
        return Chip::applyHit(hitQueue, cell, hitSource);
    }
    --level;
    // The protection runs from the current tick and is set only when the frog survives the hit.
    setProtection(field, field.engine().timestamp() + field.constants().FrogProtectionTime);
    field.listener().onChipFrogLevelDestroy(this);
    hitQueue.resolveHitLevelDestroy(this, hitSource);
    return true;
}

void FrogChip::save(kestrel::IStore& store) const {
    Chip::save(store);
    SaveChipColor(store, color);
    store.storeInt("level", level);
    // A zero trait is left out, and Read gives 0 back as its default.
    if (trait != 0)
        store.storeInt("trait", trait);
}

void FrogChip::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    color = ReadChipColor(engine, read);
}

}  // namespace match3
