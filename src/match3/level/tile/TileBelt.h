#pragma once
// A conveyor belt tile that carries chips across its cell from one side to another. All
// sixteen (from, to) pairs are kinds, equal sides included.

#include <cstdint>

#include "match3/level/tile/TileType.h"

namespace match3 {

class TileBelt : public TileType {
public:
    static constexpr int32_t DIR_RIGHT = 0;
    static constexpr int32_t DIR_DOWN = 1;
    static constexpr int32_t DIR_LEFT = 2;
    static constexpr int32_t DIR_UP = 3;

    // LevelDataError "invalid_belt_tile" for a side outside 0 to 3.
    static const TileBelt& Get(int32_t fromSide, int32_t toSide);

    int32_t getLayer() const override;
    int32_t from_side() const { return from_; }
    int32_t to_side() const { return to_; }

protected:
    void storeData(kestrel::IStore& store) const override;

private:
    TileBelt(int32_t fromSide, int32_t toSide);
    int32_t from_;
    int32_t to_;
};

}  // namespace match3
