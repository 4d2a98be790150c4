/*
 * Draws an aquarium with one of two shared pictures from the field's resources, picked by the
 * empty flag at each render. A changed flag therefore shows at the next draw with no rebuild. The
 * level and the endless flag are only carried for readers and for clone; they do not affect the
 * drawing.
 */
#include "match3/game/field/cover/AquariumView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<AquariumView>& Pool() {
    return kestrel::FreeList<AquariumView>::Immortal();
}

}  // namespace

AquariumView* AquariumView::Make(int32_t level, bool infinite, bool empty) {
    AquariumView* view = Pool().Take();
    view->initializeTileView(SortLayer::Aquarium);
    view->level_ = level;
    view->infinite_ = infinite;
    view->empty_ = empty;
    return view;
}

void AquariumView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const GameFieldResources& r = field->resources;
    kestrel::DisplayObject* shown = empty_ ? r.aquariumObjectEmpty.get() : r.aquariumObject.get();
    // A picture that is not loaded draws nothing, and the other one is not used in its place.
    if (shown != nullptr)
        render.render(shown);
}

ObjectView* AquariumView::clone() const {
    // The copy is another pooled view with the same three values, and it needs its own dispose.
    return Make(level_, infinite_, empty_);
}

void AquariumView::dispose() {
    if (!kestrel::FreeList<AquariumView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
