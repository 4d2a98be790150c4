/*
 * Runs an energy cube's object from the pool and back, keeping its tile request in step with
 * whether the cube rests. Movement callbacks go through updateMoving and the scripts' switch
 * through setTileStatus; both end in updateTile, which moves the registration between tile nodes
 * and decides whether the view draws. Each frame update counts down the landing splash before it
 * advances the movement, and prerender carries the object's transform and alpha to the view. Make
 * takes over a view and an acquired node, and destroy gives both back.
 */
#include "match3/game/field/subchip/SubchipObject.h"

#include "error/Error.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/subchip/SubchipView.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SubchipObject>& Pool() {
    return kestrel::FreeList<SubchipObject>::Shared();
}

// Shared by all subchip objects for their prerender.
kestrel::Matrix2D& ScratchMatrix() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

}  // namespace

SubchipObject* SubchipObject::Make(Subchip& subchip, SubchipView& view, TileRendererNode& node) {
    SubchipObject* object = Pool().Take();
    object->initializeFieldObject();
    object->subchip_ = &subchip;
    object->view_ = &view;
    object->node_ = &node;
    view.setAlpha(1);
    object->moving_ = 0;
    object->splashTime_ = std::numeric_limits<double>::quiet_NaN();
    object->tileStatus_ = true;
    object->hasRequest_ = true;
    // Registers with a request, matching hasRequest_ set just above. For a cube at rest in the
    // node's own cell, updateTile then finds nothing to change on the node and only sets the
    // view's flag.
    node.acquire(*object, true);
    object->movement.initialize();
    object->updateTile();
    return object;
}

ObjectView* SubchipObject::primaryView() const {
    return view_;
}

void SubchipObject::setTileStatus(bool flag) {
    tileStatus_ = flag;
    updateTile();
}

void SubchipObject::hideWaveSpawn() {
    FieldObject::hideWaveSpawn();
    setTileStatus(false);
}

// The state is read from the movement rather than counted, so several callbacks for the same start
// or stop lead to a single updateTile.
void SubchipObject::updateMoving() {
    const int32_t now = movement.isStationary() ? 0 : 1;
    if (now == moving_)
        return;
    moving_ = now;
    updateTile();
}

void SubchipObject::updateTile() {
    if (node_ == nullptr)
        return;
    // Both conditions are needed: a cube that stops while its tile status is off still draws
    // itself through the view.
    const bool wanted = tileStatus_ && moving_ == 0;
    const SubchipCell* cell = subchip_ != nullptr ? subchip_->currentCell() : nullptr;
    // The node is exchanged only when the tile is wanted, so a moving cube stays registered with
    // the cell it left. A cube falling from row 2 to row 5 keeps the node of row 2 without a
    // request; when it stops, it registers at row 5, still without one, and the block below adds
    // the request there.
    if (cell != nullptr && wanted &&
        (cell->row() != node_->row() || cell->column() != node_->column())) {
        // As the factory did for the first cell: one reference taken for the cell, one more
        // with the registration; the old cell's node keeps the reference taken for it.
        TileRenderer& renderer = *node_->owner();
        TileRendererNode* old = node_;
        // Cleared for the length of the exchange: should acquiring the next node throw, the object
        // holds no node and destroy does not release the old one a second time.
        node_ = nullptr;
        old->release(*this, hasRequest_);
        TileRendererNode& next = renderer.acquireTile(cell->row(), cell->column());
        next.acquire(*this, hasRequest_);
        node_ = &next;
    }
    // Comparing with the flag keeps requests paired: one is added only when none is held, and
    // removed only when one is.
    if (hasRequest_ != wanted) {
        if (wanted)
            node_->addTileRequest();
        else
            node_->removeTileRequest();
        hasRequest_ = wanted;
    }
    if (view_ != nullptr)
        view_->renderIsolateTile = !wanted;
}

void SubchipObject::onBounce(bool isFirstBounce, double velocity) {
    // A rebound at 119 ends the movement here, while one at exactly 120 goes on.
    if (velocity < MinBounceVelocity)
        movement.finish();
    // Set whatever the speed, so a first landing too weak to rebound also starts the splash timer.
    if (isFirstBounce)
        splashTime_ = SplashDelay;
}

void SubchipObject::onBounceStop() {
    FieldObject::onBounceStop();
    updateMoving();
}

void SubchipObject::addMoving() {
    FieldObject::addMoving();
    updateMoving();
}

void SubchipObject::removeMoving() {
    FieldObject::removeMoving();
    updateMoving();
}

void SubchipObject::update(double dt) {
    FieldObject::update(dt);
    if (!std::isnan(splashTime_)) {
        // A cube that falls again before the timer runs out loses this splash; its next first
        // bounce sets a new one.
        if (movement.isFalling()) {
            splashTime_ = std::numeric_limits<double>::quiet_NaN();
        } else {
            // The delay is shorter than a usual frame: 0.001 less a dt of 0.016 is already below
            // zero, so the splash comes in this same update.
            splashTime_ -= dt;
            if (splashTime_ <= 0) {
                splashTime_ = std::numeric_limits<double>::quiet_NaN();
                splash();
            }
        }
    }
    // Last, so that a bounce reported during this step starts a timer which this frame's dt has
    // not already used up.
    movement.advance(dt);
}

void SubchipObject::splash() {
    GameField* owner = field();
    if (owner == nullptr)
        return;
    EffectObject* effect =
        owner->createEffect(owner->resources.energycubeBounceEffect, SortLayer::SubchipEffect);
    effect->attachToObject(*this, EffectObject::SNAP_TO_CONTAINER);
    runFX("EnergycubeFall");
}

void SubchipObject::placeAtCellPosition(int32_t row, int32_t column) {
    movement.placeAt(row, column);
}

void SubchipObject::placeAtPosition(double x, double y) {
    movement.placeAtPoint(x, y);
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
    // The view leaves its container before the base runs, the reverse of the order in
    // onAddedToField.
    if (GameField* owner = field(); owner != nullptr && view_ != nullptr)
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void SubchipObject::prerender() {
    if (view_ == nullptr)
        return;
    kestrel::Matrix2D& matrix = ScratchMatrix();
    getConcatenatedMatrix(matrix);
    // The picture is stretched first, then placed by the view and container transforms.
    matrix.append(movement.stretch(), view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void SubchipObject::destroy() {
    if (view_ != nullptr) {
        SubchipView* view = view_;
        view_ = nullptr;
        view->dispose();
    }
    if (node_ != nullptr) {
        // Forgotten before it is released, so a failing release never runs twice.
        TileRendererNode* node = node_;
        node_ = nullptr;
        // The node is told whether a request is still held, so hasRequest_ must keep its value
        // until this call is over.
        node->release(*this, hasRequest_);
    }
    hasRequest_ = false;
    movement.dispose();
    subchip_ = nullptr;
    splashTime_ = std::numeric_limits<double>::quiet_NaN();
    // The base comes last, once the view, the node and the movement have been let go.
    FieldObject::destroy();
}

void SubchipObject::dispose() {
    // Checked before destroy, so a second dispose throws without touching a record that is already
    // back in the pool.
    if (!kestrel::FreeList<SubchipObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
