/*
 * Draws what a single autotiled cell shows apart from the renderer's shared grid, and recycles the
 * views that do so. A view taken from the pool gets its own fields set afresh, so nothing from an
 * earlier use carries over. A level change invalidates the tile renderer, while drawing lays down
 * the isolated tile first and a volcano or garden sprite over it.
 */
#include "match3/game/field/tile/TiledView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TiledObject.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Never destroyed: a flying pickup may give its cloned view back during exit.
kestrel::FreeList<TiledView>& Pool() {
    return kestrel::FreeList<TiledView>::Immortal();
}

// An empty list gives null, which draws nothing; a first entry that exists must itself hold a
// picture.
kestrel::DisplayObject* FirstPicture(const CoverObjectResources& set) {
    return set.views.empty() ? nullptr : set.views.front().front().get();
}

}  // namespace

TiledView* TiledView::Make(TileRenderer& renderer, int32_t tiledType, int32_t layer,
                           int32_t level) {
    TiledView* view = Pool().Take();
    view->initializeTiledView(renderer, tiledType, layer, level);
    return view;
}

void TiledView::initializeTiledView(TileRenderer& renderer, int32_t tiledType, int32_t layer,
                                    int32_t level) {
    initializeTileView(layer);
    renderer_ = &renderer;
    tiledType_ = tiledType;
    level_ = level;
    isolatedTile_ = false;
    info = TileNodeInfo();
}

void TiledView::cloneData(TiledView& copy) const {
    copy.info = info;
    copy.isolatedTile_ = true;
}

void TiledView::update_level(int32_t level) {
    // An unchanged level returns here, so repeated calls do not invalidate the renderer.
    if (level == level_)
        return;
    level_ = level;
    renderer_->invalidate();
}

void TiledView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    // Tested before the field, because the isolated tile needs only the renderer and is drawn even
    // when the field is null.
    if (isolatedTile_)
        renderer_->renderIsolatedTile(render, info, level_);
    if (field == nullptr)
        return;
    const GameFieldResources& resources = field->resources;
    kestrel::DisplayObject* sprite = nullptr;
    switch (tiledType_) {
        case TiledObject::TYPE_VOLCANO_CHOCOLATE:
            sprite = FirstPicture(resources.coverVolcano);
            break;
        case TiledObject::TYPE_VOLCANO_HOTLAVA:
            sprite = FirstPicture(resources.coverHotVolcano);
            break;
        case TiledObject::TYPE_GARDEN:
            sprite =
                level_ > 0 ? resources.coverGardenFlower.get() : resources.coverGardenEmpty.get();
            break;
        default:
            break;
    }
    if (sprite != nullptr)
        render.render(sprite);
}

ObjectView* TiledView::clone() const {
    // Make clears the cell info and the isolated flag, so cloneData has to run after it.
    TiledView* copy = Make(*renderer_, tiledType_, sortLayer(), level_);
    cloneData(*copy);
    return copy;
}

void TiledView::dispose() {
    if (!kestrel::FreeList<TiledView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
