/*
 * Turns the id and keys of a stored chip into a shared chip kind, and stored chip data into a
 * pooled record. Kinds made here are built once, either together in Fixed or on first request in
 * the methods' own statics, and are never freed, so callers may hold their addresses. Read picks
 * the kind by id and leaves the other keys to small readers that run only for kinds that need
 * them. Unknown ids fail with LevelParseError, levels outside a table with LevelDataError.
 */
#include "match3/level/chip/ChipRegistry.h"

#include <array>
#include <string>

#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "serialize/IRead.h"

namespace match3 {
namespace {

// For example, "Food level" and -1 give "Food level '-1' is out of bounds".
std::string outOfBounds(const char* what, int32_t value) {
    return std::string(what) + " '" + std::to_string(value) + "' is out of bounds";
}

// Kinds made with the registry; they live for the whole process.
struct Fixed {
    ChipMundaneRegistry regulars{false};
    ChipMundaneRegistry fishy{true};
    const ChipType* diamond = new ChipType(ChipID::ID_DIAMOND);
    const ChipType* chocolate = new ChipType(ChipID::ID_CHOCOLATE);
    const ChipType* fish = new ChipType(ChipID::ID_FISH);
    const ChipType* magicChip = new ChipType(ChipID::ID_MAGICCHIP);
    const ChipType* altMine = new ChipType(ChipID::ID_ALTMINE);
    const ChipType* altBomb = new ChipType(ChipID::ID_ALTBOMB);
    const ChipType* altOmni = new ChipType(ChipID::ID_ALTOMNI);
    const ChipType* coin = new ChipType(ChipID::ID_COIN);
};

// Built on first use and never destroyed, so a kind stays valid even in destructors that run at
// exit.
Fixed& fixed() {
    static Fixed* f = new Fixed();
    return *f;
}

// Finds or makes the kind of one level. N is the table's size, so the table also sets the range:
// with N = 3, levels 0 to 2 pass and 3 throws. Callers name Kind explicitly because it can't be
// deduced from a lambda; once it is named, the lambda converts to the function pointer.
template <class Kind, size_t N>
const Kind& levelled(std::array<const Kind*, N>& table, int32_t level, const char* code,
                     const char* what, const Kind* (*make)(int32_t)) {
    // Checked while still signed; -1 cast to size_t would index far past the table.
    if (level < 0 || level >= static_cast<int32_t>(N))
        throw LevelDataError(code, outOfBounds(what, level));
    const Kind*& slot = table[static_cast<size_t>(level)];
    if (!slot)
        slot = make(level);
    return *slot;
}

}  // namespace

ChipMundaneRegistry& ChipRegistry::Regulars() {
    return fixed().regulars;
}
ChipMundaneRegistry& ChipRegistry::Fishy() {
    return fixed().fishy;
}
const ChipType& ChipRegistry::Diamond() {
    return *fixed().diamond;
}
const ChipType& ChipRegistry::Chocolate() {
    return *fixed().chocolate;
}
const ChipType& ChipRegistry::Fish() {
    return *fixed().fish;
}
const ChipType& ChipRegistry::MagicChip() {
    return *fixed().magicChip;
}
const ChipType& ChipRegistry::AltMine() {
    return *fixed().altMine;
}
const ChipType& ChipRegistry::AltBomb() {
    return *fixed().altBomb;
}
const ChipType& ChipRegistry::AltOmni() {
    return *fixed().altOmni;
}
const ChipType& ChipRegistry::Coin() {
    return *fixed().coin;
}

const ChipAltLine& ChipRegistry::AltLineH() {
    static const ChipAltLine* kind = new ChipAltLine(Direction::Horizontal);
    return *kind;
}

const ChipAltLine& ChipRegistry::AltLineV() {
    static const ChipAltLine* kind = new ChipAltLine(Direction::Vertical);
    return *kind;
}

// Goes by address: any direction object but Direction::Horizontal gives the vertical kind.
const ChipAltLine& ChipRegistry::AltLine(const Direction& direction) {
    return &direction == &Direction::Horizontal ? AltLineH() : AltLineV();
}

const ChipTypeClam& ChipRegistry::Clam(bool opened) {
    // Both kinds are made on the first call, whichever is asked for.
    static const ChipTypeClam* open = new ChipTypeClam(true);
    static const ChipTypeClam* closed = new ChipTypeClam(false);
    return opened ? *open : *closed;
}

const ChipFood& ChipRegistry::Food(int32_t level) {
    // The parentheses zero the array, and levelled takes a null slot to mean not made yet.
    static auto* table = new std::array<const ChipFood*, FoodLevelCount>();
    // The lambda calls the constructor here because it is private to ChipFood and its friend
    // ChipRegistry; the free function levelled has no access.
    return levelled<ChipFood>(*table, level, "invalid_food_level", "Food level",
                              [](int32_t l) -> const ChipFood* { return new ChipFood(l); });
}

const ChipWafer& ChipRegistry::Wafer(int32_t level) {
    static auto* table = new std::array<const ChipWafer*, WaferLevelCount>();
    return levelled<ChipWafer>(*table, level, "invalid_wafer_level", "Wafer level",
                               [](int32_t l) -> const ChipWafer* { return new ChipWafer(l); });
}

const ChipTypeEgg& ChipRegistry::Egg(int32_t level) {
    static auto* table = new std::array<const ChipTypeEgg*, EggLevelCount>();
    return levelled<ChipTypeEgg>(
        *table, level, "invalid_egg_level", "Egg level",
        [](int32_t l) -> const ChipTypeEgg* { return new ChipTypeEgg(l); });
}

const ChipTypeBird& ChipRegistry::Bird(int32_t state) {
    static auto* table = new std::array<const ChipTypeBird*, ChipTypeBird::STATE_MAX + 1>();
    // The message calls the state a level.
    return levelled<ChipTypeBird>(
        *table, state, "invalid_bird_state", "Bird level",
        [](int32_t s) -> const ChipTypeBird* { return new ChipTypeBird(s); });
}

const ChipType* ChipRegistry::Read(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    // A missing id is an error, checked before the comparisons below dereference it.
    if (!id)
        throw LevelParseError("invalid_chip_id", "invalid chip id 'null'");
    // These lambdas read a key only when called, so a key that the kind doesn't use is not looked
    // at. A missing key gives a regular chip, colour 0, vertical or level 0.
    const auto registry = [&]() -> ChipMundaneRegistry& {
        return read.readBoolean("fishy", false) ? Fishy() : Regulars();
    };
    const auto color = [&]() -> const Color& { return Color::Parse(read.readInt("color", 0)); };
    const auto direction = [&]() -> const Direction& {
        return read.readBoolean("dir", false) ? Direction::Horizontal : Direction::Vertical;
    };
    const auto level = [&] { return read.readInt("level", 0); };

    if (*id == ChipID::ID_NORMAL)
        return &registry().Normal(color());
    if (*id == ChipID::ID_MINE)
        return &registry().Mine(color());
    if (*id == ChipID::ID_BOMB)
        return &registry().Bomb(color());
    if (*id == ChipID::ID_TINT || *id == ChipID::ID_COLORING)
        return &registry().Tint(color());
    if (*id == ChipID::ID_LINE) {
        // Locals fix the order of the reads as "fishy", "color", "dir"; reads placed side by side
        // as arguments could run in either order.
        ChipMundaneRegistry& r = registry();
        const Color& c = color();
        return &r.Line(c, direction());
    }
    if (*id == ChipID::ID_OMNI || *id == ChipID::ID_MULTICOLOR)
        return &registry().Omni();
    if (*id == ChipID::ID_FISH) {
        // Older files: a coloured fish is the fishy plain chip of that colour.
        const Color& c = color();
        // Only Colorless, compared by address, gives the fish kind; with any other colour the
        // result is a normal chip from the fishy registry, whose id is "normal".
        return &c == &Color::Colorless ? &Fish() : &Fishy().Normal(c);
    }
    if (*id == ChipID::ID_CHOCOLATE)
        return &Chocolate();
    if (*id == ChipID::ID_DIAMOND)
        return &Diamond();
    if (*id == ChipID::ID_ALTMINE)
        return &AltMine();
    if (*id == ChipID::ID_ALTBOMB)
        return &AltBomb();
    if (*id == ChipID::ID_ALTOMNI)
        return &AltOmni();
    if (*id == ChipID::ID_COIN)
        return &Coin();
    if (*id == ChipID::ID_MAGICCHIP)
        return &MagicChip();
    if (*id == ChipID::ID_WAFER)
        return &Wafer(level());
    if (*id == ChipID::ID_FOOD)
        return &Food(level());
    if (*id == ChipID::ID_EGG)
        return &Egg(level());
    if (*id == ChipID::ID_COOKIE)
        return &ChipTypeCookie::Get(level());
    if (*id == ChipID::ID_BIRD)
        return &Bird(read.readInt("state", 0));
    if (*id == ChipID::ID_CHARACTER) {
        const std::optional<std::string> chr = read.readString("chr", std::nullopt);
        // A missing "chr" skips the lookup and ends in the same error as an unknown id, with null
        // in the message.
        Character* character = chr ? Character::Find(*chr) : nullptr;
        if (!character)
            throw LevelParseError("invalid_character_id",
                                  "invalid character id '" + chr.value_or("null") + "'");
        return &character->characterChip();
    }
    if (*id == ChipID::ID_FROG) {
        // "color" and "level" are read before "trait", the order in which storeData writes them;
        // Get then rejects a trait or level out of range.
        const Color& c = color();
        const int32_t l = level();
        return &ChipFrog::Get(c, read.readInt("trait", 0), l);
    }
    if (*id == ChipID::ID_SNAIL)
        return &ChipSnail::Get(color());
    if (*id == ChipID::ID_WATERFISH)
        return &ChipWaterFish::Get(color());
    if (*id == ChipID::ID_CLAM)
        return &Clam(read.readBoolean("opened", false));
    if (*id == ChipID::ID_GRASSBALL) {
        const int32_t l = level();
        return ChipTypeGrassBall::Get(read.readInt("type", 0), l);
    }
    if (*id == ChipID::ID_ALTLINE)
        return &AltLine(direction());
    throw LevelParseError("invalid_chip_id", "invalid chip id '" + *id + "'");
}

// The record comes from the container's free list through Make, so its holder ends its use with
// dispose, not delete.
ChipData* ChipRegistry::ReadData(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    // Tests that there is an id before using it. Here "snail" is the older container id, not the
    // snail chip of Read; both ids lead to the same reader.
    if (id && (*id == ChipID::ID_DATA_CONTAINER || *id == ChipID::ID_DATA_CONTAINER_COMPAT))
        return ChipDataContainer::Read(read);
    throw LevelParseError("invalid_chip_data",
                          "invalid chip data id '" + id.value_or("null") + "'");
}

}  // namespace match3
