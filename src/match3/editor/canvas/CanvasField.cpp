/*
 * Keeps views of a level's cells, borders and corners for the part of it the viewport shows.
 * Changes of size, scroll, zoom or wave only mark the field invalid; the next update runs
 * validate, which compares the frame rendered before with the new one and makes or drops views
 * where they differ. The reload methods for a single cell, border or corner share the same decide
 * methods. Those read the rendered frame, the records and the cell views, so the frame and the
 * cell views have to be settled before borders and corners are decided.
 */
#include "match3/editor/canvas/CanvasField.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/CornerSet.h"
#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/ICellCornerVisitor.h"
#include "match3/level/ICellVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/PortalSet.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "math/AABB.h"

namespace match3 {

// The field layer of each canvas layer position (1 to 16), as an index into the layer list.
static size_t CanvasFieldLayerIndex(const CanvasLayer& layer) {
    // The position must be at least 1: 0 would turn into a huge index.
    return static_cast<size_t>(layer.position - 1);
}

// Frames of more positions than this (a tiny zoom) are visited only where the level, the
// selected wave or their records can show anything, or a view stands.
static constexpr int64_t CanvasFieldLargeFrame = int64_t{1} << 16;

// Both bounds are inclusive, so rows 0 to 9 and columns 0 to 4 give 50. The sum is done in 64 bits
// because a tiny zoom can give frames whose area does not fit in 32.
static int64_t CanvasFieldArea(const FieldFrame& frame) {
    if (frame.isEmpty())
        return 0;
    return (int64_t{frame.maxRow} - frame.minRow + 1) *
           (int64_t{frame.maxColumn} - frame.minColumn + 1);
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
    : owner(fieldOwner),
      resources(canvasResources),
      cells_(*this),
      borders_(*this),
      corners_(*this) {
    contents_ = kestrel::DisplayObject::Make();
    appendChild(contents_.get());
    // The layers have to exist before setLayer below, which sets their alpha and visibility.
    for (auto& layer : layers_) {
        layer = kestrel::DisplayObject::Make();
        contents_->appendChild(layer.get());
    }
    makeGeneratorSymbols();
    setLayer(ToolLayer::Default);
}

// The views are dropped here, while the layers and the container still exist. After a dispose the
// same resets run a second time, so they must stand being repeated.
CanvasField::~CanvasField() {
    releaseStructureViews();
    cells_.reset();
    borders_.reset();
    corners_.reset();
}

void CanvasField::dispose() {
    releaseStructureViews();
    cells_.reset();
    borders_.reset();
    corners_.reset();
    kestrel::DisplayObject::dispose();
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

// The selected wave takes precedence over the level; without either the result is null.
CellSet* CanvasField::getActiveCellSet() const {
    if (currentWave)
        return &currentWave->cells;
    return level ? &level->field.cells : nullptr;
}

Cell* CanvasField::getLevelCellAtIfExist(int32_t row, int32_t column) const {
    return level ? level->field.cells.findCell(row, column) : nullptr;
}

Cell* CanvasField::findCurrentWaveCell(int32_t row, int32_t column) const {
    return currentWave ? currentWave->cells.findCell(row, column) : nullptr;
}

CellBorder* CanvasField::getLevelBorderIfExist(int32_t row, int32_t column,
                                               const Side& side) const {
    return level ? level->field.borders.findBorder(row, column, side) : nullptr;
}

CellCorner* CanvasField::getLevelCornerIfExist(int32_t row, int32_t column,
                                               const Side& side) const {
    return level ? level->field.corners.findCorner(row, column, side) : nullptr;
}

CellBorder* CanvasField::findCurrentWaveBorder(int32_t row, int32_t column,
                                               const Side& side) const {
    return currentWave ? currentWave->borders.findBorder(row, column, side) : nullptr;
}

// Needs a level; resolveAutoDiagonal checks for it. Both the cell left and the cell entered must
// exist and not be blocked before the border set is asked for the diagonals leaving the first.
bool CanvasField::autoDiagonal(int32_t fromRow, int32_t fromColumn, const Side& toward) const {
    const CellSet& cells = level->field.cells;
    const Cell* from = cells.findCell(fromRow, fromColumn);
    const Cell* to = cells.findCell(fromRow + toward.offsetRow, fromColumn + toward.offsetColumn);
    if (!from || !to || from->type == &CellType::Blocked || to->type == &CellType::Blocked)
        return false;
    return (level->field.borders.findAutoOutgoingDiagonals(fromRow, fromColumn) & toward.bit) != 0;
}

// Collects the diagonals that cross the vertex at the top-left of the cell, one bit for each
// direction. For row 3, column 5: 1 leaves (3, 5) toward LeftTop, 2 leaves (2, 5) toward
// LeftBottom, 4 leaves (3, 4) toward RightTop and 8 leaves (2, 4) toward RightBottom.
uint32_t CanvasField::resolveAutoDiagonal(int32_t row, int32_t column) const {
    if (!level)
        return 0;
    uint32_t mask = 0;
    if (autoDiagonal(row - 1, column - 1, Side::RightBottom))
        mask |= 8;
    if (autoDiagonal(row, column, Side::LeftTop))
        mask |= 1;
    if (autoDiagonal(row - 1, column, Side::LeftBottom))
        mask |= 2;
    if (autoDiagonal(row, column - 1, Side::RightTop))
        mask |= 4;
    return mask;
}

void CanvasField::invalidate(bool fullRedraw) {
    invalidated_ = true;
    // A full redraw once asked for stays asked for: a later call with false does not take it back
    // before validate has run.
    if (fullRedraw)
        invalidatedFullRedraw_ = true;
    // The transform moves at once, while the views wait for validate. The scroll centre lands in
    // the middle of the viewport: with scroll 225, zoom 2 and width 800 the offset is -450 + 400 =
    // -50, and 225 * 2 - 50 = 400.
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

// The scroll centre is kept, so the point in the middle of the viewport stays put;
// changeZoomFromPoint holds another point in place.
void CanvasField::setZoom(double zoom) {
    // A zero, negative or non-finite zoom would make the projection meaningless.
    if (!(zoom > 0) || !std::isfinite(zoom))
        throw kestrel::Error("canvas zoom " + std::to_string(zoom) + " is not a positive number");
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    invalidate(false);
}

// Scrolls until the given canvas point lies under the given viewport point. If the viewport point
// now shows x = 100 and should show 130, the centre moves by 30. The conversion uses the current
// zoom, so a new zoom has to be set before this call.
void CanvasField::scrollToFitPoint(double screenX, double screenY, double worldX, double worldY) {
    const double x = viewportToCanvasX(screenX);
    const double y = viewportToCanvasY(screenY);
    setScrollCenterXY(scrollX_ + (worldX - x), scrollY_ + (worldY - y));
}

void CanvasField::changeZoomFromPoint(double x, double y, double zoom) {
    // The viewport place of the point is taken under the old zoom; after setZoom it would already
    // have moved and there would be nothing to correct.
    const double screenX = canvasToViewportX(x);
    const double screenY = canvasToViewportY(y);
    setZoom(zoom);
    scrollToFitPoint(screenX, screenY, x, y);
}

void CanvasField::reload(Level* shown, bool fromPreviousState) {
    // Set before reset, which reads it to decide whether the scroll position is kept.
    resetToHistoryState_ = fromPreviousState;
    reset();
    level = shown;
    buildStructureViews();
}

void CanvasField::selectWave(Wave* wave) {
    // Assigned first, because the wave lookups behind the reloads and rebuilds below read it.
    currentWave = wave;
    invalidate(true);
    cells_.reload();
    borders_.reload();
    rebuildFossilViews();
    selectPadlock(nullptr);
    rebuildPadlockViews();
    owner.onActiveWaveChanged(wave);
}

void CanvasField::removeWave(Wave*) {
    if (currentWave)
        selectWave(nullptr);
}

void CanvasField::setShowLevel(bool shown) {
    showLevel = shown;
    cells_.reload();
    borders_.reload();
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
    // Cleared directly and not through selectWave, so the owner is not told of the change and no
    // views are rebuilt for a level that is about to go.
    currentWave = nullptr;
    // Unrendering the frame resets the cell, border and corner sets with it.
    unrenderAll();
    if (selectedTag_)
        selectTag(nullptr);
    if (selectedZone_)
        selectZone(nullptr);
    if (selectedPadlock_)
        selectPadlock(nullptr);
    releaseStructureViews();
    // A state restored from history keeps its scroll. Otherwise the view starts at 225, which on
    // the 50-unit grid is the middle of row and column 4 (200 to 250).
    if (!resetToHistoryState_) {
        scrollX_ = 225;
        scrollY_ = 225;
    }
    // Repeated because the first call computed the transform from the old scroll position.
    invalidate(true);
}

// Gives the inclusive range of cells the viewport touches, or an empty frame when there is no
// size. Cells are 50 units wide: a view from x = 60 to 310 gives columns floor(1.2) = 1 to
// ceil(6.2) = 7, which reaches one column past the last one seen.
void CanvasField::computeVisibleFrame(FieldFrame& frame) const {
    frame.clear();
    if (!(width_ > 0) || !(height_ > 0))
        return;
    const double x0 = viewportToCanvasX(0), y0 = viewportToCanvasY(0);
    const double x1 = viewportToCanvasX(width_), y1 = viewportToCanvasY(height_);
    // The limit is applied while the values are still doubles, since converting a double outside
    // the range of int32_t is undefined.
    const double limit = CanvasKeys::MaxCoordinate;
    const double minColumn = std::max(std::floor(x0 / 50), -limit);
    const double maxColumn = std::min(std::ceil(x1 / 50), limit);
    const double minRow = std::max(std::floor(y0 / 50), -limit);
    const double maxRow = std::min(std::ceil(y1 / 50), limit);
    // Written as a negation so that NaN ends here too. A view wholly beyond the limit also does:
    // its clamped far edge falls below its near edge.
    if (!(minColumn <= maxColumn) || !(minRow <= maxRow))
        return;
    frame.setFrom(static_cast<int32_t>(minRow), static_cast<int32_t>(minColumn),
                  static_cast<int32_t>(maxRow), static_cast<int32_t>(maxColumn));
}

// Expects rendered_ to hold the new frame already. The cell view is settled first, because
// decideAround looks at the cell views to choose borders and corners.
void CanvasField::renderPosition(int32_t row, int32_t column) {
    if (Cell* cell = getLevelCellAtIfExist(row, column)) {
        if (CanvasCell* view = cells_.findCell(row, column))
            view->reload(cell, findCurrentWaveCell(row, column));
        else
            cells_.getCell(row, column);
    }
    decideAround(row, column);
}

// The borders and corners are decided again and not simply removed: those shared with a neighbour
// still inside the frame may have to stay.
void CanvasField::unrenderPosition(int32_t row, int32_t column) {
    cells_.removeCell(row, column);
    decideAround(row, column);
}

void CanvasField::unrenderAll() {
    // Every view stands inside the rendered frame, so unrendering each of its positions and
    // deciding its borders and corners against the empty frame drops every view: done at once,
    // whatever the frame's size.
    cells_.reset();
    borders_.reset();
    corners_.reset();
    // With no frame remembered, the next validate finds nothing rendered before and renders each
    // position of the new frame.
    rendered_.clear();
}

void CanvasField::decideAround(int32_t row, int32_t column) {
    // Only the frame changed: a corner view that stays needs no reload.
    for (const Side* corner :
         {&Side::LeftTop, &Side::RightTop, &Side::LeftBottom, &Side::RightBottom})
        decideCorner(row, column, *corner, false);
    for (const Side* side : {&Side::Left, &Side::Right, &Side::Top, &Side::Bottom})
        decideBorder(row, column, *side);
}

void CanvasField::decideBorder(int32_t row, int32_t column, const Side& side) {
    const int32_t nextRow = row + side.offsetRow, nextColumn = column + side.offsetColumn;
    // One of the two cells inside the frame is enough, so borders along the edge of the frame are
    // shown as well.
    bool shown = rendered_.contains(row, column) || rendered_.contains(nextRow, nextColumn);
    if (shown) {
        // Between two cell views a border needs no record, but only across rows (Top or Bottom). A
        // Left or Right border is shown only with a record in the level or the selected wave.
        const bool bothViews = side.offsetRow != 0 && cells_.findCell(row, column) &&
                               cells_.findCell(nextRow, nextColumn);
        shown = bothViews || getLevelBorderIfExist(row, column, side) ||
                findCurrentWaveBorder(row, column, side);
    }
    if (!shown) {
        borders_.removeBorder(row, column, side);
        return;
    }
    // A view that stays is reloaded, since its records may have changed or gone since it was made.
    if (CanvasBorder* view = borders_.findBorder(row, column, side))
        view->reload(getLevelBorderIfExist(row, column, side),
                     findCurrentWaveBorder(row, column, side));
    else
        borders_.getBorder(row, column, side);
}

// Shows a corner when its vertex touches the frame and has a cell view beside it or a record in
// the level. The offsets of -1 and 1 become 0 and 1: RightBottom of (3, 5) gives vertex (4, 6),
// with the cells (3, 5), (3, 6), (4, 5) and (4, 6) around it; LeftTop gives vertex (3, 5).
void CanvasField::decideCorner(int32_t row, int32_t column, const Side& side, bool reloadShown) {
    // The four cells around the vertex at the top-left of cell (vertexRow, vertexColumn).
    const int32_t vertexRow = row + (side.offsetRow + 1) / 2;
    const int32_t vertexColumn = column + (side.offsetColumn + 1) / 2;
    bool inFrame = false, anyView = false;
    for (int32_t r = vertexRow - 1; r <= vertexRow; ++r) {
        for (int32_t c = vertexColumn - 1; c <= vertexColumn; ++c) {
            inFrame = inFrame || rendered_.contains(r, c);
            anyView = anyView || cells_.findCell(r, c) != nullptr;
        }
    }
    CellCorner* record = getLevelCornerIfExist(row, column, side);
    if (!inFrame || (!anyView && !record)) {
        corners_.removeCorner(row, column, side);
        return;
    }
    if (CanvasCorner* view = corners_.findCorner(row, column, side)) {
        if (reloadShown)
            view->reload(record);
    } else {
        corners_.getCorner(row, column, side);
    }
}

// Positions beyond the coordinate limit have no views, nor do their neighbours' borders and
// corners change: the level reader keeps every cell within it.

void CanvasField::reloadCell(int32_t row, int32_t column) {
    if (!CanvasKeys::IsShown(row, column))
        return;
    // A cell outside the frame gets no view, but its borders and corners are still decided below,
    // as a cell inside the frame may share them.
    if (rendered_.contains(row, column)) {
        Cell* cell = getLevelCellAtIfExist(row, column);
        Cell* waveCell = findCurrentWaveCell(row, column);
        // A record in either the level or the selected wave keeps the view; it goes only when both
        // are missing.
        if (!cell && !waveCell)
            cells_.removeCell(row, column);
        else if (CanvasCell* view = cells_.findCell(row, column))
            view->reload(cell, waveCell);
        else
            cells_.getCell(row, column);
    }
    for (const Side* side : {&Side::Left, &Side::Top, &Side::Right, &Side::Bottom})
        decideBorder(row, column, *side);
    for (const Side* corner :
         {&Side::LeftTop, &Side::RightTop, &Side::LeftBottom, &Side::RightBottom})
        decideCorner(row, column, *corner);
}

void CanvasField::reloadBorder(int32_t row, int32_t column, const Side& side) {
    if (!CanvasKeys::IsShown(row, column) || !side.straight)
        return;
    decideBorder(row, column, side);
    // The corners of both cells are decided again, because autoDiagonal asks the border set and a
    // changed border can change the diagonals. The two vertices at the ends of the border come up
    // twice, once from each cell.
    for (const auto& [r, c] :
         {std::pair{row, column}, std::pair{row + side.offsetRow, column + side.offsetColumn}})
        for (const Side* corner :
             {&Side::LeftTop, &Side::RightTop, &Side::LeftBottom, &Side::RightBottom})
            decideCorner(r, c, *corner);
}

void CanvasField::reloadCorner(int32_t row, int32_t column, const Side& side) {
    // Corners are addressed by diagonal sides only, just as reloadBorder takes only straight ones.
    if (!CanvasKeys::IsShown(row, column) || side.straight)
        return;
    decideCorner(row, column, side);
}

// Changes made between two updates are thus handled by a single validate.
void CanvasField::doOwnUpdate(double) {
    validate();
}

void CanvasField::validate() {
    if (!level || !invalidated_)
        return;
    // Dropping the views also empties rendered_, so the comparison below sees an empty old frame
    // and renders the whole new one.
    if (invalidatedFullRedraw_) {
        unrenderAll();
        invalidatedFullRedraw_ = false;
    }
    // Cleared before the work starts, so an invalidation raised during it is kept for the next
    // update.
    invalidated_ = false;
    computeVisibleFrame(visibleFrame_);
    // The old frame is saved and rendered_ replaced before any position is visited, because
    // decideBorder and decideCorner test against rendered_. With the old frame still there, views
    // that have left it would be kept.
    oldFrame_.copyFrom(rendered_);
    rendered_.copyFrom(visibleFrame_);
    const FieldFrame& before = oldFrame_;
    const FieldFrame& after = rendered_;
    if (before.isEmpty() && after.isEmpty())
        return;
    // Frames that do not meet are swapped whole: the rectangle around two frames far apart
    // would hold every position between them.
    const bool apart = before.isEmpty() || after.isEmpty() || !before.intersects(after);
    // Huge frames (a tiny zoom) are visited only at the positions where anything can be
    // shown or is shown; the order of the visits does not change what is shown at the end.
    if (CanvasFieldArea(before) + CanvasFieldArea(after) > CanvasFieldLargeFrame) {
        gatherPositions(positions_);
        // Apart: the old frame's views go (pass 0), then the new frame's come (pass 1);
        // overlapping: each position as it changes (pass 2).
        for (int pass = apart ? 0 : 2; pass <= (apart ? 1 : 2); ++pass)
            for (const auto& [r, c] : positions_) {
                // Positions in both frames or in neither are left alone.
                const bool wasIn = before.contains(r, c), isIn = after.contains(r, c);
                if (wasIn && !isIn && pass != 1)
                    unrenderPosition(r, c);
                else if (isIn && !wasIn && pass != 0)
                    renderPosition(r, c);
            }
        return;
    }
    const auto visit = [&](const FieldFrame& frame, auto&& step) {
        if (frame.isEmpty())
            return;
        for (int32_t r = frame.minRow; r <= frame.maxRow; ++r)
            for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
                step(r, c);
    };
    if (apart) {
        // rendered_ is the new frame by now, so borders and corners that touch only the old one
        // are removed along with its cells.
        visit(before, [&](int32_t r, int32_t c) { unrenderPosition(r, c); });
        visit(after, [&](int32_t r, int32_t c) { renderPosition(r, c); });
        return;
    }
    // Overlapping frames: the rectangle around both, rows outer, columns inner.
    FieldFrame around;
    // For frames of rows and columns 0 to 5 and 2 to 7 the rectangle is 0 to 7: of its 64
    // positions, 20 are rendered, 20 unrendered, 16 lie in both frames and 8 in neither.
    around.copyFrom(before);
    around.extend(after.minRow, after.minColumn);
    around.extend(after.maxRow, after.maxColumn);
    visit(around, [&](int32_t r, int32_t c) {
        const bool wasIn = before.contains(r, c);
        const bool isIn = after.contains(r, c);
        if (isIn && !wasIn)
            renderPosition(r, c);
        else if (wasIn && !isIn)
            unrenderPosition(r, c);
    });
}

namespace {

// Gathers the positions of every cell, and the cells beside every border record and around
// every corner record, of the sets it visits.
class CanvasFieldPositions final : public ICellVisitor,
                                   public ICellBorderVisitor,
                                   public ICellCornerVisitor {
public:
    // Keeps a reference, so the list must outlive the visitor. Positions are appended without a
    // check for duplicates, which gatherPositions removes at the end.
    explicit CanvasFieldPositions(std::vector<std::pair<int32_t, int32_t>>& positions)
        : positions_(positions) {}
    void visitCell(int32_t row, int32_t column, Cell&) override {
        positions_.emplace_back(row, column);
    }
    // Both cells are needed, as the border is shown when either of them is in the frame.
    void visitBorder(int32_t row, int32_t column, const Side& side, CellBorder&) override {
        positions_.emplace_back(row, column);
        positions_.emplace_back(row + side.offsetRow, column + side.offsetColumn);
    }
    // A corner is filed under the cell above left of its vertex.
    void visitCorner(int32_t row, int32_t column, CellCorner&) override {
        // A record filed under (3, 5) has its vertex at the top-left of (4, 6), which gives the
        // cells (3, 5), (3, 6), (4, 5) and (4, 6).
        around(row + 1, column + 1);
    }
    // The four cells around the vertex at the top-left of cell (row, column).
    void around(int32_t row, int32_t column) {
        for (int32_t r = row - 1; r <= row; ++r)
            for (int32_t c = column - 1; c <= column; ++c)
                positions_.emplace_back(r, c);
    }

private:
    std::vector<std::pair<int32_t, int32_t>>& positions_;
};

}  // namespace

// Needs a level, which validate has checked. It collects where something can be shown, from the
// records, and where something is shown now, from the views.
void CanvasField::gatherPositions(std::vector<std::pair<int32_t, int32_t>>& positions) {
    positions.clear();
    CanvasFieldPositions gather(positions);
    level->field.cells.iterate(gather);
    level->field.borders.iterate(gather);
    level->field.corners.iterate(gather);
    if (currentWave) {
        currentWave->cells.iterate(gather);
        currentWave->borders.iterate(gather);
    }
    // Views are gathered besides the records, because a view can outlast its record and would
    // otherwise never be visited for removal.
    cells_.forEach([&](const CanvasCell& view) { positions.emplace_back(view.row, view.column); });
    borders_.forEach([&](const CanvasBorder& view) {
        positions.emplace_back(view.row, view.column);
        // The cell on the other side of the border: a vertical view at (3, 5) adds (3, 4), a
        // horizontal one (2, 5).
        positions.emplace_back(view.vertical ? view.row : view.row - 1,
                               view.vertical ? view.column - 1 : view.column);
    });
    // A corner view is filed under the cell below right of its vertex, unlike a record, so its
    // position needs no shift.
    corners_.forEach([&](const CanvasCorner& view) { gather.around(view.row, view.column); });
    // Sorting brings equal positions together, which std::unique needs, and puts them in order of
    // row, then column.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

void CanvasField::setLayer(const ToolLayer& layer) {
    // Alphas of cover, chip, tile, fossil, portals, subchip and plate (negative: kept as the
    // previous layer view set it), then those of the borders and corners (negative: hidden).
    struct View {
        double cover, chip, tile, fossil, portals, subchip, plate, borders, corners;
    };
    // What a kept value looks like depends on the layer chosen before: fossil after subchip leaves
    // the subchips at 1, fossil after default leaves them at 0.9.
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
    // The address is stored and compared below, so callers have to pass the ToolLayer constants
    // and not copies of them.
    toolLayer_ = &layer;
    layers_[CanvasViewLiquid]->setVisible(false);
    // The index must be 0 to 11 and follow the order of the rows above; a new tool layer needs its
    // own row.
    const View& view = Views[static_cast<size_t>(layer.index)];
    for (auto [index, value] :
         {std::pair{CanvasViewCover, view.cover}, std::pair{CanvasViewChip, view.chip},
          std::pair{CanvasViewTile, view.tile}, std::pair{CanvasViewFossil, view.fossil},
          std::pair{CanvasViewPortals, view.portals}, std::pair{CanvasViewSubchip, view.subchip},
          std::pair{CanvasViewPlate, view.plate}})
        if (value >= 0)
            layers_[index]->setAlpha(value);
    // Here a negative value hides the layer instead of keeping its alpha, so visibility is set
    // each time.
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
    // Blends from a to b and holds the end values outside 0 to 1, so the colour stays constant
    // beyond the gradient.
    const auto mix = [](double a, double b, double t) {
        if (t <= 0)
            return a;
        if (t >= 1)
            return b;
        return a * (1 - t) + b * t;
    };
    // The gradient is centred on viewport coordinate 0, where p is 0.5 and red is 0.95. Red
    // changes across and green down, each from 0.9 to 1.
    const double p = canvasToViewportX(x) / ColorGradientSize + 0.5;
    const double q = canvasToViewportY(y) / ColorGradientSize + 0.5;
    red = mix(0.9, 1, p);
    green = mix(0.9, 1, q);
    blue = 1;
    alpha = 1;
}

// The box is the viewport, whatever the views inside cover.
void CanvasField::updateOwnAABB(kestrel::AABB& box) {
    box.extendPoint(0, 0);
    box.extendPoint(width_, height_);
}

// Accepts each point it is asked about, so places without a cell view still hit the field.
bool CanvasField::doOwnHitTest(double, double) {
    return true;
}

void CanvasField::doOwnRender(kestrel::Render2D& render) {
    render.setTexture(0, render.empty_texture());
    // The counts announce the four vertices and two triangles that follow; the triangle indices
    // are relative to the returned first one.
    const int32_t first = render.beginPolygon(4, 2);
    const std::array<std::pair<double, double>, 4> corners{
        {{0, 0}, {width_, 0}, {width_, height_}, {0, height_}}};
    for (const auto& [x, y] : corners) {
        double red = 0, green = 0, blue = 0, alpha = 0;
        backgroundColorAt(x, y, red, green, blue, alpha);
        render.addVertexWithColor(x, y, 0, 0, red, green, blue, alpha);
    }
    // Both triangles share the diagonal from the first corner to the third and together fill the
    // rectangle.
    render.addTriangle(first, first + 1, first + 2);
    render.addTriangle(first, first + 2, first + 3);
}

}  // namespace match3
