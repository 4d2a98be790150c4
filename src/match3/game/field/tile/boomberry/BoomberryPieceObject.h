#pragma once
// The field object of a boomberry block's main piece: a plate (its view) with eight berries,
// each an effect object riding on the piece's container, lit one by one as the engine counts
// the block's hits; the block charges when the last lights up, and at the explosion the
// berries leave the plate in a random order. Pooled.
//
// The random orders come from the platform's random source, never the engine's. A count
// from the engine above 8 (or below 0) is clamped with one warning.

#include <array>
#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/effect/EffectHandle.h"

namespace kestrel {
class FXWrap;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverBoomberryPiece;

class BoomberryPieceObject final : public CellLayerObject {
public:
    static constexpr int32_t Berries = 8;
    // In a frame of 228 units per two cells; point 0 is the plate's reference, point i + 1
    // berry i's place.
    struct Point {
        double x, y;
    };
    static constexpr std::array<Point, Berries + 1> Offsets{{{315, 1028},
                                                             {204, 908},
                                                             {429, 908},
                                                             {315, 941},
                                                             {204, 1008},
                                                             {429, 1005},
                                                             {315, 1048},
                                                             {204, 1109},
                                                             {423, 1109}}};
    static constexpr double StepSeconds = 0.015;

    // Berry i's place relative to the piece's container at the cell size.
    static Point BerryPosition(int32_t berry, double cellSize);
    // The j-th berry handled for a and b (b odd): (a + j b) mod 8.
    static std::array<int32_t, Berries> Order(int32_t a, int32_t b);

    static BoomberryPieceObject* Make(CoverBoomberryPiece& piece);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // At the block's centre; the view is not told.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void hideWaveSpawn() override;
    void activateNext();
    void charge();
    void explode();
    void spawn();
    kestrel::FXWrap* despawn();
    // The berry the next activation lights, berry 7 once all are lit.
    int32_t getLastActivated() const { return numActives_ < Berries - 1 ? numActives_ : 7; }
    void destroy() override;
    void dispose() override;

    int32_t numActives() const { return numActives_; }
    // Null for a berry the field disposed meanwhile.
    EffectObject* berry(int32_t i) const { return boomberries_[static_cast<size_t>(i)].get(); }
    std::string className() const override { return "match3::BoomberryPieceObject"; }

private:
    friend class kestrel::FreeList<BoomberryPieceObject>;
    BoomberryPieceObject() = default;
    ~BoomberryPieceObject() override = default;

    std::array<int32_t, Berries> randomOrder() const;
    void dropBerries();

    CoverBoomberryPiece* piece_ = nullptr;
    int32_t numActives_ = 0;
    std::array<EffectHandle, Berries> boomberries_;
};

}  // namespace match3
