#pragma once
// The primary view of a magic box: it draws nothing; the faces, the shines and the lid are
// objects of their own attached to it. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class MagicBoxView final : public CellLayerView {
public:
    static MagicBoxView* Make();

    void doOwnRender(GameField*, kestrel::Render2D&) override {}
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<MagicBoxView>;
    MagicBoxView() = default;
    ~MagicBoxView() override = default;
};

}  // namespace match3
