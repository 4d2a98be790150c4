/*
 * Draws chests and banks from pictures held by the field's resources, so many views share one
 * display object and none of them disposes it. Both classes follow the same cycle: Make takes a
 * view from that class's own free list and sets its layer, and dispose gives it back.
 */
#include "match3/game/field/tile/chest/ChestView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

ChestView* ChestView::Make() {
    ChestView* view = kestrel::FreeList<ChestView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverChest);
    return view;
}

void ChestView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    // Off a field, or with no picture there, nothing is drawn.
    if (field)
        if (kestrel::DisplayObject* picture = field->resources.chestObject.get())
            render.render(picture);
}

ObjectView* ChestView::clone() const {
    return Make();
}

void ChestView::dispose() {
    // Giving one view back twice would let two later chests receive the same one.
    if (!kestrel::FreeList<ChestView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<ChestView>::Shared().Give(this);
}

BankView* BankView::Make(int32_t level) {
    BankView* view = kestrel::FreeList<BankView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverBank);
    view->level_ = level;
    return view;
}

void BankView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field)
        if (kestrel::DisplayObject* picture = field->resources.bankObject.get())
            render.render(picture);
}

ObjectView* BankView::clone() const {
    // The copy gets the level passed to Make, as nothing changes level_ afterwards.
    return Make(level_);
}

void BankView::dispose() {
    if (!kestrel::FreeList<BankView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<BankView>::Shared().Give(this);
}

}  // namespace match3
