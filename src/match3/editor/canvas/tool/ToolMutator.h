#pragma once
// Paints one wave cell mutator, only while a wave is selected. A touch that begins on a cell
// with the tool's mutator removes that mutator from the cells it passes; any other touch sets it
// (replacing another). Shift removes whatever mutator a cell has.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CellMutator;

class ToolMutator : public Tool {
public:
    explicit ToolMutator(const CellMutator& mutator, const ToolLayer& layer = ToolLayer::Chip)
        : mutator_(mutator), layer_(layer) {}

    const ToolLayer& getLayer() const override { return layer_; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

private:
    const CellMutator& mutator_;
    const ToolLayer& layer_;
    bool paint_ = true;
};

}  // namespace match3
