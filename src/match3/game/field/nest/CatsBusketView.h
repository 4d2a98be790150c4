#pragma once
// The picture of a cats basket ("Basket"); its shadow, fence, front and cats are effect
// objects of the basket object riding on this view. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CatsBusketView final : public CellLayerView {
public:
    static CatsBusketView* Make();

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    // A second dispose is refused ("double free").
    void dispose() override;

private:
    friend class kestrel::FreeList<CatsBusketView>;
    CatsBusketView() = default;
    ~CatsBusketView() override = default;
};

}  // namespace match3
