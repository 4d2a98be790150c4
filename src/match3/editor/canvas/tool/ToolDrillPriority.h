#pragma once
// Reorders the priorities of the drills of one colour while the canvas shows them. A click on
// a drill sends it last (the drills after it move up by one), a Shift-click first. Over the
// drill under the pointer, Z moves it one earlier, X one later (never past the last), and a
// digit 1 to 9 to that priority; each key's edits are one undo step, taken under the editor
// context's autocommit lock through the canvas widget.

#include "match3/editor/canvas/tool/PriorityInserter.h"
#include "match3/editor/canvas/tool/ToolDrillBase.h"

namespace match3 {

class ToolDrillPriority : public ToolDrillBase {
public:
    void initialize() override;
    void deinitialize() override;
    void onTouchBegin(double x, double y) override;
    void onTouchMovePassive(double x, double y) override;
    void onKeyEvent(kestrel::KeyEvent& key) override;

private:
    void onKeyDown(uint32_t keyCode);

    PriorityInserter inserter_;
};

}  // namespace match3
