#pragma once
// The picture of an aquarium: "Aquarium", or "Aquarium_empty" while an endless aquarium has
// no open aquarium goal. Drawn at the sort layer Aquarium. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class AquariumView final : public CellLayerView {
public:
    static AquariumView* Make(int32_t level, bool infinite, bool empty);

    int32_t level() const { return level_; }
    void setLevel(int32_t level) { level_ = level; }
    bool infinite() const { return infinite_; }
    bool empty() const { return empty_; }
    void setEmpty(bool value) { empty_ = value; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<AquariumView>;
    AquariumView() = default;
    ~AquariumView() override = default;

    int32_t level_ = 0;
    bool infinite_ = false;
    bool empty_ = false;
};

}  // namespace match3
