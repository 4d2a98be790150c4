#pragma once
// The view of a road tile, built or broken, at the layer TileRoad. Pooled.
//
// Not drawn yet: the road's pieces by its connection mask come with the tileset drawing.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class TileViewRoad final : public CellLayerView {
public:
    static TileViewRoad* Make(bool built);

    bool built() const { return built_; }
    void setBuilt(bool built) { built_ = built; }

    ObjectView* clone() const override { return Make(built_); }
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewRoad>;
    TileViewRoad() = default;
    ~TileViewRoad() override = default;

    bool built_ = false;
};

}  // namespace match3
