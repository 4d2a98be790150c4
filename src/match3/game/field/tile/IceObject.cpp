/*
 * Keeps one ice tile's share in two tile renderers: a node of the ice surface, held from Make
 * until destroy, and a node of a highlight renderer, swapped when the cell's feature changes. A
 * change of status or feature ends in updateRequests, which compares the wanted state with
 * hasRequest_ and hasHighlightRequest_ and tells the nodes only about differences. While a node is
 * held, its flag must mirror what the node was last told, because release passes it back. Objects
 * and views are pooled, so Make sets the state anew and dispose gives each back once.
 */
#include "match3/game/field/tile/IceObject.h"

#include "error/Error.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<IceObject>& ObjectPool() {
    return kestrel::FreeList<IceObject>::Shared();
}

// Never destroyed: a flying pickup may give its cloned view back during exit.
kestrel::FreeList<TileViewIce>& ViewPool() {
    return kestrel::FreeList<TileViewIce>::Immortal();
}

}  // namespace

// Five rows cover each non-zero answer of FeaturesOf, which never combines bits.
const std::array<IceHighlightFeature, 5> IceObject::HighlightFeatures{{
    {FeatureFossilBit, 0x45F5A0, 0.843},
    {FeatureRoadBit, 0xAB5039, 0.843},
    {FeatureGrassBit, 0x3DC700, 0.843},
    {FeatureJamBit, 0x6C54FF, 0.843},
    {FeaturePinkGrassBit, 0xFF70BD, 0.843},
}};

TileViewIce* TileViewIce::Make(TileRenderer& renderer, int32_t layer, int32_t level) {
    TileViewIce* view = ViewPool().Take();
    view->initializeTiledView(renderer, 4, layer, level);
    // Kept apart from the sort layer, which is overwritten below, so that clone can pass the same
    // layer to Make.
    view->layer_ = layer;
    view->setSortLayer(SortLayer::TileBigIce);
    return view;
}

void TileViewIce::update_level(int32_t level) {
    TiledView::update_level(level);
    setSortLayer(SortLayer::TileBigIce);
}

ObjectView* TileViewIce::clone() const {
    TileViewIce* copy = Make(renderer(), layer_, getLevel());
    cloneData(*copy);
    return copy;
}

