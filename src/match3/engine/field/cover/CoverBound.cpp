/*
 * Implements a family of cover kinds in one class, told apart by a type number that indexes a
 * table of fixed answers. A hit enters through applyHit, which either lowers the level by one or
 * passes to takeLastLayer, where most kinds start their destruction at once. Fizz and aquarium
 * covers finish later instead: they queue ticks that come back through processTick to explode or
 * to catch fish. Goal events are raised along the way, one for a layer and one for the whole
 * cover, and growing kinds also stop their growth when hit.
 */
#include "match3/engine/field/cover/CoverBound.h"

#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

// Whether a match beside the cell hits the kind: never, always, or only while the preset's
// hitsFromNearbyHit is off (those kinds take neighbour hits while it is on).
enum class Nearby { No, Yes, WithoutNearbyHits };

// The fixed answers of one kind. Rows that respond to a near match only without nearby hits also
// set neighbourHit, so the preset opens exactly one of the two routes and a match beside the cell
// does not count twice.
struct KindRow {
    const char* description;
    int32_t layer;
    bool actThrough;
    bool blocker;
    Nearby nearMatch;
    bool neighbourHit;
    bool superchargeSplash;
    bool blocksGrass;
    bool blocksGum;
};

constexpr Nearby P = Nearby::WithoutNearbyHits;

// Indexed by type. See-through and chip holding are decided in code (honey, chocolate, hot
// lava, volcanoes and leaf differ).
const KindRow Kinds[CoverBound::TypeCount] = {
    {"bound", CoverLayer::Bounds, true, true, Nearby::No, false, false, false, false},
    {"honey", CoverLayer::Honey, false, true, P, true, true, false, true},
    {"chocolate", CoverLayer::Chocolate, false, true, P, true, true, true, true},
    {"stone", CoverLayer::Stone, false, true, Nearby::Yes, false, true, true, true},
    {"hotlava", CoverLayer::Chocolate, false, true, P, true, true, true, true},
    {"frozen", CoverLayer::Frozen, true, false, Nearby::No, false, false, false, false},
    {"fizzpurple", CoverLayer::Fizz, false, true, Nearby::Yes, false, true, true, true},
    {"fizzblue", CoverLayer::Fizz, false, true, Nearby::Yes, false, true, true, true},
    {"volcano", CoverLayer::Chocolate, false, true, Nearby::No, false, false, true, true},
    {"hotvolcano", CoverLayer::Chocolate, false, true, Nearby::No, false, false, true, true},
    {"gum", CoverLayer::Gum, true, true, Nearby::No, false, false, true, true},
    {"statue", CoverLayer::Statue, false, true, Nearby::No, false, false, true, true},
    {"aquarium", CoverLayer::Aquarium, false, true, Nearby::Yes, false, true, true, true},
    {"leaf", CoverLayer::Leaf, false, false, Nearby::Yes, false, true, false, false},
};

// An engine without a preset counts as having the option off.
bool nearbyHits(const Field& field) {
    const Match3EnginePreset* preset = field.engine().preset();
    return preset && preset->hitsFromNearbyHit();
}

bool consumeArrows(const Field& field) {
    const Match3EnginePreset* preset = field.engine().preset();
    return preset && preset->consumeArrows();
}

}  // namespace

const CoverEventID CoverBound::FizzPurpleExplosionID{"FizzPurpleExplosion"};
const CoverEventID CoverBound::AquariumHitID{"AquariumHit"};
const CoverEventID CoverBound::AquariumDestroyID{"AquariumDestroy"};

CoverBound* CoverBound::Make(Field& field, int32_t type, int32_t level, bool bee) {
    // The type indexes the table unchecked everywhere else, so a bad number from a level or a
    // snapshot has to be stopped here, before a cover is taken from the pool.
    if (type < 0 || type >= TypeCount) {
        throw EngineExternalError("invalid_cover_bound_type",
                                  "bound cover type " + std::to_string(type) +
                                      " is not one of 0 to " + std::to_string(TypeCount - 1));
    }
    CoverBound* cover = Take();
    cover->initializeCover(field);
    cover->type = type;
    cover->level = level < 0 ? 0 : level;
    cover->bee = bee;
    // A pooled object still holds the values of its earlier use, so the kind's own fields are
    // reset here one by one.
    cover->activated = false;
    cover->exploding = false;
    cover->disarmTimestamp = -1;
    cover->nextAquariumHit = 0;
    cover->marked = false;
    // Needs the clamped level: an aquarium given level -3 is stored at 0 and counts as endless.
    // The flag is not saved, since type and level give it again when Make runs on a read.
    cover->infiniteFish = type == TYPE_AQUARIUM && cover->level == 0;
    return cover;
}

CoverBound* CoverBound::Read(Field& field, kestrel::IRead& archive) {
    const int32_t type = archive.readInt("type", 0);
    const int32_t level = archive.readInt("level", 0);
    const bool bee = archive.readBoolean("bee", false);
    return Make(field, type, level, bee);
}

void CoverBound::dispose() {
    Cover::dispose();
    giveBack();
}

