#include "match3/game/field/subchip/SubchipObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/subchip/SubchipView.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SubchipObject>& Pool() {
    return kestrel::FreeList<SubchipObject>::Shared();
}

}  // namespace

SubchipObject* SubchipObject::Make(Subchip& subchip, SubchipView& view, TileRendererNode& node) {
    SubchipObject* object = Pool().Take();
    object->initializeFieldObject();
    object->subchip_ = &subchip;
    object->view_ = &view;
    object->node_ = &node;
    object->tileStatus_ = true;
    node.acquire(*object, true);
    return object;
}

ObjectView* SubchipObject::primaryView() const {
    return view_;
}

void SubchipObject::setTileStatus(bool flag) {
    if (flag == tileStatus_)
        return;
    tileStatus_ = flag;
    if (node_ == nullptr)
        return;
    if (flag)
        node_->addTileRequest();
    else
        node_->removeTileRequest();
}

void SubchipObject::hideWaveSpawn() {
    FieldObject::hideWaveSpawn();
    setTileStatus(false);
}

void SubchipObject::onOrderTokenChanged(OrderToken* token) {
    if (view_ != nullptr)
        view_->setToken(token);
}

void SubchipObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    if (view_ != nullptr)
        field.viewContainer.addView(*view_);
}

void SubchipObject::onRemovedFromField() {
    if (GameField* owner = field(); owner != nullptr && view_ != nullptr)
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void SubchipObject::prerender() {
    if (view_ == nullptr)
        return;
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void SubchipObject::destroy() {
    FieldObject::destroy();
    if (view_ != nullptr) {
        SubchipView* view = view_;
        view_ = nullptr;
        view->dispose();
    }
    if (node_ != nullptr) {
        TileRendererNode* node = node_;
        node_ = nullptr;
        node->release(*this, tileStatus_);
    }
    subchip_ = nullptr;
}

void SubchipObject::dispose() {
    if (!kestrel::FreeList<SubchipObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
