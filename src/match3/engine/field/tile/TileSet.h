#pragma once
// A cell's tile stack from `top` through each tile's `next`, sorted by tile layer, one tile
// per layer.

#include <cstdint>

namespace match3 {

class Field;
class Tile;

class TileSet {
public:
    TileSet() = default;
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;

    // Inserts by layer; a taken layer raises "duplicate_tile".
    void put(Tile* tile);
    Tile* find(int32_t layer) const;
    // Disposes every tile and empties the stack.
    void reset();
    bool hasAny() const { return top != nullptr; }
    void onTurnBegins(Field& field);
    void onPreMove(Field& field);

    Tile* top = nullptr;
};

}  // namespace match3
