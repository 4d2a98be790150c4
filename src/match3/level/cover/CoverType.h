#pragma once
// Base of the cover kinds: interned, immutable pieces that lie over the chip of a cell,
// compared by identity. A kind answers its layer and extent and stores "id" followed by its
// own keys. A multi-cell cover is stored once, in its anchor cell.

#include <cstdint>
#include <string>
#include <string_view>

#include "match3/level/PieceType.h"

namespace kestrel {
class IStore;
}

namespace match3 {

class PieceBounds;

class CoverType : public PieceType {
public:
    static constexpr std::string_view ID_BOUNDS = "bounds";
    static constexpr std::string_view ID_HONEY = "honey";
    static constexpr std::string_view ID_HONEYBEE = "honeybee";
    static constexpr std::string_view ID_CHOCOLATE = "chocolate";
    static constexpr std::string_view ID_HOTLAVA = "hotlava";
    static constexpr std::string_view ID_VOLCANO = "volcano";
    static constexpr std::string_view ID_HOTVOLCANO = "hotvolcano";
    static constexpr std::string_view ID_STONE = "stone";
    static constexpr std::string_view ID_STATUE = "statue";
    static constexpr std::string_view ID_FIZZPURPLE = "fizzpurple";
    static constexpr std::string_view ID_FIZZBLUE = "fizzblue";
    static constexpr std::string_view ID_FROZEN = "frozen";
    static constexpr std::string_view ID_LEAF = "leaf";
    static constexpr std::string_view ID_REDBUTTERFLY = "redButterfly";
    static constexpr std::string_view ID_VIOLETBUTTERFLY = "violetButterfly";
    static constexpr std::string_view ID_GUM = "gum";
    static constexpr std::string_view ID_AQUARIUM = "aquarium";
    static constexpr std::string_view ID_RECIEVER_ENERGYCUBE = "energy_cube_reciever";
    static constexpr std::string_view ID_RECIEVER_JAM = "jam_reciever";
    static constexpr std::string_view ID_CHEST = "chest";
    static constexpr std::string_view ID_BANK = "bank";
    static constexpr std::string_view ID_DOG = "dog";
    static constexpr std::string_view ID_MAGICBOX = "magicbox";
    static constexpr std::string_view ID_CATSBUSKET = "catsbusket";
    static constexpr std::string_view ID_ICECREAM = "icecream";
    static constexpr std::string_view ID_SNAKE = "snake";
    static constexpr std::string_view ID_GARDEN = "garden";
    static constexpr std::string_view ID_SAUSAGE = "sausage";
    static constexpr std::string_view ID_NEST = "nest";
    static constexpr std::string_view ID_DUCKS = "ducks";
    static constexpr std::string_view ID_BOOMBERRY = "boomberry";
    static constexpr std::string_view ID_BLOOPLET = "blooplet";
    static constexpr std::string_view ID_BOOKSHELF = "bookshelf";
    static constexpr std::string_view ID_CAGE = "cage";
    static constexpr std::string_view ID_BUSH = "bush";
    static constexpr std::string_view ID_JEWEL = "jewel";
    static constexpr std::string_view ID_JEWELSMALL = "jewelsmall";
    static constexpr std::string_view ID_COLOREDSTONE = "coloredstone";
    static constexpr std::string_view ID_DRILL = "drill";
    static constexpr std::string_view ID_MAGNET = "magnet";
    static constexpr std::string_view ID_TRACK = "track";

    using PieceType::PieceType;

    // The kind's CoverLayer.
    virtual int32_t getLayer() const = 0;
    // The kind's extent around its anchor cell; a single cell unless the kind spans more.
    virtual void getBounds(PieceBounds& out) const;
};

}  // namespace match3
