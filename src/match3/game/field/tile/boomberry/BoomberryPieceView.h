#pragma once
// The view of a boomberry block's main piece: the match's one shared plate picture
// ("BoomberryPlate") at its own matrix, on layer CoverBoomberryPlate. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BoomberryPieceView final : public CellLayerView {
public:
    static BoomberryPieceView* Make();
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<BoomberryPieceView>;
    BoomberryPieceView() = default;
    ~BoomberryPieceView() override = default;
};

}  // namespace match3
