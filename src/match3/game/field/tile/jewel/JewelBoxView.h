#pragma once
// The views of the two jewel boxes: each draws the match's one shared box picture
// ("CoverJewel_Box" or "CoverJewelSmall_Box") at its own matrix, on layer CoverJewelBox. No
// state; pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class JewelBoxView final : public CellLayerView {
public:
    static JewelBoxView* Make();
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<JewelBoxView>;
    JewelBoxView() = default;
    ~JewelBoxView() override = default;
};

class JewelSmallBoxView final : public CellLayerView {
public:
    static JewelSmallBoxView* Make();
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<JewelSmallBoxView>;
    JewelSmallBoxView() = default;
    ~JewelSmallBoxView() override = default;
};

}  // namespace match3
