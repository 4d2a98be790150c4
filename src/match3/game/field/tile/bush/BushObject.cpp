/*
 * Runs a bush that loses its layers one by one. The object and its view each hold a level, set
 * together in Make and lowered together in runDestroyLayer, while update counts down the time a
 * destruction effect stays on the view.
 */
#include "match3/game/field/tile/bush/BushObject.h"

#include <string>

#include "error/Error.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/bush/BushView.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<BushObject>& Pool() {
    return kestrel::FreeList<BushObject>::Shared();
}

}  // namespace

BushObject* BushObject::Make(CoverBushPiece& mainPiece) {
    BushView* view = BushView::Make(mainPiece.level);
    BushObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->level_ = mainPiece.level;
    object->effectTimer_ = 0;
    return object;
}

BushView* BushObject::bushView() const {
    return static_cast<BushView*>(view());
}

void BushObject::placeAtCellPosition(int32_t row, int32_t column) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    placeAtPosition((column + 0.5) * cell, (row + 0.5) * cell);
}

// The effect is named by the level before the loss: at level 2 it is "Bush_destroy_3_base" with
// number 3, and only then does the level become 1. Without a view or field the picture and timer
// are skipped, but the level still falls.
void BushObject::runDestroyLayer() {
    if (BushView* shown = bushView(); shown && field()) {
        shown->setEffect(*field(), "Bush_destroy_" + std::to_string(level_ + 1) + "_base");
        // Set afresh rather than added to, so a second loss restarts the full second.
        effectTimer_ = EffectSeconds;
    }
    runFXWithContainerAndNumber("BushLayerDestroy", level_ + 1);
    --level_;
    if (BushView* shown = bushView())
        shown->destroyLayer();
}

void BushObject::runDestroy() {
    setDeadFX(runFXWithContainerAndNumber("BushDestroy", level_));
}

void BushObject::update(double dt) {
    CellLayerObject::update(dt);
    if (effectTimer_ > 0) {
        effectTimer_ -= dt;
        // Fires once per effect, since the timer is then exactly 0 and the outer test fails on
        // later frames.
        if (effectTimer_ <= 0) {
            effectTimer_ = 0;
            if (BushView* shown = bushView(); shown && field())
                shown->setEffect(*field(), "");
        }
    }
}

void BushObject::dispose() {
    // Checked before destroy, so a second dispose throws and the pool never gets the same bush
    // twice.
    if (!kestrel::FreeList<BushObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
