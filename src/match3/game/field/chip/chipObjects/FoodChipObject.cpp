/*
 * Builds, updates and retires the pooled object that shows a food chip on the field. Make reads
 * the level from the chip and leaves the rest to MakeAtLevel, which pairs a view with an object
 * from the pool. The disposed_ flag passes between MakeAtLevel and dispose, so an object's use has
 * to end in one dispose before its next one begins.
 */
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"

#include "error/Error.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<FoodChipObject>& Pool() {
    return kestrel::FreeList<FoodChipObject>::Shared();
}

}  // namespace

ChipView* FoodChipObject::createChipView(const Chip& chip) {
    const auto* food = dynamic_cast<const FoodChip*>(&chip);
    return ChipViewFood::Make(food ? food->level : 0);
}

FoodChipObject* FoodChipObject::Make(const Chip& chip) {
    const auto* food = dynamic_cast<const FoodChip*>(&chip);
    return MakeAtLevel(food ? food->level : 0);
}

FoodChipObject* FoodChipObject::MakeAtLevel(int32_t level) {
    ChipView* view = ChipViewFood::Make(level);
    FoodChipObject* object = Pool().Take();
    // A new object starts with disposed_ true, so false here means its last use was not ended. No
    // object owns the view yet, so it is disposed before the throw.
    if (!object->disposed_) {
        view->dispose();
        throw kestrel::Error("double dispose");
    }
    object->disposed_ = false;
    object->eaten = false;
    object->initialize(*view);
    return object;
}

void FoodChipObject::onApplyHitBegin() {
    eaten = false;
}

ChipViewFood* FoodChipObject::foodView() const {
    return dynamic_cast<ChipViewFood*>(view());
}

void FoodChipObject::animateLevelDestroyed(const Chip&) {
    ChipViewFood* shown = foodView();
    if (shown == nullptr)
        return;
    // Either flag picks the eaten effect, since || binds tighter than ?:.
    runFXWithNumber(eaten || added_to_score ? "FoodLevelDestroyEaten" : "FoodLevelDestroy",
                    shown->level);
    shown->decreaseLevel();
}

void FoodChipObject::dispose() {
    if (!kestrel::FreeList<FoodChipObject>::isLive(this) || disposed_)
        throw kestrel::Error("double dispose");
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
