/*
 * Keeps a stone of one colour standing until its layers are used up. Make and Read take the object
 * from the pool and fill it in, and dispose gives it back. applyHit filters a hit by colour, then
 * by protection, and then takes one layer or ends the cover, telling the goal watcher and, for a
 * single layer, the listener. The level counts the layers beyond the last one, so a stone at level
 * 0 still stands.
 */
#include "match3/engine/field/cover/CoverColoredStone.h"

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

CoverColoredStone* CoverColoredStone::Make(Field& field, EngineColor* color, int32_t level) {
    CoverColoredStone* stone = Take();
    stone->initializeCover(field);
    stone->color = color;
    // A negative level becomes 0, so getLevels, which adds 1, reports at least one layer for a new
    // stone.
    stone->level = level < 0 ? 0 : level;
    return stone;
}

CoverColoredStone* CoverColoredStone::Read(Field& field, kestrel::IRead& archive) {
    const int32_t level = archive.readInt("level", 0);
    const int32_t index = archive.readInt("color", 0);
    EngineColor* color = field.engine().colors().atIndex(index);
    if (!color || index == EngineColor::NoneIndex)
        throw EngineExternalError(
            "invalid_stone_color",
            "coloured stone colour " + std::to_string(index) + " is not an engine colour index");
    return Make(field, color, level);
}

void CoverColoredStone::dispose() {
    Cover::dispose();
    color = nullptr;
    giveBack();
}

int32_t CoverColoredStone::getLayer() const {
    return CoverLayer::Stone;
}

void CoverColoredStone::save(kestrel::IStore& store) const {
    store.storeInt("level", level);
    store.storeInt("color", color ? color->index : 0);
}

bool CoverColoredStone::willRespondToNearMatch(Field&, const EngineColor* matched) const {
    return matched == color;
}

bool CoverColoredStone::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const int32_t source = hitSource.sourceId;
    const bool coloured = source == HitSource::ID_MATCH || source == HitSource::ID_SWAP_MATCH ||
                          source == HitSource::ID_SUPERCHARGE_SPLASH;
    // One shared bit is enough: a stone with mask 4 accepts a hit with mask 6 and refuses one with
    // mask 3. A stone without a colour refuses all three of these sources.
    if (coloured && (!color || (color->colorMask & hitSource.colorMask) == 0))
        return false;
    if (isProtectedAt(field.engine().timestamp(), hitSource) || isDestroyed())
        return false;
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    // From level 2, ordinary hits give 1, then 0, and the third falls through to the destruction
    // below.
    if (level > 0 && !hitSource.isDestroy()) {
        field.listener().onCoverLevelDestroyed(this);
        --level;
        return true;
    }
    // One layer event was raised above, so a destroying hit at level 2 raises three in all, as
    // many as three ordinary hits would.
    while (level > 0) {
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
        --level;
    }
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    destroy(field, field.constants().BoundDestroyTime);
    return true;
}

}  // namespace match3
