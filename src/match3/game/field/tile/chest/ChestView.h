#pragma once
// The views of chests and banks: each draws its shared picture ("CoverChest", "CoverBank").
// The bank view keeps the bank's level only for its clone. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class ChestView final : public CellLayerView {
public:
    static ChestView* Make();

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<ChestView>;
    ChestView() = default;
    ~ChestView() override = default;
};

class BankView final : public CellLayerView {
public:
    static BankView* Make(int32_t level);

    int32_t level() const { return level_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<BankView>;
    BankView() = default;
    ~BankView() override = default;

    int32_t level_ = 0;
};

}  // namespace match3
