/*
 * Supplies the pooled view that draws a cube's standalone picture and reports its bounds, with the
 * owning object switching the drawing through renderIsolateTile.
 */
#include "match3/game/field/subchip/SubchipView.h"

#include <utility>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/AABB.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SubchipView>& Pool() {
    return kestrel::FreeList<SubchipView>::Immortal();
}

}  // namespace

SubchipView* SubchipView::Make(std::string kind) {
    SubchipView* view = Pool().Take();
    view->initializeObjectView();
    view->setSortLayer(SortLayer::Subchip);
    view->kind_ = std::move(kind);
    view->renderIsolateTile = false;
    return view;
}

// A kind other than the energy cube draws nothing, even with the flag set.
void SubchipView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr || !renderIsolateTile || kind_ != TYPE_ENERGYCUBE)
        return;
    // A missing cube picture falls back to the catalogue's placeholder; with neither present
    // nothing is drawn.
    kestrel::DisplayObject* shown = field->resources.energycubeSubchip.get();
    if (shown == nullptr)
        shown = field->resources.missingObject.get();
    if (shown != nullptr)
        render.render(shown);
}

void SubchipView::getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const {
    // The square of a chip view, for the cuts at portals while the cube falls.
    constexpr double Half = 114;
    // All four corners of the 228 by 228 square are transformed, since under a rotation any of
    // them may be the outermost.
    for (const double x : {-Half, Half}) {
        for (const double y : {-Half, Half})
            box.extendTransformed(matrix, x, y);
    }
}

void SubchipView::dispose() {
    if (!kestrel::FreeList<SubchipView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
