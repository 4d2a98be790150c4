#pragma once
// The cover kinds: the levelled blockers, the fixed kinds, factories of the kinds with
// parameters, and the reading of stored cover kinds and data records. Kinds are made at
// first use of the registry (tables and fixed kinds) or on their first request, and never
// freed.

#include <cstdint>

namespace kestrel {
class IRead;
}

namespace match3 {

class Color;
class CoverData;
class CoverType;
class CoverTypeBlocker;
class CoverTypeCatsBusket;
class CoverTypeColoredStone;
class CoverTypeGarden;
class CoverTypeJewel;
class CoverTypeJewelSmall;
class CoverTypeSausage;
class CoverTypeSimple;
class CoverTypeSnake;
class Direction;
class Side;

class CoverRegistry {
public:
    // Numbers of levels (levels run from 0 to the count - 1).
    static constexpr int32_t BoundsMaxLevel = 2;
    static constexpr int32_t HoneyMaxLevel = 6;
    static constexpr int32_t ChocolateMaxLevel = 1;
    static constexpr int32_t HotLavaMaxLevel = 2;
    static constexpr int32_t VolcanoMaxLevel = 1;
    static constexpr int32_t HotVolcanoMaxLevel = 1;
    static constexpr int32_t StoneMaxLevel = 5;
    static constexpr int32_t StatueMaxLevel = 3;
    static constexpr int32_t FizzPurpleMaxLevel = 4;
    static constexpr int32_t FizzBlueMaxLevel = 4;
    static constexpr int32_t FrozenMaxLevel = 2;
    static constexpr int32_t LeafMaxLevel = 2;
    static constexpr int32_t ButterflyMaxLevel = 4;

    static const CoverTypeBlocker& Gum();
    static const CoverTypeBlocker& Aquarium();
    static const CoverTypeBlocker& RecieverEnergycube();
    static const CoverTypeBlocker& RecieverJam();
    static const CoverTypeBlocker& Chest();
    static const CoverTypeBlocker& Bank();
    static const CoverTypeSimple& Dog();
    static const CoverTypeSimple& MagicBox();
    static const CoverTypeCatsBusket& CatsBusket();

    // The levelled blockers; a level outside 0..count-1 fails with a LevelParseError
    // ("invalid_bound_level", or "invalid_leaft_level" for the leaf).
    static const CoverTypeBlocker& Bound(int32_t level);
    static const CoverTypeBlocker& Honey(int32_t level);
    static const CoverTypeBlocker& HoneyBee(int32_t level);
    static const CoverTypeBlocker& Chocolate(int32_t level);
    static const CoverTypeBlocker& HotLava(int32_t level);
    static const CoverTypeBlocker& Volcano(int32_t level);
    static const CoverTypeBlocker& HotVolcano(int32_t level);
    static const CoverTypeBlocker& Stone(int32_t level);
    static const CoverTypeBlocker& Statue(int32_t level);
    static const CoverTypeBlocker& FizzPurple(int32_t level);
    static const CoverTypeBlocker& FizzBlue(int32_t level);
    static const CoverTypeBlocker& Frozen(int32_t level);
    static const CoverTypeBlocker& Leaf(int32_t level);
    static const CoverTypeBlocker& RedButterfly(int32_t level);
    static const CoverTypeBlocker& VioletButterfly(int32_t level);

    static const CoverTypeSnake& Snake(int32_t type, bool mirror, bool flip,
                                       const Direction& direction, int32_t stripes);
    // The colour is a garden colour number 0..3.
    static const CoverTypeGarden& Garden(int32_t color, bool flower);
    static const CoverTypeSausage& Sausage(const Side& side);
    static const CoverTypeJewel& Jewel(const Color& color, int32_t count);
    static const CoverTypeJewelSmall& JewelSmall(const Color& color, int32_t count);
    static const CoverTypeColoredStone& ColoredStone(const Color& color, int32_t level);

    // The kind stored in the current cover object; LevelParseError "invalid_cover_id" for an
    // unknown or absent id.
    static const CoverType& Read(kestrel::IRead& read);
    // The record stored in the current "data" object; LevelParseError "invalid_cover_data"
    // for an unknown or absent id.
    static CoverData* ReadData(kestrel::IRead& read);
};

}  // namespace match3
