#pragma once
// The chip kinds: the two mundane registries, the single kinds, the levelled kinds and the
// reading of stored chip kinds and chip data. Kinds are made on first request (the mundane
// registries, single kinds, alt lines and clams together with the registry) and never freed.

#include <cstdint>

namespace kestrel {
class IRead;
}

namespace match3 {

class ChipAltLine;
class ChipData;
class ChipFood;
class ChipMundaneRegistry;
class ChipType;
class ChipTypeBird;
class ChipTypeClam;
class ChipTypeEgg;
class ChipWafer;
class Direction;

class ChipRegistry {
public:
    static constexpr int32_t FoodLevelCount = 3;
    static constexpr int32_t WaferLevelCount = 5;
    static constexpr int32_t EggLevelCount = 5;

    static ChipMundaneRegistry& Regulars();
    static ChipMundaneRegistry& Fishy();

    static const ChipType& Diamond();
    static const ChipType& Chocolate();
    static const ChipType& Fish();
    static const ChipType& MagicChip();
    static const ChipType& AltMine();
    static const ChipType& AltBomb();
    static const ChipType& AltOmni();
    static const ChipType& Coin();
    static const ChipAltLine& AltLineH();
    static const ChipAltLine& AltLineV();

    // LevelDataError "invalid_food_level", "invalid_wafer_level", "invalid_egg_level" and
    // "invalid_bird_state" outside their ranges.
    static const ChipFood& Food(int32_t level);
    static const ChipWafer& Wafer(int32_t level);
    static const ChipTypeEgg& Egg(int32_t level);
    static const ChipTypeBird& Bird(int32_t state);
    static const ChipTypeClam& Clam(bool opened);
    // AltLineH for horizontal, AltLineV for anything else.
    static const ChipAltLine& AltLine(const Direction& direction);

    // The kind stored in the current chip object; none for a grass ball outside its table.
    static const ChipType* Read(kestrel::IRead& read);
    // The chip data stored in the current "data" object.
    static ChipData* ReadData(kestrel::IRead& read);
};

}  // namespace match3
