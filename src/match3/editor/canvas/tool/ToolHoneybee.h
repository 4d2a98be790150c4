#pragma once
// Adds or removes the bee of placed honey, keeping its level. A touch that begins on honey with
// a bee removes the bees of the honey it passes; one that begins on any other cell adds them;
// one that begins outside every cell keeps the previous touch's choice. Cells without honey
// are left alone.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolHoneybee : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

    bool painting = true;
};

}  // namespace match3
