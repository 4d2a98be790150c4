/*
 * Implements three plate kinds: one breaks at the first hit it accepts, one loses levels before it
 * breaks, and one keeps the base class's empty reactions. Both breakable kinds end in
 * breakAndDestroy, which reports the break and then removes the plate. Each Make takes an object
 * from its kind's pool and resets it, and each dispose clears it before giving it back.
 */
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/tagging/CellTagged.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

// The report of a plate that breaks, then its removal.
void breakAndDestroy(Field& field, Plate& plate) {
    // The listener and the goal watcher are called while the plate still has its border and state.
    // destroy returns it to the pool, so neither this function nor its callers may touch the plate
    // afterwards.
    IMatch3EngineListener& listener = field.listener();
    listener.onPlateDestroyed(&plate);
    field.goalWatcher().raisePlateEvent(GoalEventType::PlateDestroy, &plate);
    listener.onPlateRemoved(&plate);
    plate.destroy(field);
}

}  // namespace

PlateBlocker* PlateBlocker::Make() {
    PlateBlocker* plate = Take();
    plate->initializePlate();
    return plate;
}

PlateBlocker* PlateBlocker::Read(kestrel::IRead&) {
    return Make();
}

void PlateBlocker::dispose() {
    Plate::dispose();
    giveBack();
}

void PlateBlocker::breakPlate(Field& field) {
    breakAndDestroy(field, *this);
}

void PlateBlocker::applyHit(Field& field, HitSource&) {
    breakPlate(field);
}

void PlateBlocker::applyCellHit(Field& field, HitSource& hitSource, EngineCell&) {
    // For a hit on a neighbouring cell the source decides: these three break the plate and others
    // leave it whole. applyHit does not look at the source, so across the border any hit breaks
    // it.
    switch (hitSource.sourceId) {
        case HitSource::ID_SUPERCHARGE_TINT_HIT:
        case HitSource::ID_MULTICOLOR_SELF_EXPLODE:
        case HitSource::ID_SUPERCHARGE_OMNI_HIT:
            breakPlate(field);
            break;
        default:
            break;
    }
}

void PlateBlocker::applyMatchOver(Field& field, MatchGroup&) {
    breakPlate(field);
}

TripleBlocker* TripleBlocker::Make(int32_t level) {
    TripleBlocker* plate = Take();
    plate->initializePlate();
    plate->level = level < 0 ? 0 : level;
    plate->tag_ = CellTagged::Reset(plate->tag_);
    return plate;
}

TripleBlocker* TripleBlocker::Read(kestrel::IRead& archive) {
    return Make(archive.readInt("level", 0));
}

void TripleBlocker::dispose() {
    Plate::dispose();
    // The tags are dropped before giveBack, because after it the object may be handed out again.
    tag_ = CellTagged::Reset(tag_);
    giveBack();
}

void TripleBlocker::save(kestrel::IStore& store) const {
    store.storeInt("level", level);
}

void TripleBlocker::initializeTurn(Field&) {
    // Without this, a tag met in an earlier turn would still be held and a new hit carrying it
    // would be ignored.
    tag_ = CellTagged::Reset(tag_);
}

bool TripleBlocker::hasTag(int32_t tag) const {
    return CellTagged::Contains(tag_, tag);
}

void TripleBlocker::applyHit(Field& field, HitSource& hitSource) {
    takeHit(field, hitSource);
}

void TripleBlocker::applyCellHit(Field& field, HitSource& hitSource, EngineCell&) {
    takeHit(field, hitSource);
}

// Both kinds of hit end here, so a blast that reaches the border and a cell beside it with the
// same tag counts once. Protection is tested before the tag is recorded, so a hit ignored for
// protection does not use up its tag. With level 2 and no protection, tags 5, 5, 6 and 7 in one
// turn lower it to 1, do nothing, lower it to 0 and break the plate.
void TripleBlocker::takeHit(Field& field, const HitSource& hitSource) {
    if (isProtectedAt(field.engine().timestamp()))
        return;
    // Tag 0 is never held, so hits without a tag always count.
    if (CellTagged::Contains(tag_, hitSource.tag))
        return;
    tag_ = CellTagged::Add(tag_, hitSource.tag, nullptr);
    if (level > 0) {
        // The listener sees the level before the loss.
        field.listener().onPlateLevelDestroyed(this);
        --level;
        return;
    }
    breakAndDestroy(field, *this);
}

PlateSolid* PlateSolid::Make() {
    PlateSolid* plate = Take();
    plate->initializePlate();
    return plate;
}

PlateSolid* PlateSolid::Read(kestrel::IRead&) {
    return Make();
}

void PlateSolid::dispose() {
    Plate::dispose();
    giveBack();
}

}  // namespace match3
