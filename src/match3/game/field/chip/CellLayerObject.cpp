#include "match3/game/field/chip/CellLayerObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerView.h"
#include "match3/game/field/chip/ChipObject.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CellLayerObject>& Pool() {
    return kestrel::FreeList<CellLayerObject>::Shared();
}

}  // namespace

CellLayerObject* CellLayerObject::Make(CellLayerView& view, int32_t flags) {
    CellLayerObject* object = Pool().Take();
    object->initializeTile(view, flags);
    return object;
}

void CellLayerObject::initializeTile(CellLayerView& view, int32_t flags) {
    initializeFieldObject();
    chip_ = nullptr;
    view_ = &view;
    flags_ = flags;
}

ObjectView* CellLayerObject::primaryView() const {
    return view_;
}

void CellLayerObject::onOrderTokenChanged(OrderToken* token) {
    if (view_ != nullptr)
        view_->setToken(token);
}

void CellLayerObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    if (view_ != nullptr)
        field.viewContainer.addView(*view_);
}

void CellLayerObject::onRemovedFromField() {
    if (GameField* owner = field(); owner != nullptr && view_ != nullptr)
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void CellLayerObject::prerender() {
    if (view_ == nullptr)
        return;
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void CellLayerObject::destroy() {
    FieldObject::destroy();
    if (view_ != nullptr) {
        CellLayerView* view = view_;
        view_ = nullptr;
        view->dispose();
    }
}

void CellLayerObject::dispose() {
    if (!kestrel::FreeList<CellLayerObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

void CellLayerObject::attach_to_chip(ChipObject* chip) {
    if (chip == chip_)
        return;
    if (chip_ != nullptr)
        chip_->unlisten(*this);
    chip_ = chip;
    if (chip_ != nullptr)
        chip_->listen(*this);
}

void CellLayerObject::onDisposed(FieldObject& object) {
    // The disposed chip forgets its listeners itself.
    if (&object == static_cast<FieldObject*>(chip_))
        chip_ = nullptr;
}

}  // namespace match3
