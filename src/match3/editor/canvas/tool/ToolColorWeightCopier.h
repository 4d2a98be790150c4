#pragma once
// Copies colour weights between the level's cells through one template shared by every copier
// tool: the copy tool takes the weights of the cell pressed (none when it has none) and both
// give the template to every cell a touch passes, the very record shared (none removes the
// cell's weights). Nothing is written while a wave is selected.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CellColorWeight;

class ToolColorWeightCopier : public Tool {
public:
    static constexpr int32_t Copy = 0;
    static constexpr int32_t Paste = 1;

    explicit ToolColorWeightCopier(int32_t mode) : mode_(mode) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Cell; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

    // The template, holding one reference (null: none).
    static CellColorWeight* Template();
    // Takes a reference on the new template, then gives back the old one's.
    static void SetTemplate(CellColorWeight* weights);

private:
    int32_t mode_;
};

}  // namespace match3
