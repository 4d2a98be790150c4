/*
 * Draws either the view's own effect instance or the shared picture for the stored level, the
 * effect winning while it is set. setEffect replaces the effect, updateCellLayerView advances it
 * in time and doOwnRender shows it. Nothing here notices that an effect has ended, so the picture
 * returns only after a setEffect call that leaves none.
 */
#include "match3/game/field/tile/bush/BushView.h"

#include "display/atlas/DisplayCollection.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/bush/BushResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<BushView>& Pool() {
    return kestrel::FreeList<BushView>::Shared();
}

}  // namespace

BushView* BushView::Make(int32_t level) {
    BushView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverStone);
    view->level_ = level;
    // A view from the pool can carry values of an earlier use, so both level and effect are set on
    // each Make.
    view->effect_.reset();
    return view;
}

void BushView::disposeEffect() {
    // The member is emptied before dispose runs, so code reached from there finds no effect here,
    // while the local reference keeps the object alive.
    kestrel::DisplayObjectRef gone = std::move(effect_);
    effect_.reset();
    if (gone && !gone->disposed())
        gone->dispose();
}

void BushView::setEffect(GameField& field, const std::string& id) {
    // The old effect goes first, so it is gone even when the id is empty or the symbol is missing.
    disposeEffect();
    if (id.empty() || !field.resources.display)
        return;
    const std::string name = "GameField.Effects." + id;
    kestrel::DisplayTemplatePtr symbol = field.resources.display->findTemplate(name);
    if (!symbol) {
        // The collection's own warning; no effect, so the picture of the new level shows.
        field.resources.display->getTemplate(name);
        return;
    }
    effect_ = symbol->createInstance();
}

void BushView::updateCellLayerView(GameField&, double dt) {
    if (effect_)
        effect_->update(dt);
}

void BushView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (effect_) {
        // The offset stays pushed over both prerender and render so that they use the same matrix,
        // and the pop keeps it from shifting what is drawn next.
        kestrel::Matrix2D lower;
        lower.translate(0, EffectOffsetY);
        render.pushMatrix(lower);
        render.prerender(effect_.get());
        render.render(effect_.get());
        render.popMatrix();
        return;
    }
    if (!field)
        return;
    if (kestrel::DisplayObject* picture = field->resources.bushResources().pictureFor(level_))
        render.render(picture);
}

ObjectView* BushView::clone() const {
    return Make(level_);
}

void BushView::destroy() {
    disposeEffect();
    CellLayerView::destroy();
}

void BushView::dispose() {
    if (!kestrel::FreeList<BushView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
