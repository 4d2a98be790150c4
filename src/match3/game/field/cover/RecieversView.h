#pragma once
// The picture of a receiver: "CoverEnergyCubeReciever_1_1" for type 0 (energy cube),
// "CoverJamReciever_1_1" for any other type (jam). Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class RecieversView final : public CellLayerView {
public:
    static RecieversView* Make(int32_t type);

    int32_t type() const { return type_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    // A second dispose is refused ("double free").
    void dispose() override;

private:
    friend class kestrel::FreeList<RecieversView>;
    RecieversView() = default;
    ~RecieversView() override = default;

    int32_t type_ = 0;
};

}  // namespace match3
