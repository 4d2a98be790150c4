#pragma once
// The view of an ice cream block's main piece: it draws nothing (the base, top and balls
// draw themselves) and only carries the piece's layer and transforms. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class IceCreamPieceView final : public CellLayerView {
public:
    // Just under the base's back layer.
    static constexpr int32_t Layer = 250;

    static IceCreamPieceView* Make();
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<IceCreamPieceView>;
    IceCreamPieceView() = default;
    ~IceCreamPieceView() override = default;
};

}  // namespace match3
