#pragma once
// Turns the saved id of a tile in an engine snapshot back into a tile of that kind. Each
// kind registers its saved id with the function that reads its construction keys from the
// archive's current object and makes the tile; an id no kind registered answers none.

#include <string_view>

namespace kestrel {
class IRead;
}  // namespace kestrel

namespace match3 {

class Tile;
class Field;

// The engine's registry; the level model has its own of the same name for level tiles.
namespace engine {

class TileRegistry {
public:
    static constexpr std::string_view BeltID = "belt";
    static constexpr std::string_view GumID = "gum";
    static constexpr std::string_view IceID = "ice";
    static constexpr std::string_view GoldenID = "golden";
    static constexpr std::string_view GrassID = "grass";
    static constexpr std::string_view RoadID = "road";
    static constexpr std::string_view JamID = "jam";

    using Factory = Tile* (*)(Field& field, kestrel::IRead& archive);

    // The tile of the saved id, or none for an unknown id; the caller then reads the rest of
    // its keys (`read`) and puts it into the cell's stack.
    static Tile* Make(Field& field, std::string_view id, kestrel::IRead& archive);
    // Names the kind of a saved id; a second registration of the id replaces the first.
    static void Register(std::string_view id, Factory factory);
};

}  // namespace engine
}  // namespace match3
