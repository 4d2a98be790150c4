#pragma once
// Finds the tile kinds by id and parameters, and reads a stored tile kind back.

#include <cstdint>

namespace kestrel {
class IRead;
}

namespace match3 {

class TileType;

class TileRegistry {
public:
    static const TileType& Gum();
    static const TileType& Jam();
    static const TileType& Golden(int32_t level);
    static const TileType& Ice(int32_t level);
    static const TileType& Road(int32_t mask, bool built);
    // The kind stored in the current object; none for "jam_receiver", which has no kind;
    // LevelParseError "invalid_tile_id" for any other unknown or absent id.
    static const TileType* Read(kestrel::IRead& read);
};

}  // namespace match3
