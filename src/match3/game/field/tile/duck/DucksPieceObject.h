#pragma once
// The field object of a ducks block's main piece: a bath on the 2x2 block with its ducks in
// the arrangement the block's maximum picks. Each hit takes the last duck of the arrangement
// off with its flight ("DuckRemove" by its fly direction), leaves a collected-duck effect at
// its place for the score pickup, and shakes the bath and the ducks left, once until the tag
// "shake"/"ends" comes back. Pooled.
//
// The collected-duck effect waiting for its pickup is a generation-checked handle, so one
// the field disposed meanwhile reads as none. A saved block with more ducks than its
// maximum's arrangement takes the arrangement of the larger count, at most 8 ducks.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/effect/EffectHandle.h"
#include "match3/game/field/tile/CollectorPieceObject.h"
#include "match3/game/field/tile/duck/DuckBathObject.h"
#include "match3/game/field/tile/duck/DuckObject.h"
#include "match3/game/field/tile/duck/DuckResources.h"

namespace match3 {

class CoverDucksPiece;

class DucksPieceObject final : public CollectorPieceObject {
public:
    static constexpr int32_t MaxDucks = 8;
    static constexpr double ShakeStep = 0.05;

    static DucksPieceObject* Make(CoverDucksPiece& piece);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // At the centre of the 2x2 block, moved down by the global offset; the view is not told.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    kestrel::FXWrap* spawn();
    void destroyDuck();
    // The collected-duck effect of the last duck that left, once; none after.
    EffectObject* extractDetachedDuck();
    int32_t getFlyDirection() const { return lastDuckFlyDirection_; }
    void runDestroy();
    void notifyTag(const std::string& tag, const std::string& action) override;
    void destroy() override;
    void dispose() override;

    CoverDucksPiece* piece() const { return piece_; }
    const DuckResources::Layout& layout() const { return *layout_; }
    int32_t numDucks() const { return numDucks_; }
    int32_t maxDucks() const { return maxDucks_; }
    bool shaking() const { return shaking_; }
    DuckBathObject* bath() const { return bath_.get(); }
    size_t duckCount() const { return ducks_.size(); }
    // Null for a duck the field disposed meanwhile.
    DuckObject* duckAt(size_t i) const { return ducks_[i].get(); }
    std::string className() const override { return "match3::DucksPieceObject"; }

private:
    friend class kestrel::FreeList<DucksPieceObject>;
    DucksPieceObject() = default;
    ~DucksPieceObject() override = default;

    void shake();
    void dropParts();

    CoverDucksPiece* piece_ = nullptr;
    const DuckResources::Layout* layout_ = &DuckResources::Layout1;
    int32_t numDucks_ = 0;
    int32_t maxDucks_ = 0;
    bool shaking_ = false;
    int32_t lastDuckFlyDirection_ = 3;
    PooledHandle<DuckBathObject> bath_;
    std::vector<PooledHandle<DuckObject>> ducks_;
    EffectHandle detachedDuck_;
};

}  // namespace match3
