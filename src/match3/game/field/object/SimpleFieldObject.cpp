/*
 * Keeps one proxy view in step with a field object. Initialisation makes the view, the add and
 * remove hooks put it into and out of the field's view container, and prerender copies the
 * object's matrix and alpha to it.
 */
#include "match3/game/field/object/SimpleFieldObject.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/OrderToken.h"

namespace match3 {

void SimpleFieldObject::initializeSimpleObject(int32_t layer) {
    initializeFieldObject();
    // A view left from an earlier initialisation is disposed before its pointer is overwritten.
    if (view_)
        view_->dispose();
    view_ = ObjectViewProxy::Make(this, layer);
}

void SimpleFieldObject::render(ObjectViewProxy&, GameField*, kestrel::Render2D&) {}

void SimpleFieldObject::prerender() {
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void SimpleFieldObject::onOrderTokenChanged(OrderToken* token) {
    view_->setToken(token);
}

void SimpleFieldObject::invalidateViewSorts() {
    view_->invalidateSort();
}

void SimpleFieldObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
}

void SimpleFieldObject::onRemovedFromField() {
    // Without a field there is no container to leave.
    if (GameField* owner = field())
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void SimpleFieldObject::destroy() {
    FieldObject::destroy();
    if (view_) {
        view_->dispose();
        view_ = nullptr;
    }
}

}  // namespace match3
