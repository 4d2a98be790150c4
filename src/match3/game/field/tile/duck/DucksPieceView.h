#pragma once
// The view of a ducks block's main piece: it draws nothing (the bath and the ducks draw
// themselves) and only carries the piece's layer and transforms. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class DucksPieceView final : public CellLayerView {
public:
    static DucksPieceView* Make();
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<DucksPieceView>;
    DucksPieceView() = default;
    ~DucksPieceView() override = default;
};

}  // namespace match3
