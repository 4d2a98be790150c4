#pragma once
// Places a cover piece of several cells (the bushes) with its footprint centred under the
// pointer. A stroke recolours a piece of another kind on the piece's layer where it stands;
// otherwise it places the piece where all its cells exist, and where it would overlap pieces
// of the layer only on the touch's first contact, which removes them. Shift erases every piece
// of the layer whose footprint holds the cell. With the clear-chip flag placed footprints lose
// their chips and erased ones get their chips reset.

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverType;

class ToolGenericCover : public Tool {
public:
    ToolGenericCover(const CoverType& kind, bool clearChip);

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;

    bool firstContact = false;

private:
    void erase();
    void draw(double x, double y);

    const CoverType& kind_;
    bool clearChip_;
    PieceBounds bounds_;
    int32_t layer_;
};

}  // namespace match3