// The live check comes first, so a second dispose raises instead of putting the same view into the
// pool twice.
void TileViewIce::dispose() {
    if (!kestrel::FreeList<TileViewIce>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    ViewPool().Give(this);
}

// Plain assignments, not ORs: a cell with a road and jam goes from 2 to 8 and answers 8, not 10.
// An empty layer gives a null pointer, which dynamic_cast passes through as no match.
int32_t IceObject::FeaturesOf(const EngineCell& cell) {
    int32_t features = 0;
    if (cell.fossilLink != nullptr)
        features = FeatureFossilBit;
    if (cell.tiles.find(Tile::LayerRoad) != nullptr)
        features = FeatureRoadBit;
    const Tile* ground = cell.tiles.find(Tile::LayerGolden);
    if (dynamic_cast<const TileEngineGold*>(ground) != nullptr)
        features = FeatureGrassBit;
    if (dynamic_cast<const TileEngineGrass*>(ground) != nullptr)
        features = FeaturePinkGrassBit;
    if (dynamic_cast<const TileEngineJam*>(cell.tiles.find(Tile::LayerJam)) != nullptr)
        features = FeatureJamBit;
    return features;
}

IceObject* IceObject::Make(const TileEngineIce& tile, TileRenderer& renderer, int32_t row,
                           int32_t column) {
    TileViewIce* view = TileViewIce::Make(renderer, renderer.sortLayer(), tile.level);
    TileRendererNode* node = nullptr;
    IceObject* object = nullptr;
    try {
        node = &renderer.acquireTile(row, column);
        object = ObjectPool().Take();
    } catch (...) {
        // The node is still null when acquireTile itself raised, so only a user that was really
        // added is taken back.
        if (node != nullptr)
            renderer.releaseTile(row, column, node);
        view->dispose();
        throw;
    }
    object->initializeTile(*view, 0);
    object->node_ = node;
    object->level_ = tile.level;
    object->displayLevel_ = tile.level;
    object->tileStatus_ = true;
    object->hasRequest_ = true;
    // No highlight node exists yet; the flag is only the request state the first one would be
    // acquired with, and updateRequests then corrects it.
    object->hasHighlightRequest_ = true;
    object->highlightNode_ = nullptr;
    // FeaturesOf never answers -1, so the first updateFeatures counts as a change even for 0.
    object->highlightFeatures_ = -1;
    // Follows the field setup because getLevel and getTileStatus, which the node can ask of the
    // object, read those fields.
    node->acquire(*object, true);
    view->info = node->info();
    return object;
}

TileViewIce* IceObject::iceView() const {
    return static_cast<TileViewIce*>(view());
}

void IceObject::setTileStatus(bool flag) {
    if (flag == tileStatus_)
        return;
    tileStatus_ = flag;
    updateRequests();
}

void IceObject::hideWaveSpawn() {
    CellLayerObject::hideWaveSpawn();
    setTileStatus(false);
}

// The effect gets the level being lost: going from 1 to 0 it runs with 1. Reaching 0 is also what
// makes updateRequests ask for the highlight, by way of updateTile when the ice is on a field.
void IceObject::decreaseLevel() {
    runFXWithNumber("IceTileLevelDestroy", level_);
    --level_;
    displayLevel_ = level_;
    if (TileViewIce* ice = iceView())
        ice->update_level(level_);
    updateTile(row(), column());
}

void IceObject::updateTile(int32_t row, int32_t column) {
    CellLayerObject::updateTile(row, column);
    GameField* owner = field();
    if (owner == nullptr)
        return;
    const EngineCell* cell = owner->cells().getVisibleCell(row, column);
    // A cell that is not visible counts as having no feature, which drops a held highlight.
    const int32_t features = cell != nullptr ? FeaturesOf(*cell) : 0;
    updateFeatures(features, owner->ground().iceHighlightRenderer(features));
}

void IceObject::updateFeatures(int32_t features, TileRenderer* highlight) {
    if (features != highlightFeatures_) {
        if (TileRendererNode* node = highlightNode_) {
            highlightNode_ = nullptr;
            // The old node is released with the request it holds and the new one acquired with the
            // same flag; only then does updateRequests adjust it to the current level and status.
            node->release(*this, hasHighlightRequest_);
        }
        highlightFeatures_ = features;
        if (features != 0 && highlight != nullptr && node_ != nullptr) {
            TileRendererNode& node = highlight->acquireTile(node_->row(), node_->column());
            node.acquire(*this, hasHighlightRequest_);
            highlightNode_ = &node;
        }
    }
    updateRequests();
}

void IceObject::updateRequests() {
    if (hasRequest_ != tileStatus_ && node_ != nullptr) {
        if (tileStatus_)
            node_->addTileRequest();
        else
            node_->removeTileRequest();
        hasRequest_ = tileStatus_;
    }
    // Level 0 is the last layer, so thicker ice holds its highlight node without requesting a tile
    // from it.
    const bool wanted = tileStatus_ && level_ == 0;
    if (hasHighlightRequest_ != wanted) {
        if (highlightNode_ != nullptr) {
            if (wanted)
                highlightNode_->addTileRequest();
            else
                highlightNode_->removeTileRequest();
        }
        // Recorded even without a highlight node, so that one acquired later starts with the right
        // request.
        hasHighlightRequest_ = wanted;
    }
    if (TileViewIce* ice = iceView())
        ice->setIsolatedTile(!tileStatus_);
}

// Each pointer is cleared before its node is released, so a repeated call, such as the one from
// dispose, releases nothing twice.
void IceObject::destroy() {
    CellLayerObject::destroy();
    if (TileRendererNode* node = highlightNode_) {
        highlightNode_ = nullptr;
        const bool request = hasHighlightRequest_;
        hasHighlightRequest_ = false;
        node->release(*this, request);
    }
    if (TileRendererNode* node = node_) {
        node_ = nullptr;
        node->release(*this, hasRequest_);
    }
}

void IceObject::dispose() {
    if (!kestrel::FreeList<IceObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    ObjectPool().Give(this);
}

}  // namespace match3
