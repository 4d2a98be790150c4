#pragma once
// Paints the liquid of one type at the current level into the level's liquid cells (also
// while a wave is selected): Shift removes a cell's liquid, Alt picks a cell's level, and a
// touch that begins with Ctrl changes nothing. The level is typed as digits (one number while
// each digit follows the last within WAIT_FOR_NEXT_DIGIT ms) and stepped by Z and X, without
// a bound in either direction but saturating at the 32-bit range; every change goes to the
// field's active level of the type and to the tool's live icons.
//
// A live icon belongs to whoever shows it and may outlive its tool: the tool clears its
// icons' links when it goes, and an unlinked icon keeps its last text.

#include <cstdint>
#include <string>
#include <vector>

#include "display/text/Text.h"
#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CanvasResources;
class ToolLiquid;

// The liquid symbol in the type's colour with the tool's level written over it.
class ToolLiquidIcon : public kestrel::DisplayObject {
public:
    ToolLiquidIcon(ToolLiquid& tool, CanvasResources& resources);
    ~ToolLiquidIcon() override;
    void setLevel(int32_t level);
    // The text shown now (the last level set).
    std::string text() const;
    // Null once the tool is gone.
    ToolLiquid* tool() const { return tool_; }
    void dispose() override;

private:
    friend class ToolLiquid;
    ToolLiquid* tool_;
    kestrel::DisplayRef<kestrel::Text> text_;
};

class ToolLiquid : public Tool {
public:
    static constexpr int64_t WAIT_FOR_NEXT_DIGIT = 2000;

    // Type 0 to 5 (the index into the liquid colours).
    explicit ToolLiquid(int32_t type) : type_(type) {}
    ~ToolLiquid() override;

    const ToolLayer& getLayer() const override { return ToolLayer::Liquid; }
    void onKeyEvent(kestrel::KeyEvent& key) override;
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double, double, bool) override { nextDigitUntil_ = 0; }

    // A new live icon, kept until it is disposed.
    kestrel::DisplayObjectRef getIcon(CanvasResources& resources);
    void onIconDisposed(ToolLiquidIcon& icon);

    int32_t type() const { return type_; }
    int32_t level() const { return level_; }
    const std::vector<ToolLiquidIcon*>& icons() const { return icons_; }

private:
    // The level to the field's active level of the type and to every icon.
    void publish();

    int32_t type_;
    int32_t level_ = 0;
    int64_t nextDigitUntil_ = 0;
    bool drawing_ = false;
    std::vector<ToolLiquidIcon*> icons_;
};

}  // namespace match3
