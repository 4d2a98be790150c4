#include "match3/game/field/cover/CoverViewBlocker.h"

#include <algorithm>
#include <string>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CoverViewBlocker>& Pool() {
    return kestrel::FreeList<CoverViewBlocker>::Immortal();
}

}  // namespace

int32_t CoverViewBlocker::LayerOf(int32_t kind) {
    switch (kind) {
        case TYPE_STONE:
            return SortLayer::CoverStone;
        case TYPE_BOUND:
            return SortLayer::CoverBound;
        case TYPE_HONEY:
        case TYPE_HONEYBEE:
            return SortLayer::CoverHoney;
        case TYPE_FROZEN:
            return SortLayer::CoverFrozen;
        case TYPE_FIZZPURPLE:
            return SortLayer::CoverFizzPurple;
        case TYPE_FIZZBLUE:
            return SortLayer::CoverFizzBlue;
        case TYPE_GUM:
            return SortLayer::CoverGum;
        case TYPE_REDBUTTERFLY:
        case TYPE_VIOLETBUTTERFLY:
            return SortLayer::CoverButterfly;
        case TYPE_STATUE:
            return SortLayer::CoverStatue;
        default:
            throw kestrel::Error("unknown blocker view kind " + std::to_string(kind));
    }
}

CoverViewBlocker* CoverViewBlocker::Make(int32_t kind, int32_t level, bool bee) {
    const int32_t layer = LayerOf(kind);
    CoverViewBlocker* view = Pool().Take();
    view->initializeTileView(layer);
    view->kind_ = kind;
    view->level_ = level;
    view->bee_ = bee;
    view->pickup_ = false;
    view->overlay = false;
    return view;
}

kestrel::DisplayObject* CoverViewBlocker::picture(const GameField& field) const {
    const GameFieldResources& r = field.resources;
    const CoverObjectResources* set = nullptr;
    switch (kind_) {
        case TYPE_STONE:
            set = &r.coverStone;
            break;
        case TYPE_BOUND:
            set = &r.coverBounds;
            break;
        case TYPE_HONEY:
        case TYPE_HONEYBEE:
            set = &r.coverHoney;
            break;
        case TYPE_FROZEN:
            set = &r.coverFrozen;
            break;
        case TYPE_FIZZPURPLE:
            set = &r.coverFizzPurple;
            break;
        case TYPE_FIZZBLUE:
            set = &r.coverFizzBlue;
            break;
        case TYPE_GUM:
            set = &r.coverGum;
            break;
        case TYPE_REDBUTTERFLY:
            set = &r.coverRedButterfly;
            break;
        case TYPE_VIOLETBUTTERFLY:
            set = &r.coverVioletButterfly;
            break;
        case TYPE_STATUE:
            set = &r.coverStatue;
            break;
        default:
            break;
    }
    kestrel::DisplayObject* shown = nullptr;
    if (set != nullptr && !set->views.empty()) {
        const size_t last = set->views.size() - 1;
        const size_t index = std::min(last, static_cast<size_t>(std::max(level_, 0)));
        shown = set->views[index].front().get();
    }
    return shown != nullptr ? shown : r.missingObject.get();
}

void CoverViewBlocker::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    if (kestrel::DisplayObject* shown = picture(*field))
        render.render(shown);
}

ObjectView* CoverViewBlocker::clone() const {
    CoverViewBlocker* copy = Make(kind_, level_, bee_);
    copy->pickup_ = pickup_;
    copy->overlay = overlay;
    return copy;
}

void CoverViewBlocker::dispose() {
    if (!kestrel::FreeList<CoverViewBlocker>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
