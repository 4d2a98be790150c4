/*
 * Ties a pooled field object to the one view it owns. Placement, order token, matrix and alpha are
 * handed on to that view, which joins and leaves the field's view container with the object.
 * Destroying the object nulls the view pointer, so the handlers test it first.
 */
#include "match3/game/field/fossil/FossilObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/fossil/FossilView.h"
#include "match3/game/field/view/OrderToken.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<FossilObject>& Pool() {
    return kestrel::FreeList<FossilObject>::Shared();
}

}  // namespace

FossilObject* FossilObject::Make(FossilView& view) {
    FossilObject* object = Pool().Take();
    object->initializeFieldObject();
    object->view_ = &view;
    object->loadedCells_ = 0;
    return object;
}

ObjectView* FossilObject::primaryView() const {
    return view_;
}

void FossilObject::onOrderTokenChanged(OrderToken* token) {
    if (view_ != nullptr)
        view_->setToken(token);
}

void FossilObject::placeAtCellPosition(int32_t row, int32_t column) {
    FieldObject::placeAtCellPosition(row, column);
    if (view_ != nullptr)
        view_->onPlacedInCellPosition(row, column);
}

void FossilObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    if (view_ != nullptr)
        field.viewContainer.addView(*view_);
}

void FossilObject::onRemovedFromField() {
    // The view leaves the container before the base handler runs, the reverse of the order in
    // onAddedToField.
    if (GameField* owner = field(); owner != nullptr && view_ != nullptr)
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void FossilObject::prerender() {
    if (view_ == nullptr)
        return;
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void FossilObject::destroy() {
    FieldObject::destroy();
    if (view_ != nullptr) {
        FossilView* view = view_;
        // Cleared before the view is disposed, so a call arriving meanwhile finds null and a
        // second destroy leaves the view alone.
        view_ = nullptr;
        view->dispose();
    }
}

void FossilObject::dispose() {
    // Tested before destroy, so a repeated dispose throws without touching the object.
    if (!kestrel::FreeList<FossilObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
