#pragma once
// The primary view of a cage at its main piece: it draws nothing, as the back, the panda and
// the bars are child effect objects of the cage. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CagePieceView final : public CellLayerView {
public:
    static CagePieceView* Make();

    void doOwnRender(GameField*, kestrel::Render2D&) override {}
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<CagePieceView>;
    CagePieceView() = default;
    ~CagePieceView() override = default;
};

}  // namespace match3
