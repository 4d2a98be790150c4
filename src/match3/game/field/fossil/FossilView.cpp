#include "match3/game/field/fossil/FossilView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/fossil/FossilType.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<FossilViewDefault>& Pool() {
    return kestrel::FreeList<FossilViewDefault>::Immortal();
}

}  // namespace

void FossilView::initializeFossilView(const Fossil& fossil) {
    initializeObjectView();
    setSortLayer(SortLayer::Fossil);
    fossil_ = &fossil;
}

FossilViewDefault* FossilViewDefault::Make(const FossilType& type, const Fossil& fossil,
                                           const FossilRotation* rotation) {
    FossilViewDefault* view = Pool().Take();
    view->initializeFossilView(fossil);
    view->type_ = &type;
    view->rotation_ = rotation;
    return view;
}

void FossilViewDefault::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const GameFieldResources& resources = field->resources;
    kestrel::DisplayObject* shown = nullptr;
    if (type_->index >= 0 && static_cast<size_t>(type_->index) < resources.fossils.size())
        shown = resources.fossils[static_cast<size_t>(type_->index)].get();
    if (shown == nullptr)
        shown = resources.missingObject.get();
    if (shown != nullptr)
        render.render(shown);
}

ObjectView* FossilViewDefault::clone() const {
    return Make(*type_, *fossil(), rotation_);
}

void FossilViewDefault::dispose() {
    if (!kestrel::FreeList<FossilViewDefault>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
