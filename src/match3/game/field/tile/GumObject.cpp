/*
 * Shows a gum tile as two pooled views: the gum itself and, on a layer of its own, the connectors
 * to gums in adjoining cells. GumObject keeps the connectors in step with the main view by passing
 * on field changes, the order token, placement and updates and, before drawing, the matrix and
 * alpha. updateTile looks at the field and stores which connectors to show; drawing only reads
 * those flags. The object owns the connectors and disposes them in destroy.
 */
#include "match3/game/field/tile/GumObject.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<GumObject>& ObjectPool() {
    return kestrel::FreeList<GumObject>::Shared();
}

// Never destroyed: a flying pickup may give its cloned view back during exit.
kestrel::FreeList<TileViewGum>& GumPool() {
    return kestrel::FreeList<TileViewGum>::Immortal();
}

kestrel::FreeList<TileViewGumConnectors>& ConnectorPool() {
    return kestrel::FreeList<TileViewGumConnectors>::Immortal();
}

}  // namespace

TileViewGum* TileViewGum::Make() {
    TileViewGum* view = GumPool().Take();
    view->initializeTileView(SortLayer::TileGum);
    return view;
}

void TileViewGum::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field != nullptr && field->resources.gumTile)
        render.render(field->resources.gumTile.get());
}

void TileViewGum::dispose() {
    if (!kestrel::FreeList<TileViewGum>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    GumPool().Give(this);
}

TileViewGumConnectors* TileViewGumConnectors::Make() {
    TileViewGumConnectors* view = ConnectorPool().Take();
    view->initializeTileView(SortLayer::TileGumConnectors);
    // A reused view may still carry the flags of its last gum; from here they stay false until the
    // first updateTile.
    view->hasDown_ = false;
    view->hasRight_ = false;
    return view;
}

// A gum marked destroyed no longer counts, even while its tile is still in the cell, so its
// connectors vanish at the next updateTile.
bool TileViewGumConnectors::HasGum(GameField& field, int32_t row, int32_t column) {
    const EngineCell* cell = field.cells().getVisibleCell(row, column);
    if (cell == nullptr)
        return false;
    const auto* gum = dynamic_cast<const TileEngineGum*>(cell->tiles.find(Tile::LayerGum));
    return gum != nullptr && !gum->destroyed;
}

// Only down and right are checked, so a join is drawn once, by its upper or left gum: with gums at
// (2,3) and (2,4), only (2,3) sets hasRight_. When the gum at (2,4) goes, it is therefore the
// object at (2,3) that needs updateTile.
void TileViewGumConnectors::updateTile(GameField& field, int32_t row, int32_t column) {
    hasDown_ = HasGum(field, row + 1, column);
    hasRight_ = HasGum(field, row, column + 1);
}

void TileViewGumConnectors::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    if (hasDown_ && field->resources.gumConnectorVertical)
        render.render(field->resources.gumConnectorVertical.get());
    if (hasRight_ && field->resources.gumConnectorHorizontal)
        render.render(field->resources.gumConnectorHorizontal.get());
}

void TileViewGumConnectors::dispose() {
    if (!kestrel::FreeList<TileViewGumConnectors>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    ConnectorPool().Give(this);
}

GumObject* GumObject::Make(const TileEngineGum&) {
    TileViewGum* view = TileViewGum::Make();
    TileViewGumConnectors* connectors = nullptr;
    GumObject* object = nullptr;
    // The object is taken last, so a failure at either step leaves only views to give back;
    // connectors is still null when making it was what failed.
    try {
        connectors = TileViewGumConnectors::Make();
        object = ObjectPool().Take();
    } catch (...) {
        if (connectors != nullptr)
            connectors->dispose();
        view->dispose();
        throw;
    }
    object->initializeTile(*view, FLAG_GUMS);
    object->connectors_ = connectors;
    return object;
}

void GumObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    if (connectors_ != nullptr)
        field.viewContainer.addView(*connectors_);
}

void GumObject::onRemovedFromField() {
    // The connectors are taken out before the base call, while field() still gives the field whose
    // container holds them.
    if (GameField* owner = field(); owner != nullptr && connectors_ != nullptr)
        owner->viewContainer.removeView(*connectors_);
    CellLayerObject::onRemovedFromField();
}

void GumObject::onOrderTokenChanged(OrderToken* token) {
    CellLayerObject::onOrderTokenChanged(token);
    if (connectors_ != nullptr)
        connectors_->setToken(token);
}

void GumObject::updateTile(int32_t row, int32_t column) {
    if (GameField* owner = field(); owner != nullptr && connectors_ != nullptr)
        connectors_->updateTile(*owner, row, column);
    CellLayerObject::updateTile(row, column);
}

void GumObject::prerender() {
    // The base runs first, so the matrix and alpha copied below are the ones it leaves in the main
    // view.
    CellLayerObject::prerender();
    // Read through a const view: a writable use would count as a change of the view.
    if (const CellLayerView* shown = view(); connectors_ != nullptr && shown != nullptr) {
        connectors_->matrix().copyFrom(shown->matrix());
        connectors_->setAlpha(shown->alpha());
    }
}

void GumObject::update(double dt) {
    if (GameField* owner = field(); owner != nullptr && connectors_ != nullptr)
        connectors_->updateCellLayerView(*owner, dt);
    CellLayerObject::update(dt);
}

void GumObject::placeAtCellPosition(int32_t row, int32_t column) {
    if (connectors_ != nullptr)
        connectors_->onPlacedInCellPosition(row, column);
    CellLayerObject::placeAtCellPosition(row, column);
}

void GumObject::destroy() {
    if (TileViewGumConnectors* connectors = connectors_) {
        // Cleared first, so the other methods skip the connectors if the base destroy reaches
        // them. The view also has to leave the container before its dispose, or the container
        // would keep pointing at a pooled view.
        connectors_ = nullptr;
        if (GameField* owner = field())
            owner->viewContainer.removeView(*connectors);
        connectors->dispose();
    }
    CellLayerObject::destroy();
}

void GumObject::dispose() {
    // Checked before destroy, so a block already in the pool is neither torn down nor handed in a
    // second time.
    if (!kestrel::FreeList<GumObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    ObjectPool().Give(this);
}

}  // namespace match3
