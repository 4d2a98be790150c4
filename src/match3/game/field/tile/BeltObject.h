#pragma once
// The object of a conveyor belt piece: the belt picture (its primary view) and, one sort layer
// above it, the running arrows, which are drawn with the belt's order token, matrix and alpha.

#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BeltTile;
class TileViewBelt;
class TileViewBeltArrows;

class BeltObject final : public CellLayerObject {
public:
    static constexpr int32_t BeltLayer = 140;
    static constexpr int32_t ArrowsLayer = 142;

    static BeltObject* Make(const BeltTile& belt);

    TileViewBelt* beltView() const;
    TileViewBeltArrows* arrowsView() const { return arrows_; }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // The arrows follow their neighbours at once; the belt's own update is queued.
    void updateTile(int32_t row, int32_t column) override;
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void update(double dt) override;
    void prerender() override;
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::BeltObject"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<BeltObject>;
    BeltObject() = default;
    ~BeltObject() override = default;

    TileViewBeltArrows* arrows_ = nullptr;
};

}  // namespace match3
