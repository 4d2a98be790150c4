#include "match3/game/field/tile/TiledObject.h"

#include <exception>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/EmbedView.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TiledObject>& Pool() {
    return kestrel::FreeList<TiledObject>::Shared();
}

}  // namespace

TiledObject* TiledObject::Make(int32_t tiledType, TiledView& view, TileRendererNode& node) {
    if (view.tiledType() != tiledType)
        throw kestrel::Error("tiled type mismatch: object " + std::to_string(tiledType) +
                             ", view " + std::to_string(view.tiledType()));
    TiledObject* object = Pool().Take();
    object->initializeTile(view, 0);
    object->tiledType_ = tiledType;
    object->tileStatus_ = true;
    object->node_ = &node;
    object->embed_ = nullptr;
    view.setIsolatedTile(false);
    node.acquire(*object, true);
    view.info = node.info();
    return object;
}

TiledView* TiledObject::tiledView() const {
    return static_cast<TiledView*>(view());
}

int32_t TiledObject::getLevel() const {
    return view() != nullptr ? tiledView()->getLevel() : 0;
}

void TiledObject::decreaseLevel() {
    if (view() == nullptr)
        return;
    const int32_t level = getLevel();
    if (tiledType_ == TYPE_GOLDEN)
        runFXWithNumber("TileGoldenLevelDestroy", level);
    update_level(level - 1);
}

void TiledObject::update_level(int32_t level) {
    if (view() == nullptr)
        return;
    tiledView()->update_level(level);
    updateTile(row(), column());
}

void TiledObject::setTileStatus(bool flag) {
    if (flag == tileStatus_)
        return;
    tileStatus_ = flag;
    if (node_ != nullptr) {
        if (flag)
            node_->addTileRequest();
        else
            node_->removeTileRequest();
    }
    if (view() != nullptr)
        tiledView()->setIsolatedTile(!flag);
}

void TiledObject::hideWaveSpawn() {
    CellLayerObject::hideWaveSpawn();
    setTileStatus(false);
}

void TiledObject::dropEmbed() {
    EmbedView* embed = embed_;
    if (embed == nullptr)
        return;
    embed_ = nullptr;
    if (GameField* owner = field())
        owner->viewContainer.removeView(*embed);
    embed->dispose();
}

void TiledObject::doUpdateTile(int32_t row, int32_t column) {
    dropEmbed();
    GameField* owner = field();
    TiledView* own = tiledView();
    if (owner == nullptr || own == nullptr || getLevel() != 0)
        return;
    const kestrel::DisplayObjectRef& picture = own->renderer().tileset().embed;
    const EngineCell* cell = owner->getVisibleCell(row, column);
    if (!picture || cell == nullptr || cell->currentChip == nullptr)
        return;
    const ChipObject* chip = owner->getObjectMapping(*cell->currentChip);
    if (chip == nullptr || chip->primaryView() == nullptr)
        return;
    ObjectView* copy = nullptr;
    try {
        copy = chip->primaryView()->clone();
    } catch (const std::exception& e) {
        kestrel::Log.warning("match3", std::string("no embedded chip: ") + e.what());
        return;
    }
    copy->matrix().scale(0.8, 0.8);
    EmbedView* embed = EmbedView::Make(*copy, picture, own->sortLayer() + 1);
    embed->setSortLayer(SortLayer::AfterParent);
    own->addChild(*embed);
    owner->viewContainer.addView(*embed);
    embed_ = embed;
}

void TiledObject::destroy() {
    dropEmbed();
    CellLayerObject::destroy();
    if (node_ == nullptr)
        return;
    // Forgotten before it is released, so a failing release never leaves it to be released
    // twice. The factory's reference stays: the node remains filed, without requests.
    TileRendererNode* node = node_;
    node_ = nullptr;
    node->release(*this, tileStatus_);
}

void TiledObject::dispose() {
    if (!kestrel::FreeList<TiledObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
