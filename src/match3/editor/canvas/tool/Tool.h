#pragma once
// One editing gesture of the canvas (painting a chip kind, erasing a cover layer, drawing
// gravity...). The tool table makes one object per entry for the canvas widget's life; at
// most one is current. The canvas input hands the current tool the primary touch, pointer
// motion and the keys it does not take itself, all in canvas coordinates: 50 units per cell,
// x to the right (columns), y downwards (rows), independent of scroll and zoom. A tool never
// changes the level itself; it goes through the canvas field's primitives and lookups.
//
// A tool's initialize may run twice without a deinitialize between (the hand tool held on
// Space is made current without deselecting the previous one), so it must tolerate that.

#include <cstdint>
#include <string>

#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/Side.h"

namespace kestrel {
class KeyEvent;
}

namespace match3 {

class CanvasField;

class Tool {
public:
    // The side modes of fillCurrentCellAndSideFromXY.
    static constexpr int32_t SidesOnlyPrimary = 1;
    static constexpr int32_t SidesCorners = 2;
    static constexpr int32_t SidesPrimaryCenter = 3;

    // Canvas units per cell.
    static constexpr double CellSize = 50.0;

    Tool() = default;
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual const ToolLayer& getLayer() const { return ToolLayer::Default; }
    // Stores the canvas field, then runs initialize.
    virtual void select(CanvasField& canvas);
    // Runs deinitialize, then forgets the canvas field.
    virtual void deselect();
    // The tool's key help; nothing in the editor shows it.
    virtual std::string getHint() const { return std::string(); }
    virtual void deinitialize() {}
    virtual void initialize() {}
    virtual void onTouchBegin(double /*x*/, double /*y*/) {}
    // interrupted: the touch was cancelled or the tool was switched during it.
    virtual void onTouchEnd(double /*x*/, double /*y*/, bool /*interrupted*/) {}
    virtual void onTouchMove(double /*x*/, double /*y*/) {}
    // A key the canvas did not take, down or up; tools act on key-down only.
    virtual void onKeyEvent(kestrel::KeyEvent& /*key*/) {}
    virtual void onTouchMovePassive(double /*x*/, double /*y*/) {}

    // True from just before onTouchBegin until just after onTouchEnd of the primary touch;
    // set only by the canvas input.
    bool touching = false;

protected:
    // The position operations; each sets currentRow and currentColumn, the last also
    // currentSide. Floors go towards negative infinity.
    void fillCurrentCellFromXY(double x, double y);
    // The anchor of a multi-cell piece whose footprint is the block of cells whose centre lies
    // nearest the pointer.
    void fillCurrentCellFromXYAndBounds(double x, double y, const PieceBounds& bounds);
    // The cell whose bottom-right corner is the grid point nearest the pointer.
    void fillCurrentTopLeftCornerFromXY(double x, double y);
    // The cell to the left of the nearest vertical grid line.
    void fillCurrentLeftSideFromXY(double x, double y);
    // The cell above the nearest horizontal grid line.
    void fillCurrentTopSideFromXY(double x, double y);
    // The cell under the pointer, then the side by mode (one of the Sides constants; any other
    // mode keeps currentSide). SidesPrimaryCenter gives null in the central 25 x 25 box.
    void fillCurrentCellAndSideFromXY(double x, double y, int32_t mode);

    CanvasField* canvas = nullptr;
    int32_t currentRow = 0;
    int32_t currentColumn = 0;
    const Side* currentSide = nullptr;

private:
    // floor(value), held inside the 32-bit range (NaN gives 0), so a pointer far off the
    // field never makes an undefined conversion.
    static int32_t FloorToCell(double value);
};

}  // namespace match3
