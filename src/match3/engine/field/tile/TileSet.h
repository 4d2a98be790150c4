#pragma once
// A cell's tile stack from `top` through each tile's `next`, sorted by tile layer (lowest on
// top), one tile per layer. The stack owns its tiles: reset disposes them; an extracted tile
// belongs to whoever took it out.

#include <cstdint>

namespace match3 {

class EngineCell;
class Field;
class HitSource;
class Tile;

class TileSet {
public:
    explicit TileSet(EngineCell& cell) : cell_(cell) {}
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;

    // Inserts by layer; a taken layer raises "duplicate_tile" and changes nothing.
    void put(Tile* tile);
    // Unlinks a tile of this stack and clears its `next` and cell.
    void extract(Tile* tile);
    Tile* find(int32_t layer) const;
    // Disposes every tile, top first, and empties the stack; no report.
    void reset();
    bool hasAny() const { return top != nullptr; }
    bool canSeeThroughAll(Field& field) const;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const;
    // False when any tile rejects chocolate.
    bool willAcceptCoverGrow(Field& field) const;
    void onTurnBegins(Field& field);
    void onPreMove(Field& field);

    Tile* top = nullptr;

private:
    EngineCell& cell_;
};

}  // namespace match3
