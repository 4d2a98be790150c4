/*
 * Moves the drill under the pointer to another place in its colour's order, by click or by key.
 * Each reorder goes through the PriorityInserter between beginModify and endModify, which groups
 * its edits. Key events are handled with the cell from the last pointer position, so
 * onTouchMovePassive keeps currentRow and currentColumn up to date while no button is held.
 */
#include "match3/editor/canvas/tool/ToolDrillPriority.h"

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/context/Context.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeDrill.h"

namespace match3 {

namespace {

constexpr uint32_t XKey = 88;
constexpr uint32_t ZKey = 90;

}  // namespace

void ToolDrillPriority::initialize() {
    if (canvas)
        canvas->setShowDrillPriority(true);
}

void ToolDrillPriority::deinitialize() {
    if (canvas)
        canvas->setShowDrillPriority(false);
}

void ToolDrillPriority::onTouchMovePassive(double x, double y) {
    fillCurrentCellFromXY(x, y);
}

void ToolDrillPriority::onTouchBegin(double x, double y) {
    fillCurrentCellFromXY(x, y);
    // A drill without data has no priority to move. Passing these tests also means getDrillAt
    // returns a drill at the found anchor, so the cast below holds.
    if (!canvas || !canvas->cellPrimitives || !findDrillAt(currentRow, currentColumn) ||
        !getDrillDataAt(foundRow, foundColumn))
        return;
    const Color& color =
        static_cast<const CoverTypeDrill*>(getDrillAt(foundRow, foundColumn)->type)->color();
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    primitives.beginModify();
    // With priorities 1, 2 and 3, a click on 2 first aims at 4; once the other two have closed up
    // to 1 and 2, the second pass aims at 3.
    if (kestrel::GlobalKeyState::Instance().shift()) {
        inserter_.move(*canvas, foundRow, foundColumn, 1);
    } else {
        // The first move closes the gap the drill leaves, the second puts it after the others.
        for (int i = 0; i < 2; ++i)
            inserter_.move(*canvas, foundRow, foundColumn,
                           nextPriorityExcluding(color, foundRow, foundColumn));
    }
    primitives.endModify();
}

void ToolDrillPriority::onKeyEvent(kestrel::KeyEvent& key) {
    if (key.keyDown())
        onKeyDown(key.keyCode());
}

void ToolDrillPriority::onKeyDown(uint32_t keyCode) {
    if (!canvas || !canvas->cellPrimitives || !findDrillAt(currentRow, currentColumn))
        return;
    const CoverDataDrill* data = getDrillDataAt(foundRow, foundColumn);
    if (!data)
        return;
    const int32_t priority = data->priority;
    const Color& color =
        static_cast<const CoverTypeDrill*>(getDrillAt(foundRow, foundColumn)->type)->color();
    // Without a widget (a bare field) there is no context whose undo step to hold.
    auto* widget = dynamic_cast<CanvasWidget*>(&canvas->owner);
    // Nothing between here and the release returns early, and both test the same pointer, so the
    // lock and its removal stay paired.
    if (widget)
        widget->context.addAutocommitLock();
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    primitives.beginModify();
    if (keyCode == ZKey) {
        if (priority > 1)
            inserter_.move(*canvas, foundRow, foundColumn, priority - 1);
    } else if (keyCode == XKey) {
        // The bound is one past the largest priority of the other drills. With others at 1 and 2,
        // a drill at 3 stays; with others at 1 and 3, a drill at 2 moves to 3.
        if (priority < nextPriorityExcluding(color, foundRow, foundColumn))
            inserter_.move(*canvas, foundRow, foundColumn, priority + 1);
    } else if (keyCode >= 49 && keyCode <= 57) {
        // Codes 49 to 57 are the digits 1 to 9; 0 is left out because the order starts at 1.
        inserter_.move(*canvas, foundRow, foundColumn, static_cast<int32_t>(keyCode - 48));
    }
    primitives.endModify();
    if (widget)
        widget->context.removeAutocommitLock();
}

}  // namespace match3
