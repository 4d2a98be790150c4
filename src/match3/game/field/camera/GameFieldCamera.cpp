/*
 * Turns camera plans into a window on the board and keeps the cells around that window loaded. A
 * start method hands the plan to the controller and startPlan solves and places it; update then
 * advances it frame by frame. The window state lives in the field, so other readers see each
 * change there. validate carries the state onward: it computes target_, streams the difference
 * from the loaded frame and updates the view. It does nothing until resetToActiveField has made
 * the camera active.
 */
#include "match3/game/field/camera/GameFieldCamera.h"

#include <algorithm>
#include <cmath>

#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/view/GameFieldView.h"

namespace match3 {

namespace {

// Fetching the field through here makes a missing engine an error before the caller has changed
// any state.
Field& EngineField(const GameField& field) {
    if (field.engine == nullptr)
        throw kestrel::KestrelError("no_engine",
                                    "GameFieldCamera: the field has no engine to show");
    return field.engine->field();
}

}  // namespace

// The controller receives this camera before the members declared after controller_ are
// initialised, so its constructor must not call back into the camera.
GameFieldCamera::GameFieldCamera(GameField& field)
    : field_(field), window_(field.window), controller_(*this, field.constants) {}

bool GameFieldCamera::shouldClip() const {
    return window_.shouldClip();
}

bool GameFieldCamera::unlocked() const {
    return window_.unlocked();
}

bool GameFieldCamera::isActive() const {
    return window_.isActive();
}

// Sets the window's moving flag, which also makes the window report itself as blocking. Turning it
// off does not end clipping while the camera is unlocked.
void GameFieldCamera::setClipping(bool clipping) {
    window_.setMoving(clipping);
}

double GameFieldCamera::clipWidth() const {
    return window_.clipWidth();
}

double GameFieldCamera::clipHeight() const {
    return window_.clipHeight();
}

const kestrel::Point2D& GameFieldCamera::centerPoint() const {
    return window_.centerPoint();
}

const kestrel::AABB& GameFieldCamera::clipRegion() const {
    return window_.clipRegion();
}

const FieldFrame& GameFieldCamera::loadedFrame() const {
    return window_.loadedFrame();
}

void GameFieldCamera::reset() {
    window_.reset();
    controller_.clear();
    // The scale is computed afresh because the minimum field size may have changed since the last
    // resize.
    applyFitScale();
}

void GameFieldCamera::setMinFieldSize(int32_t rows, int32_t columns) {
    if (rows < 1 || rows > MaxFieldSize || columns < 1 || columns > MaxFieldSize)
        throw kestrel::KestrelError("invalid_field_size",
                                    "setMinFieldSize($(rows), $(columns)): rows and columns "
                                    "must be 1 to $(max)")
            .withParam("rows", rows)
            .withParam("columns", columns)
            .withParam("max", MaxFieldSize);
    // The scale keeps its old value until applyFitScale runs, but targetFrame uses the new sizes
    // for its limits from its next call.
    rowsToFit_ = rows;
    columnsToFit_ = columns;
}

void GameFieldCamera::resize(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0)
        throw kestrel::KestrelError("invalid_widget_size",
                                    "GameFieldCamera.resize($(width), $(height)): the widget "
                                    "size must be finite and at least 0")
            .withParam("width", width)
            .withParam("height", height);
    widgetWidth_ = width;
    widgetHeight_ = height;
    applyFitScale();
    validate();
}

// Takes the smaller of the two ratios so that the minimum field and its border fit on both axes.
// With a fit size of 1000 × 1000 pixels, a widget of 800 × 600 gives 0.8 and 0.6, so the scale is
// 0.6.
void GameFieldCamera::applyFitScale() {
    const GameConstants& constants = field_.constants;
    const double fitWidth = columnsToFit_ * constants.CellSize + 2 * constants.BorderSize;
    const double fitHeight = rowsToFit_ * constants.CellSize + 2 * constants.BorderSize;
    const double byWidth = widgetWidth_ / fitWidth;
    const double byHeight = widgetHeight_ / fitHeight;
    scale_ = byWidth < byHeight ? byWidth : byHeight;
    if (view_ != nullptr)
        view_->setScale(scale_);
}

bool GameFieldCamera::update(double dt) {
    if (!std::isfinite(dt) || dt < 0)
        throw kestrel::KestrelError("bad_frame_time",
                                    "GameFieldCamera.update: the frame time must be a finite "
                                    "number of seconds, at least 0");
    if (!controller_.isRunning())
        return false;
    controller_.update(dt);
    return true;
}

