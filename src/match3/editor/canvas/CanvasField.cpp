#include "match3/editor/canvas/CanvasField.h"

#include "display/render/Render2D.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Level.h"
#include "match3/level/Wave.h"
#include "math/AABB.h"

namespace match3 {

// The field layer of each canvas layer position (1 to 16), as an index into the layer list.
static size_t CanvasFieldLayerIndex(const CanvasLayer& layer) {
    return static_cast<size_t>(layer.position - 1);
}

// Layer indices of the layer view's columns.
enum CanvasFieldViewLayer : size_t {
    CanvasViewSubchip = 1,
    CanvasViewFossil = 2,
    CanvasViewTile = 3,
    CanvasViewChip = 4,
    CanvasViewCover = 5,
    CanvasViewBorders = 7,
    CanvasViewCorners = 8,
    CanvasViewLiquid = 9,
    CanvasViewPortals = 10,
    CanvasViewPlate = 12,
};

CanvasField::CanvasField(CanvasResources& canvasResources)
    : resources(canvasResources), cells_(*this) {
    contents_ = kestrel::DisplayObject::Make();
    appendChild(contents_.get());
    for (auto& layer : layers_) {
        layer = kestrel::DisplayObject::Make();
        contents_->appendChild(layer.get());
    }
    setLayer(ToolLayer::Default);
}

CanvasField::~CanvasField() {
    cells_.reset();
}

kestrel::DisplayObject& CanvasField::layerOf(const CanvasLayer& layer) const {
    return *layers_[CanvasFieldLayerIndex(layer)];
}

Cell* CanvasField::getLevelCellAtIfExist(int32_t row, int32_t column) const {
    return level ? level->field.cells.findCell(row, column) : nullptr;
}

Cell* CanvasField::findCurrentWaveCell(int32_t row, int32_t column) const {
    return currentWave ? currentWave->cells.findCell(row, column) : nullptr;
}

void CanvasField::invalidate(bool fullRedraw) {
    invalidated_ = true;
    if (fullRedraw)
        invalidatedFullRedraw_ = true;
    kestrel::Transform2D& t = contents_->transform();
    t.setPosition(-scrollX_ * zoom_ + width_ / 2, -scrollY_ * zoom_ + height_ / 2);
    t.setUniformScale(zoom_);
}

void CanvasField::setSize(double width, double height) {
    width_ = width;
    height_ = height;
    invalidate(false);
}

void CanvasField::setScrollCenterXY(double x, double y) {
    if (x == scrollX_ && y == scrollY_)
        return;
    scrollX_ = x;
    scrollY_ = y;
    invalidate(false);
}

void CanvasField::setZoom(double zoom) {
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    invalidate(false);
}

void CanvasField::scrollToFitPoint(double screenX, double screenY, double worldX, double worldY) {
    const double x = viewportToCanvasX(screenX);
    const double y = viewportToCanvasY(screenY);
    setScrollCenterXY(scrollX_ + (worldX - x), scrollY_ + (worldY - y));
}

void CanvasField::changeZoomFromPoint(double x, double y, double zoom) {
    const double screenX = canvasToViewportX(x);
    const double screenY = canvasToViewportY(y);
    setZoom(zoom);
    scrollToFitPoint(screenX, screenY, x, y);
}

void CanvasField::setLayer(const ToolLayer& layer) {
    // Alphas of cover, chip, tile, fossil, portals, subchip and plate (negative: kept as the
    // previous layer view set it), then those of the borders and corners (negative: hidden).
    struct View {
        double cover, chip, tile, fossil, portals, subchip, plate, borders, corners;
    };
    static constexpr double K = -1;
    static constexpr std::array<View, 12> Views{{
        {0.7, 0.8, 0.9, 0.9, 0.9, 0.9, 0.9, K, K},  // default
        {0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.5, K, K},  // cell
        {0.2, 0.2, 0.2, 0.2, 0.2, 1, 0.5, K, K},    // subchip
        {0.2, 0.2, 0.2, 1, 0.2, K, 0.5, K, K},      // fossil
        {0.2, 0.2, 0.9, 0.9, 0.2, K, 0.5, K, K},    // tile
        {0.2, 0.9, 0.9, 0.9, 0.2, K, K, K, K},      // chip
        {0.9, 0.9, 0.9, 0.9, 0.2, K, 0.5, K, K},    // cover
        {0.9, 0.9, 0.9, 0.9, 0.2, K, 0.9, K, K},    // plate
        {0.7, 0.8, 0.9, 0.9, 1, K, 0.5, 0.4, 0.4},  // portals
        {0.7, 0.8, 0.9, 0.9, 0.6, K, 0.9, 1, 0.4},  // gravity
        {0.7, 0.8, 0.9, 0.9, 0.6, K, 0.9, 0.7, 1},  // diag-gravity
        {0.9, 0.9, 0.9, 0.9, 0.9, K, 0.9, K, K},    // liquid
    }};
    toolLayer_ = &layer;
    layers_[CanvasViewLiquid]->setVisible(false);
    const View& view = Views[static_cast<size_t>(layer.index)];
    for (auto [index, value] :
         {std::pair{CanvasViewCover, view.cover}, std::pair{CanvasViewChip, view.chip},
          std::pair{CanvasViewTile, view.tile}, std::pair{CanvasViewFossil, view.fossil},
          std::pair{CanvasViewPortals, view.portals}, std::pair{CanvasViewSubchip, view.subchip},
          std::pair{CanvasViewPlate, view.plate}})
        if (value >= 0)
            layers_[index]->setAlpha(value);
    for (auto [index, value] :
         {std::pair{CanvasViewBorders, view.borders}, std::pair{CanvasViewCorners, view.corners}}) {
        layers_[index]->setVisible(value >= 0);
        if (value >= 0)
            layers_[index]->setAlpha(value);
    }
    if (&layer == &ToolLayer::Liquid)
        layers_[CanvasViewLiquid]->setVisible(true);
}

void CanvasField::backgroundColorAt(double x, double y, double& red, double& green, double& blue,
                                    double& alpha) const {
    const auto mix = [](double a, double b, double t) {
        if (t <= 0)
            return a;
        if (t >= 1)
            return b;
        return a * (1 - t) + b * t;
    };
    const double p = canvasToViewportX(x) / ColorGradientSize + 0.5;
    const double q = canvasToViewportY(y) / ColorGradientSize + 0.5;
    red = mix(0.9, 1, p);
    green = mix(0.9, 1, q);
    blue = 1;
    alpha = 1;
}

void CanvasField::updateOwnAABB(kestrel::AABB& box) {
    box.extendPoint(0, 0);
    box.extendPoint(width_, height_);
}

bool CanvasField::doOwnHitTest(double, double) {
    return true;
}

void CanvasField::doOwnRender(kestrel::Render2D& render) {
    render.setTexture(0, render.empty_texture());
    const int32_t first = render.beginPolygon(4, 2);
    const std::array<std::pair<double, double>, 4> corners{
        {{0, 0}, {width_, 0}, {width_, height_}, {0, height_}}};
    for (const auto& [x, y] : corners) {
        double red = 0, green = 0, blue = 0, alpha = 0;
        backgroundColorAt(x, y, red, green, blue, alpha);
        render.addVertexWithColor(x, y, 0, 0, red, green, blue, alpha);
    }
    render.addTriangle(first, first + 1, first + 2);
    render.addTriangle(first, first + 2, first + 3);
}

}  // namespace match3
