/*
 * Draws one of two pictures held by the field's resources, choosing it from the stored type at
 * each render. Views come from a free list in Make and return to it in dispose, which runs destroy
 * first.
 */
#include "match3/game/field/cover/RecieversView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<RecieversView>& Pool() {
    return kestrel::FreeList<RecieversView>::Shared();
}

}  // namespace

RecieversView* RecieversView::Make(int32_t type) {
    RecieversView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverReciever);
    // Make sets the type itself rather than rely on what the pool hands back; clone gets its copy
    // by the same route.
    view->type_ = type;
    return view;
}

void RecieversView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const GameFieldResources& resources = field->resources;
    kestrel::DisplayObject* picture = type_ == CoverReciever::TYPE_ENERGYCUBE
                                          ? resources.coverRecieverEnergyCube.get()
                                          : resources.coverRecieverJam.get();
    if (picture != nullptr)
        render.render(picture);
}

ObjectView* RecieversView::clone() const {
    return Make(type_);
}

void RecieversView::dispose() {
    // The check comes before destroy, so a view already given back is neither torn down nor pooled
    // twice.
    if (!kestrel::FreeList<RecieversView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
