/*
 * Keeps a belt tile's two views, the belt and its arrows, together as one field object. The base
 * class looks after the belt view, while each override here repeats the step for the arrows, which
 * have their own sort layer and must be added, placed, updated and removed separately. In
 * prerender the arrows take over the belt's final matrix and alpha.
 */
#include "match3/game/field/tile/BeltObject.h"

#include "error/Error.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "match3/game/field/view/OrderToken.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<BeltObject>& Pool() {
    return kestrel::FreeList<BeltObject>::Shared();
}

}  // namespace

BeltObject* BeltObject::Make(const BeltTile& belt) {
    TileViewBelt* view = TileViewBelt::Make(belt.dir_from, belt.dir_to);
    TileViewBeltArrows* arrows = nullptr;
    // Nothing owns the belt view yet, so it must be given back here if the arrows cannot be made.
    // The object is taken from the pool only afterwards, so such a failure leaves no half-built
    // record.
    try {
        arrows = TileViewBeltArrows::Make(belt.dir_from, belt.dir_to);
    } catch (...) {
        view->dispose();
        throw;
    }
    view->setSortLayer(BeltLayer);
    arrows->setSortLayer(ArrowsLayer);
    BeltObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->arrows_ = arrows;
    return object;
}

TileViewBelt* BeltObject::beltView() const {
    // The cast holds because Make hands initializeTile a TileViewBelt.
    return static_cast<TileViewBelt*>(view());
}

void BeltObject::onAddedToField(GameField& owner) {
    CellLayerObject::onAddedToField(owner);
    if (arrows_ != nullptr)
        owner.viewContainer.addView(*arrows_);
}

void BeltObject::onRemovedFromField() {
    // The arrows are removed while the object still has its field; the base handles the belt view
    // afterwards.
    if (GameField* owner = field(); owner != nullptr && arrows_ != nullptr)
        owner->viewContainer.removeView(*arrows_);
    CellLayerObject::onRemovedFromField();
}

void BeltObject::onOrderTokenChanged(OrderToken* token) {
    CellLayerObject::onOrderTokenChanged(token);
    if (arrows_ != nullptr)
        arrows_->setToken(token);
}

void BeltObject::updateTile(int32_t row, int32_t column) {
    if (GameField* owner = field(); owner != nullptr && arrows_ != nullptr)
        arrows_->updateTile(*owner, row, column);
    CellLayerObject::updateTile(row, column);
}

void BeltObject::placeAtCellPosition(int32_t row, int32_t column) {
    if (arrows_ != nullptr)
        arrows_->onPlacedInCellPosition(row, column);
    CellLayerObject::placeAtCellPosition(row, column);
}

void BeltObject::update(double dt) {
    if (GameField* owner = field(); owner != nullptr && arrows_ != nullptr)
        arrows_->updateCellLayerView(*owner, dt);
    CellLayerObject::update(dt);
}

void BeltObject::prerender() {
    CellLayerObject::prerender();
    // Read through a const view: a writable use would count as a change of the view.
    const CellLayerView* shown = view();
    if (arrows_ == nullptr || shown == nullptr)
        return;
    // Copied after the base's prerender, so the arrows get this frame's transform and alpha
    // instead of trailing the belt by a frame.
    arrows_->matrix() = shown->matrix();
    arrows_->setAlpha(shown->alpha());
}

void BeltObject::destroy() {
    if (TileViewBeltArrows* arrows = arrows_) {
        // Forgotten before it is disposed, so the null checks in the other methods hold from here
        // on and a repeated destroy does not dispose the arrows twice.
        arrows_ = nullptr;
        arrows->dispose();
    }
    CellLayerObject::destroy();
}

void BeltObject::dispose() {
    if (!kestrel::FreeList<BeltObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