void GameFieldCamera::startMoveToNewFrame(const FieldFrame& frame) {
    controller_.clear();
    controller_.toFrame(frame);
    startPlan();
}

void GameFieldCamera::startMoveOnPath(const std::vector<EngineZone*>& zones) {
    for (size_t i = 0; i < zones.size(); ++i) {
        if (zones[i] == nullptr)
            throw kestrel::KestrelError("missing_zone",
                                        "startMoveOnPath: zone $(index) of the path is missing")
                .withParam("index", static_cast<double>(i));
    }
    controller_.clear();
    controller_.followPath(zones);
    startPlan();
}

void GameFieldCamera::startResize(int32_t width, int32_t height) {
    controller_.clear();
    controller_.doResize(std::max(width, 1), std::max(height, 1));
    startPlan();
}

void GameFieldCamera::startPlan() {
    controller_.solve();
    // The board may have gained cells since the last measurement, and the limits in targetFrame
    // depend on it. An inactive camera skips this, so it can take a plan without an engine.
    if (isActive())
        measureCellExtent();
    if (controller_.isRunning()) {
        setClipping(true);
        // A step of no time puts the camera at the plan's start now instead of at the next frame.
        // Clipping is already on by then, so a validation during the step sees it.
        controller_.update(0);
        return;
    }
    // A plan that does not run still places the camera: where it stands, or at the target of a
    // move that ended at once; clipping goes off, as no move runs any more.
    controller_.place();
}

// Validating at once hands the new clipping to an active camera's view without waiting for a
// frame. Locking during a plan leaves clipping on, as the moving flag still holds it.
void GameFieldCamera::setUnlocked(bool unlocked) {
    window_.setUnlocked(unlocked);
    validate();
}

void GameFieldCamera::updateCenter(double x, double y) {
    window_.setWindow(x, y, window_.clipWidth(), window_.clipHeight());
}

void GameFieldCamera::updateSize(double width, double height) {
    const kestrel::Point2D& center = window_.centerPoint();
    window_.setWindow(center.x, center.y, width, height);
}

void GameFieldCamera::validate() {
    if (!isActive())
        return;
    const kestrel::Point2D& center = window_.centerPoint();
    if (view_ != nullptr)
        view_->setCenter(center.x, center.y);
    // The margin widens the target during a plan, so cells just outside the window are loaded
    // before they come into sight.
    targetFrame(controller_.isRunning() ? MovingMargin : 0);
    bringLoadedFrameToTarget();
    if (view_ != nullptr) {
        view_->setClipRect(window_.clipRegion());
        view_->setClipping(shouldClip());
    }
}

// Starts from the active frame and grows it to take in cells outside it.
void GameFieldCamera::measureCellExtent() {
    const Field& field = EngineField(field_);
    cellExtent_.copyFrom(field.activeFrame);
    for (const EngineCell* cell : field.allCells())
        cellExtent_.extend(cell->row, cell->column);
    // targetFrame needs real limits even on a board without cells, as std::clamp requires the low
    // bound not to exceed the high one. A single cell at (0, 0) provides them.
    if (cellExtent_.isEmpty())
        cellExtent_.setFrom(0, 0, 0, 0);
}

void GameFieldCamera::targetFrame(double margin) {
    const kestrel::AABB& region = window_.clipRegion();
    const double cell = field_.constants.CellSize;
    // Clamped before the cast, so that no window, however large or far, passes the fit size
    // beyond the cells: a script's resize to 100000 cells would otherwise load and unload ten
    // thousand million empty positions. Positions that far from every cell hold nothing to
    // draw.
    auto index = [cell](double edge, double low, double high) {
        // Cell i is centred on i * cell, so adding a half before the floor finds the cell under an
        // edge. With cells of 114 and a window over columns 0 to 8, the inset edges -56 and 968
        // give 0 and 8; without the inset, 969 would give 9. A margin of 20 widens the result to
        // -1 to 9.
        const double at = std::floor(edge / cell + 0.5);
        return static_cast<int32_t>(std::clamp(at, low, high));
    };
    // With cells in rows 0 to 8 and a fit of 9 rows, the target stays within rows -9 to 17.
    const double rowLow = static_cast<double>(cellExtent_.minRow) - rowsToFit_;
    const double rowHigh = static_cast<double>(cellExtent_.maxRow) + rowsToFit_;
    const double columnLow = static_cast<double>(cellExtent_.minColumn) - columnsToFit_;
    const double columnHigh = static_cast<double>(cellExtent_.maxColumn) + columnsToFit_;
    const int32_t firstRow = index(region.top() - margin, rowLow, rowHigh);
    const int32_t lastRow = index(region.bottom() + margin, rowLow, rowHigh);
    const int32_t firstColumn = index(region.left() - margin, columnLow, columnHigh);
    const int32_t lastColumn = index(region.right() + margin, columnLow, columnHigh);
    // A window narrower than two pixels has its inset edges crossed: one cell then.
    target_.setFrom(firstRow, firstColumn, std::max(firstRow, lastRow),
                    std::max(firstColumn, lastColumn));
}

