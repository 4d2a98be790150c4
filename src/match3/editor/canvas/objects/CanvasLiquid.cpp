#include "match3/editor/canvas/objects/CanvasLiquid.h"

#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/level/LiquidCell.h"
#include "math/Transform2D.h"

namespace match3 {

static std::vector<kestrel::DisplayRef<CanvasLiquid>>& CanvasLiquidPool() {
    static auto* pool = new std::vector<kestrel::DisplayRef<CanvasLiquid>>();
    return *pool;
}

size_t CanvasLiquid::CachedCount() {
    return CanvasLiquidPool().size();
}

kestrel::DisplayRef<CanvasLiquid> CanvasLiquid::Make(CanvasField& field, int32_t row,
                                                     int32_t column) {
    auto& pool = CanvasLiquidPool();
    kestrel::DisplayRef<CanvasLiquid> view;
    if (pool.empty()) {
        view = kestrel::DisplayRef<CanvasLiquid>(new CanvasLiquid());
    } else {
        view = std::move(pool.back());
        pool.pop_back();
    }
    view->canvas = &field;
    view->row = row;
    view->column = column;
    view->liquid = nullptr;
    view->transform().setPosition((column + 0.5) * 50, (row + 0.5) * 50);
    return view;
}

void CanvasLiquid::reload(LiquidCell& shown) {
    liquid = &shown;
    if (!levelText) {
        levelText =
            kestrel::DisplayObject::Make<kestrel::Text>(canvas->resources.liquidLevelStyle, 50, 50);
        levelText->transform().setPosition(-25, -25);
        appendChild(levelText.get());
    }
    levelText->setText(std::to_string(shown.level));
}

void CanvasLiquid::dispose() {
    // A widget's dispose reaches the view through the display tree and then its field's
    // release; it goes back to the pool once, or a later Make would hand it out twice.
    if (!canvas)
        return;
    removeFromParent();
    // The text was drawn with this widget's style for its device, which may go before another
    // widget's field takes the view from the pool: it goes with the view, as a zone's label does.
    if (levelText) {
        levelText->removeFromParent();
        levelText->dispose();
        levelText.reset();
    }
    liquid = nullptr;
    canvas = nullptr;
    CanvasLiquidPool().emplace_back(this);
}

void CanvasLiquid::doOwnRender(kestrel::Render2D& render) {
    if (!liquid || !canvas || liquid->type < 0 ||
        static_cast<size_t>(liquid->type) >= LiquidColors.size())
        return;
    const uint32_t rgb = LiquidColors[static_cast<size_t>(liquid->type)];
    render.setTexture(0, render.empty_texture());
    render.pushColor(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                     Alpha(canvas->getActiveLiquidLevel(liquid->type), liquid->level), 1);
    render.drawQuad(-24, -24, 24, 24, 0, 0, 0, 0);
    render.popColor();
}

}  // namespace match3
