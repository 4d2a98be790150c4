#include "match3/game/field/effect/FishFlyEffect.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

FishFlyEffect* FishFlyEffect::Make(GameField&, FieldObject& source,
                                   const std::vector<Point>& targets) {
    if (targets.empty())
        throw kestrel::Error("a fish flight needs a target point");
    FishFlyEffect* fish = kestrel::FreeList<FishFlyEffect>::Shared().Take();
    fish->initializeFieldObject();
    fish->placeAtPosition(source.x(), source.y());
    fish->targets_ = targets;
    fish->flown_ = false;
    return fish;
}

void FishFlyEffect::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    flown_ = true;
    runFXWithTwoPos("FishFly", x(), y(), targets_.front().first, targets_.front().second);
}

void FishFlyEffect::dispose() {
    if (!kestrel::FreeList<FishFlyEffect>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    targets_.clear();
    kestrel::FreeList<FishFlyEffect>::Shared().Give(this);
}

}  // namespace match3