// loaded refers to the window's own frame, so setLoadedFrame changes it too. Unloading and
// comparing must therefore come before that call.
void GameFieldCamera::bringLoadedFrameToTarget() {
    const FieldFrame& loaded = window_.loadedFrame();
    if (loaded.isEmpty()) {
        window_.setLoadedFrame(target_);
        loadFrame(target_);
    } else if (!target_.intersects(loaded)) {
        unloadFrame(loaded);
        window_.setLoadedFrame(target_);
        loadFrame(target_);
    } else if (target_.equals(loaded)) {
        // Returning here skips loadedFrameChanged, so a camera move within the same cells does not
        // rebuild the board layout.
        return;
    } else {
        const int32_t minRow = std::min(loaded.minRow, target_.minRow);
        const int32_t maxRow = std::max(loaded.maxRow, target_.maxRow);
        const int32_t minColumn = std::min(loaded.minColumn, target_.minColumn);
        const int32_t maxColumn = std::max(loaded.maxColumn, target_.maxColumn);
        // Scans the box around both frames and touches only cells that belong to one of them.
        // Going from columns 0 to 8 to columns 1 to 9 with the same rows, each row unloads column
        // 0 and loads column 9. After a diagonal move, the box also has corners in neither frame,
        // which are skipped as well.
        for (int32_t r = minRow; r <= maxRow; ++r) {
            for (int32_t c = minColumn; c <= maxColumn; ++c) {
                const bool inTarget = target_.contains(r, c);
                if (inTarget == loaded.contains(r, c))
                    continue;
                if (inTarget)
                    field_.cells().loadCell(r, c);
                else
                    field_.cells().unloadCell(r, c);
            }
        }
        window_.setLoadedFrame(target_);
    }
    loadedFrameChanged();
}

void GameFieldCamera::loadFrame(const FieldFrame& frame) {
    // An empty frame has no cells, so its bounds must not drive the loops.
    if (frame.isEmpty())
        return;
    for (int32_t r = frame.minRow; r <= frame.maxRow; ++r) {
        for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
            field_.cells().loadCell(r, c);
    }
}

void GameFieldCamera::unloadFrame(const FieldFrame& frame) {
    if (frame.isEmpty())
        return;
    for (int32_t r = frame.minRow; r <= frame.maxRow; ++r) {
        for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
            field_.cells().unloadCell(r, c);
    }
}

// Runs after the cells are streamed and the window holds the new frame. The record is told first,
// so it hears of the change even without a view.
void GameFieldCamera::loadedFrameChanged() {
    field_.cells().cellLoads().loadedFrame(window_.loadedFrame());
    if (view_ == nullptr)
        return;
    Match3Engine* engine = field_.engine;
    view_->layoutRender().rebuild(engine ? &engine->field() : nullptr,
                                  engine ? engine->level() : nullptr);
}

// Loads exactly the active frame, with no margin, instead of going through targetFrame. The old
// cells are unloaded while the window still holds their frame, since the next setLoadedFrame
// overwrites it.
void GameFieldCamera::resetToActiveField() {
    const Field& field = EngineField(field_);
    window_.activate();
    unloadFrame(window_.loadedFrame());
    const FieldFrame& active = field.activeFrame;
    window_.setLoadedFrame(active);
    loadFrame(active);
    measureCellExtent();
    const double cell = field_.constants.CellSize;
    if (active.isEmpty()) {
        window_.setWindow(0, 0, 0, 0);
    } else {
        // Cell centres lie at index * cell, so the middle of the first and last index is the
        // window's centre. Columns 0 to 7 at 114 give centre 399 and width 912, which runs from
        // -57 to 855, the outer edges of those cells.
        window_.setWindow((static_cast<double>(active.minColumn) + active.maxColumn) * 0.5 * cell,
                          (static_cast<double>(active.minRow) + active.maxRow) * 0.5 * cell,
                          active.columns() * cell, active.rows() * cell);
    }
    window_.setMoving(false);
    if (view_ != nullptr) {
        const kestrel::Point2D& center = window_.centerPoint();
        view_->setCenter(center.x, center.y);
        view_->setClipping(shouldClip());
        view_->setClipRect(window_.clipRegion());
    }
    loadedFrameChanged();
}

}  // namespace match3
