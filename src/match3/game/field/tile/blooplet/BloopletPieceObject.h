#pragma once
// The field object of a blooplet box's main piece: its view shows up to four blooplets, one
// per cell of the 2x2 block; each hit takes the lowest active one out, each growth brings one
// back. Pooled.
//
// Counts from the engine become blooplet indices: a count outside 0 to 4 is clamped when the
// object is made, and a growth of a full box or a loss from an empty one is ignored, each with
// a warning.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "math/Point2D.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BloopletPieceView;
class CoverBloopletPiece;

class BloopletPieceObject final : public CellLayerObject {
public:
    static BloopletPieceObject* Make(CoverBloopletPiece& piece);

    // At the block's centre; the view is not told.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void update(double dt) override;
    void grow();
    void destroyLevel();
    void runDestroy();
    // The blooplet taken out last, from 1.
    int32_t lastCollectedIndex() const { return lastCollectedIndex_; }
    // The centre of the cell of blooplet index - 1 (index from 1).
    void getPickupPosition(int32_t index, kestrel::Point2D& pt);
    void dispose() override;

    int32_t numActives() const { return numActives_; }
    BloopletPieceView* bloopletView() const;
    std::string className() const override { return "match3::BloopletPieceObject"; }

private:
    friend class kestrel::FreeList<BloopletPieceObject>;
    BloopletPieceObject() = default;
    ~BloopletPieceObject() override = default;

    int32_t numActives_ = 0;
    int32_t lastCollectedIndex_ = 1;
};

}  // namespace match3
