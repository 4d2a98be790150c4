#pragma once
// The chip object of a food chip; its view is always a ChipViewFood of the chip's level.
// `eaten` is set by the presenter when a character eats the food and cleared when a hit on the
// chip begins; that is all a hit's start does here, so a score mark (`added_to_score`) set by
// an earlier flight stays. A lost level plays "FoodLevelDestroyEaten" (eaten or scored) or
// "FoodLevelDestroy" with the level before the loss, then lowers the view's level.
// Pooled, with the same guard as the simple chip object: dispose of an object already
// disposed, or an object in the pool not marked disposed, raises "double dispose" and leaves
// the pool as it was.

#include "match3/game/field/chip/ChipObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Chip;
class ChipView;
class ChipViewFood;

class FoodChipObject final : public ChipObject {
public:
    static FoodChipObject* Make(const Chip& chip);
    // The same for a food chip at that level that the engine does not hold.
    static FoodChipObject* MakeAtLevel(int32_t level);
    // The food chip's level; another chip shows level 0.
    static ChipView* createChipView(const Chip& chip);

    void onApplyHitBegin() override;
    void animateLevelDestroyed(const Chip& chip);
    ChipViewFood* foodView() const;

    bool disposed() const { return disposed_; }
    void dispose() override;
    std::string className() const override { return "match3::FoodChipObject"; }

    bool eaten = false;

private:
    friend class kestrel::FreeList<FoodChipObject>;
    FoodChipObject() = default;
    ~FoodChipObject() override = default;

    bool disposed_ = true;
};

}  // namespace match3
