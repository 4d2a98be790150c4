#include "match3/editor/canvas/CanvasField.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/editor/canvas/objects/CanvasFossil.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/canvas/objects/CanvasLiquid.h"
#include "match3/editor/canvas/objects/CanvasPadlock.h"
#include "match3/editor/canvas/objects/CanvasPortal.h"
#include "match3/editor/canvas/objects/CanvasZone.h"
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

CanvasField::CanvasField(ICanvasFieldOwner& fieldOwner, CanvasResources& canvasResources)
    : owner(fieldOwner), resources(canvasResources), cells_(*this) {
    contents_ = kestrel::DisplayObject::Make();
    appendChild(contents_.get());
    for (auto& layer : layers_) {
        layer = kestrel::DisplayObject::Make();
        contents_->appendChild(layer.get());
    }
    makeGeneratorSymbols();
    setLayer(ToolLayer::Default);
}

CanvasField::~CanvasField() {
    releaseStructureViews();
    cells_.reset();
}

void CanvasField::makeGeneratorSymbols() {
    if (!resources.display)
        return;
    generatorSymbol = resources.display->create("Editor.CellGenerator");
    generatorSeededSymbol = resources.display->create("Editor.CellGeneratorSeeded");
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
    // A zero, negative or non-finite zoom would make the projection meaningless.
    if (!(zoom > 0) || !std::isfinite(zoom))
        throw kestrel::Error("canvas zoom " + std::to_string(zoom) + " is not a positive number");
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

void CanvasField::reload(Level* shown, bool fromPreviousState) {
    resetToHistoryState_ = fromPreviousState;
    reset();
    level = shown;
    buildStructureViews();
    warnUnshownContent();
}

void CanvasField::selectWave(Wave* wave) {
    currentWave = wave;
    invalidate(true);
    cells_.reload();
    rebuildFossilViews();
    selectPadlock(nullptr);
    rebuildPadlockViews();
    if (wave && wave->borders.hasAny())
        kestrel::Log.warning("Canvas", "The canvas does not show the borders of wave '$(wave)' yet",
                             kestrel::Record{{"wave", wave->name}});
    owner.onActiveWaveChanged(wave);
}

void CanvasField::removeWave(Wave*) {
    if (currentWave)
        selectWave(nullptr);
}

void CanvasField::setShowLevel(bool shown) {
    showLevel = shown;
    cells_.reload();
}

void CanvasField::selectTag(CellTag* tag) {
    selectedTag_ = tag;
    cells_.reload();
}

void CanvasField::setShowDrillPriority(bool shown) {
    showDrillPriority_ = shown;
    cells_.reload();
}

void CanvasField::reset() {
    invalidate(true);
    currentWave = nullptr;
    unrenderAll();
    cells_.reset();
    if (selectedTag_)
        selectTag(nullptr);
    if (selectedZone_)
        selectZone(nullptr);
    if (selectedPadlock_)
        selectPadlock(nullptr);
    releaseStructureViews();
    if (!resetToHistoryState_) {
        scrollX_ = 225;
        scrollY_ = 225;
    }
    invalidate(true);
}

void CanvasField::warnUnshownContent() const {
    if (!level)
        return;
    const LevelField& field = level->field;
    std::string kinds;
    for (auto [present, kind] : {std::pair{field.borders.hasAny(), "borders"},
                                 std::pair{field.corners.hasAny(), "corners"}}) {
        if (present)
            kinds += kinds.empty() ? kind : std::string(", ") + kind;
    }
    if (!kinds.empty())
        kestrel::Log.warning("Canvas", "The canvas does not show the level's $(kinds) yet",
                             kestrel::Record{{"kinds", kinds}});
}

void CanvasField::computeVisibleFrame(FieldFrame& frame) const {
    frame.clear();
    if (!(width_ > 0) || !(height_ > 0))
        return;
    const double x0 = viewportToCanvasX(0), y0 = viewportToCanvasY(0);
    const double x1 = viewportToCanvasX(width_), y1 = viewportToCanvasY(height_);
    const double limit = CanvasKeys::MaxCoordinate;
    const double minColumn = std::max(std::floor(x0 / 50), -limit);
    const double maxColumn = std::min(std::ceil(x1 / 50), limit);
    const double minRow = std::max(std::floor(y0 / 50), -limit);
    const double maxRow = std::min(std::ceil(y1 / 50), limit);
    if (!(minColumn <= maxColumn) || !(minRow <= maxRow))
        return;
    frame.setFrom(static_cast<int32_t>(minRow), static_cast<int32_t>(minColumn),
                  static_cast<int32_t>(maxRow), static_cast<int32_t>(maxColumn));
}

void CanvasField::renderPosition(int32_t row, int32_t column) {
    Cell* cell = getLevelCellAtIfExist(row, column);
    if (!cell)
        return;
    if (CanvasCell* view = cells_.findCell(row, column))
        view->reload(cell, findCurrentWaveCell(row, column));
    else
        cells_.getCell(row, column);
}

void CanvasField::unrenderPosition(int32_t row, int32_t column) {
    cells_.removeCell(row, column);
}

void CanvasField::unrenderAll() {
    if (rendered_.isEmpty())
        return;
    for (int32_t r = rendered_.minRow; r <= rendered_.maxRow; ++r)
        for (int32_t c = rendered_.minColumn; c <= rendered_.maxColumn; ++c)
            unrenderPosition(r, c);
    rendered_.clear();
}

void CanvasField::doOwnUpdate(double) {
    validate();
}

void CanvasField::validate() {
    if (!level || !invalidated_)
        return;
    if (invalidatedFullRedraw_) {
        unrenderAll();
        invalidatedFullRedraw_ = false;
    }
    invalidated_ = false;
    computeVisibleFrame(visibleFrame_);
    oldFrame_.copyFrom(rendered_);
    rendered_.copyFrom(visibleFrame_);
    const FieldFrame& before = oldFrame_;
    const FieldFrame& after = rendered_;
    if (before.isEmpty() && after.isEmpty())
        return;
    if (before.isEmpty() || after.isEmpty()) {
        const FieldFrame& frame = before.isEmpty() ? after : before;
        for (int32_t r = frame.minRow; r <= frame.maxRow; ++r)
            for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
                before.isEmpty() ? renderPosition(r, c) : unrenderPosition(r, c);
        return;
    }
    const int32_t minRow = std::min(before.minRow, after.minRow);
    const int32_t maxRow = std::max(before.maxRow, after.maxRow);
    const int32_t minColumn = std::min(before.minColumn, after.minColumn);
    const int32_t maxColumn = std::max(before.maxColumn, after.maxColumn);
    for (int32_t r = minRow; r <= maxRow; ++r) {
        for (int32_t c = minColumn; c <= maxColumn; ++c) {
            const bool wasIn = before.contains(r, c);
            const bool isIn = after.contains(r, c);
            if (isIn && !wasIn)
                renderPosition(r, c);
            else if (wasIn && !isIn)
                unrenderPosition(r, c);
        }
    }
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
    setShowPortalLinks(&layer == &ToolLayer::Portals);
}

void CanvasField::setShowPortalLinks(bool shown) {
    showPortalLinks_ = shown;
    for (auto& [key, view] : portals_)
        view->setShowLinks(shown);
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
