/*
 * Draws a chip's own view and then a cover picture on top of it, as a single view. The chip view
 * is owned and goes in destroy, while the cover is a shared reference that is let go only in
 * dispose.
 */
#include "match3/game/field/tile/EmbedView.h"

#include <utility>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Pooled with heap members (the shared picture).
kestrel::FreeList<EmbedView>& Pool() {
    return kestrel::FreeList<EmbedView>::Shared();
}

}  // namespace

EmbedView* EmbedView::Make(ObjectView& chipView, kestrel::DisplayObjectRef cover, int32_t layer) {
    EmbedView* view = Pool().Take();
    view->initializeObjectView();
    view->setSortLayer(layer);
    view->chipView_ = &chipView;
    view->cover_ = std::move(cover);
    view->layer_ = layer;
    return view;
}

void EmbedView::prerender() {
    ObjectView::prerender();
    if (chipView_ != nullptr)
        chipView_->prerender();
}

void EmbedView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    // The chip goes first so that the cover ends up over it; after destroy there is no chip and
    // this step is skipped.
    if (chipView_ != nullptr)
        chipView_->render(field, render);
    if (cover_)
        render.render(cover_.get());
}

ObjectView* EmbedView::clone() const {
    ObjectView* chip = chipView_ != nullptr ? chipView_->clone() : nullptr;
    if (chip == nullptr)
        throw kestrel::Error("an embed view without its chip view");
    return Make(*chip, cover_, layer_);
}

void EmbedView::destroy() {
    ObjectView::destroy();
    // The pointer is cleared before the dispose, so a second destroy, such as the one dispose
    // runs, does not dispose the chip twice.
    if (ObjectView* chip = std::exchange(chipView_, nullptr))
        chip->dispose();
}

void EmbedView::dispose() {
    if (!kestrel::FreeList<EmbedView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    // Dropped here so that a block waiting in the pool does not keep the picture alive.
    cover_.reset();
    Pool().Give(this);
}

}  // namespace match3
