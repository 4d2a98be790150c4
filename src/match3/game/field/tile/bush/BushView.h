#pragma once
// The view of a bush: the picture of its level from the bush pictures, or, while the
// destruction effect of a lost layer runs, that effect (12 px lower) in place of any picture.
// Pooled.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BushView final : public CellLayerView {
public:
    static constexpr double EffectOffsetY = 12;

    static BushView* Make(int32_t level);

    // A new particle effect from "GameField.Effects." + id, straight from the display
    // collection (a missing symbol warns there and gives no effect); an empty id disposes the
    // current one.
    void setEffect(GameField& field, const std::string& id);
    void destroyLayer() { --level_; }
    int32_t level() const { return level_; }
    kestrel::DisplayObject* effect() const { return effect_.get(); }

    void updateCellLayerView(GameField& field, double dt) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // The same level, no effect.
    ObjectView* clone() const override;
    void destroy() override;
    void dispose() override;

private:
    friend class kestrel::FreeList<BushView>;
    BushView() = default;
    ~BushView() override = default;

    void disposeEffect();

    int32_t level_ = 0;
    kestrel::DisplayObjectRef effect_;
};

}  // namespace match3
