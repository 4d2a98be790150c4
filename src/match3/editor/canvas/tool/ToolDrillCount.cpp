/*
 * Holds the one static count the drill tools share, edits it from keys and carries it to and from
 * placed drills. With Alt a press copies a drill's count into Count; otherwise the stroke copies
 * Count into drills, and the drawing flag takes that choice from onTouchBegin to onTouchMove. A
 * changed Count repaints the count icons, while a changed drill is reported to the cell
 * primitives.
 */
#include "match3/editor/canvas/tool/ToolDrillCount.h"

#include <algorithm>
#include <limits>

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolIconDrillCount.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

constexpr uint32_t XKey = 88;
constexpr uint32_t ZKey = 90;
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t ToolDrillCount::Count = ToolDrillCount::InitialCount;
int64_t ToolDrillCount::Deadline = 0;

ToolDrillCount::ToolDrillCount() {
    ToolIconDrillCount::RepaintAll();
}

ToolDrillCount::~ToolDrillCount() {
    ToolIconDrillCount::Unlink(*this);
}

void ToolDrillCount::OnKeyDown(uint32_t keyCode) {
    const int32_t before = Count;
    if (keyCode >= 48 && keyCode <= 57) {
        const int64_t now = kestrel::platform::Platform::clock().nowMs();
        if (now >= Deadline)
            Count = 0;
        // The sum is 64-bit so that a large count times ten cannot overflow before the clamp.
        // Count 12 and digit 5 give 125, and a 0 that starts a new number gives 1.
        const int64_t extended = static_cast<int64_t>(Count) * 10 + (keyCode - 48);
        Count = static_cast<int32_t>(std::clamp<int64_t>(extended, 1, MaxCount));
        Deadline = now + DigitWindowMs;
    } else {
        // A deadline of 0 has already passed, so the next digit starts a new number.
        Deadline = 0;
    }
    // The limit is tested before the increment, which would otherwise overflow.
    if (keyCode == XKey && Count < MaxCount)
        ++Count;
    else if (keyCode == ZKey)
        Count = std::max(1, Count - 1);
    // Compared only at the end, so the passing 0 of a restarted number is not painted.
    if (Count != before)
        ToolIconDrillCount::RepaintAll();
}

void ToolDrillCount::ResetForTesting() {
    Count = InitialCount;
    Deadline = 0;
    ToolIconDrillCount::RepaintAll();
}

kestrel::DisplayRef<ToolIconDrillCount> ToolDrillCount::getIcon(
    const CanvasResources& resources) const {
    return kestrel::DisplayObject::Make<ToolIconDrillCount>(resources, *this);
}

void ToolDrillCount::onTouchBegin(double x, double y) {
    if (!canvas)
        return;
    fillCurrentCellFromXY(x, y);
    const bool found = findDrillAt(currentRow, currentColumn);
    if (kestrel::GlobalKeyState::Instance().alt()) {
        // Cleared even when no drill is found, so the moves of an Alt press apply nothing.
        drawing = false;
        const CoverDataDrill* data = found ? getDrillDataAt(foundRow, foundColumn) : nullptr;
        if (data && data->count != Count) {
            Count = data->count;
            ToolIconDrillCount::RepaintAll();
        }
        return;
    }
    if (!found)
        return;
    drawing = true;
    applyToFound();
}

void ToolDrillCount::onTouchMove(double x, double y) {
    if (!touching || !drawing || !canvas)
        return;
    fillCurrentCellFromXY(x, y);
    if (findDrillAt(currentRow, currentColumn))
        applyToFound();
}

void ToolDrillCount::applyToFound() {
    CoverDataDrill* data = getDrillDataAt(foundRow, foundColumn);
    // A drill that already has the count is skipped, so repeated moves over it report no further
    // edits.
    if (!data || data->count == Count || !canvas->cellPrimitives)
        return;
    // The data is changed in place, past the primitives, so they have to be told of it afterwards.
    data->count = Count;
    canvas->cellPrimitives->onCoverDataModified(foundRow, foundColumn);
}

void ToolDrillCount::onKeyEvent(kestrel::KeyEvent& key) {
    if (key.keyDown())
        OnKeyDown(key.keyCode());
}

}  // namespace match3