int32_t CoverBound::getLayer() const {
    return Kinds[type].layer;
}

void CoverBound::save(kestrel::IStore& store) const {
    store.storeInt("type", type);
    store.storeInt("level", level);
    store.storeBoolean("bee", bee);
}

std::string CoverBound::getDescription() const {
    if (type == TYPE_HONEY && bee)
        return "honeybee";
    return Kinds[type].description;
}

bool CoverBound::canActThrough(Field&) const {
    return Kinds[type].actThrough;
}

bool CoverBound::canSeeThrough(Field&) const {
    switch (type) {
        case TYPE_HONEY:
            // Honey hides what lies below from level 2 upwards.
            return level <= 1;
        case TYPE_CHOCOLATE:
        case TYPE_HOTLAVA:
        case TYPE_VOLCANO:
        case TYPE_HOTVOLCANO:
        case TYPE_LEAF:
            return false;
        default:
            return true;
    }
}

bool CoverBound::isBlocker() const {
    // Blocking ends as soon as destroy is called, although the cover stays in the stack until its
    // decay tick.
    return Kinds[type].blocker && !isDestroyed();
}

int32_t CoverBound::getLevels(Field&) const {
    // The level counts the layers beneath the one that is hit next, so a stone at level 2 answers
    // 3: two hits lower the level and the third destroys it. The missile search compares this
    // number with the missiles already aimed.
    return infiniteFish ? InfiniteFishLevels : level + 1;
}

bool CoverBound::willRespondToNearMatch(Field& field, const EngineColor*) const {
    switch (Kinds[type].nearMatch) {
        case Nearby::Yes:
            return true;
        case Nearby::WithoutNearbyHits:
            return !nearbyHits(field);
        case Nearby::No:
            break;
    }
    return false;
}

bool CoverBound::willTakeNeighborHit(Field& field, const HitSource&) const {
    // The counterpart of the near match answer above: true only while the preset's nearby hits are
    // on.
    return Kinds[type].neighbourHit && nearbyHits(field);
}

bool CoverBound::willRespondToSuperchargeSplash(Field&) const {
    return Kinds[type].superchargeSplash;
}

bool CoverBound::willDisarmArrow(Field& field) const {
    // Only statues stop arrows, and only under a preset that consumes them.
    return type == TYPE_STATUE && consumeArrows(field);
}

bool CoverBound::doesBlockGrass(Field&) const {
    return Kinds[type].blocksGrass;
}

bool CoverBound::doesBlockGum(Field&) const {
    return Kinds[type].blocksGum;
}

void CoverBound::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    nextAquariumHit = 0;
    marked = false;
}

void CoverBound::onPreMove(Field& field) {
    Cover::onPreMove(field);
    // Taken once at the start of the turn, after the sync has cleared it. A cover made later in
    // the turn starts unmarked, which tells it apart from those already on active cells.
    marked = cell != nullptr && cell->active;
}

bool CoverBound::willAcceptHit(Field& field, const HitSource& hitSource) const {
    // An activated fizz is only waiting for its explosion tick, and volcanoes take no hits at all.
    if ((isFizz() && activated) || isVolcano())
        return false;
    // Endless fish are worth hitting only while an aquarium task is still open.
    if (infiniteFish && !field.taskManager().hasIncompleteTask("aquarium"))
        return false;
    return Cover::willAcceptHit(field, hitSource);
}

void CoverBound::preHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    if (!willDisarmArrow(hitQueue.field()))
        return;
    // The hit that destroys the statue, and every other hit of that tick, still stop here.
    if (!isDestroyed() || disarmTimestamp == hitQueue.engine().timestamp())
        hitQueue.resolveHitConsume();
}

// Returns whether the cover took the hit. The refusals come before any event or timer, so a
// refused hit leaves no trace.
bool CoverBound::applyHit(HitQueue& hitQueue, EngineCell& hitCell, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const int32_t now = field.engine().timestamp();
    if (isProtectedAt(now, hitSource) || isDestroyed() || (isFizz() && activated) || isVolcano())
        return false;

    if (type == TYPE_AQUARIUM) {
        // Several hits in one tick become catches spaced by the activate time.
        const int32_t at = now > nextAquariumHit ? now : nextAquariumHit;
        // With an activate time of 100, three hits at time 1000 are caught at 1000, 1100 and 1200,
        // and the next free slot is 1300. The level stays as it is until those ticks run.
        queueTick(field, at, AquariumHitID);
        nextAquariumHit = at + field.constants().AquariumActivateTime;
        disarmTimestamp = now;
        return true;
    }

    // Raised for the outermost layer on both paths below, before the level changes.
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    // A destroying source skips the layer by layer path and takes whatever is left at once.
    if (level > 0 && !hitSource.isDestroy()) {
        if (type == TYPE_CHOCOLATE)
            field.stopChocolateGrowth();
        else if (type == TYPE_HOTLAVA)
            field.stopHotlavaGrowth();
        else if (type == TYPE_GUM)
            field.stopGumGrowth();
        // The listener is told before the decrement, so it still sees the old level.
        field.listener().onCoverBoundLevelDestroyed(this);
        --level;
    } else {
        takeLastLayer(hitQueue, hitCell, hitSource);
    }
    disarmTimestamp = now;
    return true;
}

