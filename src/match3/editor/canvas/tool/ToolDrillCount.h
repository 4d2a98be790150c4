#pragma once
// Sets the count of placed drills, and holds the current drill count all drill tools place
// with. A touch that begins on a drill applies the count to it and to every drill the stroke
// passes; Alt-clicking a drill picks its count instead and stops applying; a touch that begins
// elsewhere keeps the previous touch's choice.
//
// The count keys (shared with the drill paint tools): digits typed less than 2000 ms apart
// build one number (a digit after a longer pause, or after any other key, starts anew; the
// count never drops below 1), X adds 1 and Z takes 1 away. The count stays within 1 and
// 2147483647: digits beyond that saturate, and X stops there.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/tool/ToolDrillBase.h"

namespace match3 {

class CanvasResources;
class ToolIconDrillCount;

class ToolDrillCount : public ToolDrillBase {
public:
    static constexpr int32_t InitialCount = 10;
    // How long after a digit the next one still extends the number.
    static constexpr int64_t DigitWindowMs = 2000;

    // The current drill count.
    static int32_t Count;

    // Brings the live count icons up to the current count.
    ToolDrillCount();
    // Its icons stop following the count.
    ~ToolDrillCount() override;

    // The count keys, on key-down.
    static void OnKeyDown(uint32_t keyCode);
    // Count 10 and no digit window, for tests.
    static void ResetForTesting();

    kestrel::DisplayRef<ToolIconDrillCount> getIcon(const CanvasResources& resources) const;

    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onKeyEvent(kestrel::KeyEvent& key) override;

    bool drawing = false;

private:
    // The milliseconds of the monotonic clock until which a digit extends the number.
    static int64_t Deadline;

    void applyToFound();
};

}  // namespace match3
