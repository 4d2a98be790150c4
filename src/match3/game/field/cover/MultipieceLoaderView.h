#pragma once
// The view of a piece of a multi-cell cover that is not its main piece: it is on the board,
// sorted with the effects, and draws nothing (the main piece's view draws the whole cover).
// Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class MultipieceLoaderView final : public CellLayerView {
public:
    static MultipieceLoaderView* Make();

    void doOwnRender(GameField*, kestrel::Render2D&) override {}
    ObjectView* clone() const override;
    // A second dispose is refused ("double free").
    void dispose() override;

private:
    friend class kestrel::FreeList<MultipieceLoaderView>;
    MultipieceLoaderView() = default;
    ~MultipieceLoaderView() override = default;
};

}  // namespace match3