// Expects applyHit to have raised the layer event for the outermost layer already.
void CoverBound::takeLastLayer(HitQueue& hitQueue, EngineCell& hitCell, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const EngineConstants& k = field.constants();
    // Accounts for the layers a destroying hit skips. At level 2 this loop raises two layer
    // events, which with the one from applyHit makes three, the same as three single hits.
    while (level > 0) {
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
        --level;
    }
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);

    switch (type) {
        case TYPE_BOUND:
            destroy(field, k.BoundDestroyTime);
            break;
        case TYPE_HONEY:
            destroy(field, k.HoneyDestroyTime);
            break;
        case TYPE_CHOCOLATE:
            field.stopChocolateGrowth();
            destroy(field, k.ChocolateDestroyTime);
            break;
        case TYPE_STONE:
            destroy(field, k.StoneDestroyTime);
            break;
        case TYPE_HOTLAVA:
            field.stopHotlavaGrowth();
            destroy(field, k.HotlavaDestroyTime);
            break;
        case TYPE_FROZEN:
            destroy(field, k.FrozenDestroyTime);
            break;
        case TYPE_FIZZPURPLE:
        case TYPE_FIZZBLUE: {
            const bool purple = type == TYPE_FIZZPURPLE;
            // A fizz is not destroyed here. The flag makes it refuse further hits until the queued
            // explosion destroys it.
            activated = true;
            if (purple)
                field.listener().onFizzPurpleExplodes(this);
            else
                field.listener().onFizzBlueExplodes(this);
            const int32_t activate = purple ? k.FizzPurpleActivateTime : k.FizzBlueActivateTime;
            // Both fizz kinds share this id; explode tells them apart by type.
            queueTick(field, field.engine().timestamp() + activate, FizzPurpleExplosionID);
            const ExplosionPattern* pattern =
                purple ? k.FizzPurpleExplosion.get() : k.FizzBlueExplosion.get();
            // The lock runs on from the activation: with 200 to activate and a lock time of 300,
            // the cells are locked for 500.
            const int32_t lock = (purple ? k.FizzPurpleLockTime : k.FizzBlueLockTime) + activate;
            // Falls back on the hit cell if the cover is in no cell.
            EngineCell& at = cell ? *cell : hitCell;
            const int32_t locked =
                pattern ? field.applyExplosionSameLock(at, *pattern, lock) : lock;
            hitQueue.resolveHitActivateCover(this, hitSource, locked);
            break;
        }
        case TYPE_GUM:
            field.stopGumGrowth();
            destroy(field, k.CoverGumDestroyTime);
            break;
        case TYPE_STATUE:
            destroy(field, k.StatueDestroyTime);
            break;
        case TYPE_LEAF:
            destroy(field, k.LeafDestroyTime);
            break;
        // An aquarium never gets here from applyHit, which returns earlier for it.
        default:
            break;
    }
}

void CoverBound::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &FizzPurpleExplosionID) {
        explode(field);
    } else if (&id == &AquariumHitID) {
        catchFish(field, timestamp);
    } else if (&id == &AquariumDestroyID) {
        destroy(field, field.constants().AquariumDestroyTime);
    } else {
        Cover::processTick(timestamp, field, id);
    }
}

void CoverBound::explode(Field& field) {
    exploding = true;
    const EngineConstants& k = field.constants();
    const bool purple = type == TYPE_FIZZPURPLE;
    // Without a cell there is nowhere to explode, but the cover is still destroyed below.
    if (cell) {
        const ExplosionPattern* pattern =
            purple ? k.FizzPurpleExplosion.get() : k.FizzBlueExplosion.get();
        BombTrigger* trigger = BombTrigger::Make(cell, 0, pattern, field.makeNextTag(),
                                                 field.getHitFlags(cell), HitSource::ID_FIZZ);
        // The listener hears of the trigger before the field takes it.
        field.listener().onCoverSpawnExplosion(this, cell, trigger);
        field.addTrigger(trigger);
    }
    destroy(field, purple ? k.FizzPurpleDestroyTime : k.FizzBlueDestroyTime);
}

void CoverBound::catchFish(Field& field, int32_t timestamp) {
    // Drops surplus catches. At level 2 with three catches queued, the first two bring it to 0 and
    // the third ends here, so the destruction is queued only once.
    if (level <= 0 && !infiniteFish)
        return;
    // Lowered before the listeners and the goal event, which therefore see the number of fish
    // left.
    if (!infiniteFish)
        --level;
    IMatch3EngineListener& listener = field.listener();
    listener.onAquariumHitBegin(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    listener.onAquariumHitEnd(this);
    // The last catch starts a pause first; the AquariumDestroyID tick then calls destroy, which
    // adds its own destroy time before the cover leaves the cell.
    if (!infiniteFish && level == 0)
        queueTick(field, timestamp + field.constants().AquariumDestroyDelayTime, AquariumDestroyID);
}

}  // namespace match3
