#pragma once
// The camera of one playing field. It decides the fit scale (the board drawn in its widget at
// the size that fits a minimum field, 9 × 9 cells by default, with a border around it), the
// window (the centre and size of the part of the board shown, in world pixels) and the loaded
// frame (the cells whose field objects exist), which it streams cell by cell through the
// presenter's loadCell and unloadCell. Level scripts fly it along splines through zones and
// resize its window; while such a plan runs, or while the scripts keep it unlocked, the
// content is clipped to the window.
//
// Inactive after construction and after reset, active from resetToActiveField: an inactive
// camera leaves window, loaded frame and view alone, apart from the fit scale. Before the
// widget's first resize the widget size is 0 by 0 and so the fit scale 0.
//
// The loaded frame never reaches more than the fit size beyond the extent of the engine
// field's cells (measured when the camera resets to the active field and when a plan starts),
// however large a script makes the window.

#include <cstdint>
#include <vector>

#include "match3/game/field/camera/CameraController.h"
#include "match3/level/FieldFrame.h"
#include "math/AABB.h"
#include "math/Point2D.h"

namespace match3 {

class CameraWindow;
class EngineZone;
class GameField;
class GameFieldView;

class GameFieldCamera {
public:
    static constexpr int32_t DefaultRows = 9;
    static constexpr int32_t DefaultColumns = 9;
    // The largest minimum field size a script may ask for, per side.
    static constexpr int32_t MaxFieldSize = 256;
    // Pixels added around the window to the loaded frame while a plan runs.
    static constexpr double MovingMargin = 20;

    // The field must outlive the camera.
    explicit GameFieldCamera(GameField& field);

    // The field's view, which gets the scale, the centre, the clip rectangle and the clipping,
    // and whose board layout is rebuilt on every change of the loaded frame; the presenter
    // gives it once it has made it. Until then the camera keeps its state without a view.
    void setView(GameFieldView* view) { view_ = view; }
    GameFieldCamera(const GameFieldCamera&) = delete;
    GameFieldCamera& operator=(const GameFieldCamera&) = delete;

    // Centre (0, 0), loaded frame empty without unloading anything, plan cleared, clipping off,
    // locked and inactive; the fit scale is given to the view again.
    void reset();
    // Active; unloads the loaded frame, loads the engine field's active frame and shows it
    // whole and unclipped.
    void resetToActiveField();
    // The minimum field size to fit, from the next resize or reset on. Rows or columns outside
    // 1 to MaxFieldSize are refused.
    void setMinFieldSize(int32_t rows, int32_t columns);
    // Keeps the widget size, gives the new fit scale to the view and validates. A size that is
    // not finite or below 0 is refused before anything changes.
    void resize(double width, double height);
    // Advances a running plan and answers true; false, doing nothing, when none runs. A frame
    // time that is negative or not a finite number is refused before anything runs.
    bool update(double dt);
    bool isBlocking() const { return controller_.isRunning(); }
    bool isMoving() const { return controller_.isRunning(); }

    // Each clears the plan, plans and places the camera at the plan's start. When the new plan
    // does not run, a running one stops where it stands (a move whose tunables would never end
    // arrives at its target at once).
    void startMoveToNewFrame(const FieldFrame& frame);
    // Through the centres of the zones, in order; a missing zone is refused before anything
    // changes.
    void startMoveOnPath(const std::vector<EngineZone*>& zones);
    // To width × height cells; a size below one cell counts as one.
    void startResize(int32_t width, int32_t height);

    bool shouldClip() const;
    bool unlocked() const;
    // Validates.
    void setUnlocked(bool unlocked);
    bool isActive() const;
    // When active: the centre, the window and its clip region, the loaded frame and the
    // clipping go to the view and the presenter.
    void validate();

    // For the controller: keep the values until the next validation.
    void updateCenter(double x, double y);
    void updateSize(double width, double height);
    void setClipping(bool clipping);

    double clipWidth() const;
    double clipHeight() const;
    const kestrel::Point2D& centerPoint() const;
    const kestrel::AABB& clipRegion() const;
    const FieldFrame& loadedFrame() const;
    // The state the views, the background and the presenter read: the field's window.
    const CameraWindow& window() const { return window_; }
    double scale() const { return scale_; }
    const CameraController& controller() const { return controller_; }

private:
    void applyFitScale();
    // Places the camera at the start of the new plan, or stops it when the plan does not run.
    void startPlan();
    // The bounding frame of the engine field's cells and its active frame.
    void measureCellExtent();
    // The frame of cells that the window widened by the margin touches, kept within the fit
    // size of the cell extent.
    void targetFrame(double margin);
    // Brings the loaded frame to target_, loading and unloading in row-major scan order.
    void bringLoadedFrameToTarget();
    void loadFrame(const FieldFrame& frame);
    void unloadFrame(const FieldFrame& frame);
    // The presenter hears of the new loaded frame and the board layout is rebuilt.
    void loadedFrameChanged();

    GameField& field_;
    CameraWindow& window_;
    GameFieldView* view_ = nullptr;
    CameraController controller_;
    double widgetWidth_ = 0;
    double widgetHeight_ = 0;
    double rowsToFit_ = DefaultRows;
    double columnsToFit_ = DefaultColumns;
    double scale_ = 0;
    FieldFrame cellExtent_;
    FieldFrame target_;
};

}  // namespace match3
