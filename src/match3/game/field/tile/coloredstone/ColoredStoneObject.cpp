/*
 * Tracks a stone's colour and layer count and starts the effects for a lost layer and for the end
 * of the stone. The count is copied from the cover once and then kept both here and in the view,
 * so runDestroyLayer must be called for each lost layer to keep them in step.
 */
#include "match3/game/field/tile/coloredstone/ColoredStoneObject.h"

#include "error/Error.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneView.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ColoredStoneObject>& Pool() {
    return kestrel::FreeList<ColoredStoneObject>::Shared();
}

}  // namespace

ColoredStoneObject* ColoredStoneObject::Make(CoverColoredStone& cover) {
    // visualColor may be null as well; colorName then gives an empty string.
    const Color* color = cover.color ? cover.color->visualColor : nullptr;
    ColoredStoneView* view = ColoredStoneView::Make(color, cover.level);
    ColoredStoneObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->color_ = color;
    object->level_ = cover.level;
    return object;
}

ColoredStoneView* ColoredStoneObject::stoneView() const {
    // The unchecked cast relies on Make having paired the object with a ColoredStoneView.
    return static_cast<ColoredStoneView*>(view());
}

std::string ColoredStoneObject::colorName() const {
    return color_ ? std::string(color_->getName()) : std::string();
}

void ColoredStoneObject::runDestroyLayer() {
    // The effect gets the level plus one, taken before the decrement: level 2 sends 3, then level_
    // becomes 1.
    runFXWithNumberAndString("ColoredStoneLayerDestroy", level_ + 1, colorName());
    --level_;
    if (ColoredStoneView* shown = stoneView())
        shown->destroyLayer();
}

void ColoredStoneObject::runDestroy() {
    setDeadFX(runFXWithNumberAndString("ColoredStoneDestroy", level_, colorName()));
}

void ColoredStoneObject::dispose() {
    if (!kestrel::FreeList<ColoredStoneObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
