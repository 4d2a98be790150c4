#include "match3/game/field/chip/CellLayerObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerView.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/view/OrderToken.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CellLayerObject>& Pool() {
    return kestrel::FreeList<CellLayerObject>::Shared();
}

// Shared by all cell-layer objects for their prerender.
kestrel::Matrix2D& ScratchMatrix() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

}  // namespace

CellLayerObject* CellLayerObject::Make(CellLayerView& view, int32_t flags) {
    CellLayerObject* object = Pool().Take();
    object->initializeTile(view, flags);
    return object;
}

void CellLayerObject::initializeTile(CellLayerView& view, int32_t flags) {
    flags_ = flags;
    initializeFieldObject();
    drawn_.view = nullptr;
    view_ = &view;
    chip_ = nullptr;
    mirrored_ = false;
    // An update queued in an earlier life is not this object's.
    updateQueued_ = false;
    row_ = 0;
    column_ = 0;
    loadRequestCount = 0;
}

ObjectView* CellLayerObject::primaryView() const {
    return view_;
}

void CellLayerObject::attach_to_chip(ChipObject* chip) {
    if (chip_ != nullptr)
        detachFromChip();
    if (chip == nullptr || !needsAttachment())
        return;
    chip_ = chip;
    chip_->listen(*this);
    if ((flags_ & FLAG_GUMS) != 0)
        chip_->gum();
    updateAttachToView();
}

void CellLayerObject::detachFromChip() {
    ChipObject* old = chip_;
    if ((flags_ & FLAG_GUMS) != 0)
        old->ungum(UngumEffect);
    if (view_ != nullptr && shouldAttachToView())
        view_->removeFromParent();
    old->unlisten(*this);
    chip_ = nullptr;
}

void CellLayerObject::updateAttachToView() {
    if (chip_ == nullptr || view_ == nullptr)
        return;
    const bool onChip = shouldAttachToView();
    if (view_->getParent() != nullptr && !onChip) {
        view_->removeFromParent();
    } else if (view_->getParent() == nullptr && onChip) {
        if (ObjectView* chipView = chip_->primaryView())
            chipView->addChild(*view_);
    }
}

void CellLayerObject::gumAttachedAnimated() {
    // An object that does not gum holds no gum on the chip: its ungum would be refused and the
    // gum after it would stay on the chip for good.
    if (chip_ == nullptr || (flags_ & FLAG_GUMS) == 0)
        return;
    chip_->ungum();
    chip_->gum(AnimatedGumEffect);
}

void CellLayerObject::set_temporarily_detached(bool flag) {
    if (flag)
        flags_ |= FLAG_DETACHED;
    else
        flags_ &= ~FLAG_DETACHED;
    updateAttachToView();
}

void CellLayerObject::updateTile(int32_t row, int32_t column) {
    row_ = row;
    column_ = column;
    updateQueued_ = true;
}

void CellLayerObject::doUpdateTile(int32_t, int32_t) {}

double CellLayerObject::nudge() {
    GameField* owner = field();
    if (owner == nullptr || view_ == nullptr)
        return 0;
    return view_->nudge(*owner);
}

void CellLayerObject::placeAtCellPosition(int32_t row, int32_t column) {
    FieldObject::placeAtCellPosition(row, column);
    if (view_ != nullptr)
        view_->onPlacedInCellPosition(row, column);
    updateTile(row, column);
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

void CellLayerObject::onOrderTokenChanged(OrderToken* token) {
    if (view_ != nullptr)
        view_->setToken(token);
}

void CellLayerObject::update(double dt) {
    FieldObject::update(dt);
    if (GameField* owner = field(); owner != nullptr && view_ != nullptr)
        view_->updateCellLayerView(*owner, dt);
}

void CellLayerObject::runTileUpdate() {
    // The view's update reads the field: a queued update waits for the object to be on one.
    GameField* owner = field();
    if (!updateQueued_ || owner == nullptr)
        return;
    // Cleared first, so that an update queued while this one runs waits for the next frame.
    updateQueued_ = false;
    doUpdateTile(row_, column_);
    if (view_ != nullptr)
        view_->updateTile(*owner, row_, column_);
}

void CellLayerObject::prerender() {
    runTileUpdate();
    if (view_ == nullptr || containerTransform() == nullptr)
        return;
    kestrel::Matrix2D& matrix = ScratchMatrix();
    if (chip_ != nullptr && shouldAttachToView() && view_->getParent() != nullptr) {
        // The view is placed relative to the chip's view; the object itself, and whatever
        // follows its container, stands where the chip stands.
        kestrel::PropTransform2D& container = *containerTransform();
        container.x.setBase(0);
        container.y.setBase(0);
        getConcatenatedMatrix(matrix);
        view_->matrix() = matrix;
        view_->setAlpha(concatenatedAlpha());
        container.x.setBase(chip_->x());
        container.y.setBase(chip_->y());
        drawn_.view = nullptr;
        return;
    }
    // An object at rest writes the same numbers frame after frame.
    const Drawn now{view_, placementChanges(), limitChanges(), view_->changes()};
    if (now == drawn_)
        return;
    getConcatenatedMatrix(matrix);
    view_->matrix() = matrix;
    view_->setAlpha(concatenatedAlpha());
    drawn_ = now;
    drawn_.viewChanges = view_->changes();
}

bool CellLayerObject::containerKey(uint64_t& key) {
    if (containerTransform() == nullptr)
        return false;
    key = containerTransform()->changes();
    return true;
}

void CellLayerObject::onEngineDropsRef() {
    FieldObject::onEngineDropsRef();
    if (view_ != nullptr)
        view_->detach();
}

void CellLayerObject::destroy() {
    // The chip that carries the object hears of it here and detaches it (ungumming it).
    FieldObject::destroy();
    if (chip_ != nullptr) {
        if (view_ != nullptr && shouldAttachToView())
            view_->removeFromParent();
        chip_->unlisten(*this);
        chip_ = nullptr;
    }
    drawn_.view = nullptr;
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

void CellLayerObject::onDisposed(FieldObject& object) {
    if (chip_ == nullptr || &object != static_cast<FieldObject*>(chip_))
        return;
    // The chip is gone, so it is not ungummed.
    if (view_ != nullptr) {
        if (deadFX() != nullptr)
            view_->setVisible(false);
        view_->removeFromParent();
    }
    chip_->unlisten(*this);
    chip_ = nullptr;
}

void CellLayerObject::onTagNotified(FieldObject&, const std::string&, const std::string&) {}

void CellLayerObject::onPrimaryViewChanged(FieldObject& object, ObjectView*, ObjectView* newView) {
    if (chip_ == nullptr || &object != static_cast<FieldObject*>(chip_) || view_ == nullptr ||
        !shouldAttachToView())
        return;
    view_->removeFromParent();
    if (newView != nullptr)
        newView->addChild(*view_);
}

}  // namespace match3
