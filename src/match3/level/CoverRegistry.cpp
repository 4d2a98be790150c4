/*
 * Supplies cover kinds as shared const objects, by getter or from a serialized record, and hands
 * cover data records to their readers. The levelled blockers and most kinds without parameters sit
 * in one Kinds object, built whole at first use and never freed. Kinds with parameters come from
 * the Get or Read of their own type. The levelled getters and Read share levelled(), so a bad
 * level is refused alike from code and from a record. Read and ReadData choose by "id" and raise
 * LevelParseError when it is missing or unknown.
 */
#include "match3/level/CoverRegistry.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeBoomberry.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/cover/CoverTypeTrack.h"
#include "serialize/IRead.h"

namespace match3 {
namespace {

// One levelled blocker id: its layer, number of levels, the error raised for another level,
// and the kinds of levels 0 to count - 1.
struct Levelled {
    // Only a view, so the text it points to must outlive the table.
    std::string_view id;
    int32_t layer;
    // An exclusive bound: a level equal to count is refused.
    int32_t count;
    const char* code;
    // Ends with an opening quote; levelled() adds the number and the closing quote, so honey level
    // -1 reads: invalid honey level '-1'.
    const char* message;
    // Indexed by level, so it must hold exactly count entries.
    std::vector<const CoverTypeBlocker*> kinds;
};

// Positions in Kinds::levelled. The order must match the table() calls there, because a getter
// picks its entry by position alone. kLevelledCount stays last, as it gives the array its size.
enum LevelledIndex : size_t {
    kBounds,
    kHoney,
    kHoneyBee,
    kChocolate,
    kHotLava,
    kVolcano,
    kHotVolcano,
    kStone,
    kStatue,
    kFizzPurple,
    kFizzBlue,
    kFrozen,
    kLeaf,
    kRedButterfly,
    kVioletButterfly,
    kLevelledCount
};

// Makes one blocker per level, pushed in ascending order so that the position in kinds equals the
// level. A count of 3 gives levels 0, 1 and 2; although the constants passed in are named
// MaxLevel, the highest level is one below them.
Levelled table(std::string_view id, int32_t layer, int32_t count, const char* code,
               const char* message) {
    Levelled l{id, layer, count, code, message, {}};
    for (int32_t level = 0; level < count; ++level)
        l.kinds.push_back(new CoverTypeBlocker(id, layer, level));
    return l;
}

// The registry's kinds, made together at its first use; they live for the whole process.
struct Kinds {
    // Entries follow LevelledIndex. Too few of them would still compile and leave the last with an
    // empty id and a count of 0, so a new enum value needs its entry at the same place here.
    // Several ids share a layer, for example chocolate, hotlava, volcano and hotvolcano, so the
    // layer alone does not identify a blocker.
    std::array<Levelled, kLevelledCount> levelled{
        table(CoverType::ID_BOUNDS, CoverLayer::Bounds, CoverRegistry::BoundsMaxLevel,
              "invalid_bound_level", "invalid bound level '"),
        table(CoverType::ID_HONEY, CoverLayer::Honey, CoverRegistry::HoneyMaxLevel,
              "invalid_bound_level", "invalid honey level '"),
        table(CoverType::ID_HONEYBEE, CoverLayer::Honey, CoverRegistry::HoneyMaxLevel,
              "invalid_bound_level", "invalid honeybee level '"),
        table(CoverType::ID_CHOCOLATE, CoverLayer::Chocolate, CoverRegistry::ChocolateMaxLevel,
              "invalid_bound_level", "invalid chocolate level '"),
        table(CoverType::ID_HOTLAVA, CoverLayer::Chocolate, CoverRegistry::HotLavaMaxLevel,
              "invalid_bound_level", "invalid hotlava level '"),
        table(CoverType::ID_VOLCANO, CoverLayer::Chocolate, CoverRegistry::VolcanoMaxLevel,
              "invalid_bound_level", "invalid volcano level '"),
        table(CoverType::ID_HOTVOLCANO, CoverLayer::Chocolate, CoverRegistry::HotVolcanoMaxLevel,
              "invalid_bound_level", "invalid hotvolcano level '"),
        table(CoverType::ID_STONE, CoverLayer::Stone, CoverRegistry::StoneMaxLevel,
              "invalid_bound_level", "invalid stone level '"),
        table(CoverType::ID_STATUE, CoverLayer::Statue, CoverRegistry::StatueMaxLevel,
              "invalid_bound_level", "invalid statue level '"),
        table(CoverType::ID_FIZZPURPLE, CoverLayer::Fizz, CoverRegistry::FizzPurpleMaxLevel,
              "invalid_bound_level", "invalid fizz level '"),
        table(CoverType::ID_FIZZBLUE, CoverLayer::Fizz, CoverRegistry::FizzBlueMaxLevel,
              "invalid_bound_level", "invalid fizz level '"),
        table(CoverType::ID_FROZEN, CoverLayer::Frozen, CoverRegistry::FrozenMaxLevel,
              "invalid_bound_level", "invalid frozen level '"),
        table(CoverType::ID_LEAF, CoverLayer::Leaf, CoverRegistry::LeafMaxLevel,
              "invalid_leaft_level", "invalid leaf level '"),
        table(CoverType::ID_REDBUTTERFLY, CoverLayer::Butterfly, CoverRegistry::ButterflyMaxLevel,
              "invalid_bound_level", "invalid redbutterfly level '"),
        table(CoverType::ID_VIOLETBUTTERFLY, CoverLayer::Butterfly,
              CoverRegistry::ButterflyMaxLevel, "invalid_bound_level",
              "invalid violetbutterfly level '")};
    // The kinds from here on have no levels to choose from: the blockers are fixed at level 0, and
    // Read returns them without looking at a "level" field.
    const CoverTypeBlocker* gum = new CoverTypeBlocker(CoverType::ID_GUM, CoverLayer::Gum, 0);
    const CoverTypeBlocker* aquarium =
        new CoverTypeBlocker(CoverType::ID_AQUARIUM, CoverLayer::Aquarium, 0);
    const CoverTypeBlocker* recieverEnergycube =
        new CoverTypeBlocker(CoverType::ID_RECIEVER_ENERGYCUBE, CoverLayer::Reciever, 0);
    const CoverTypeBlocker* recieverJam =
        new CoverTypeBlocker(CoverType::ID_RECIEVER_JAM, CoverLayer::Reciever, 0);
    const CoverTypeBlocker* chest = new CoverTypeBlocker(CoverType::ID_CHEST, CoverLayer::Chest, 0);
    const CoverTypeBlocker* bank = new CoverTypeBlocker(CoverType::ID_BANK, CoverLayer::Chest, 0);
    const CoverTypeSimple* dog = new CoverTypeSimple(CoverType::ID_DOG, CoverLayer::SausageDog);
    const CoverTypeSimple* magicBox =
        new CoverTypeSimple(CoverType::ID_MAGICBOX, CoverLayer::MagicBox);
};

Kinds& kinds() {
    // The language runs this initialisation once, even when first calls come from several threads.
    // Since the object is never deleted, a reference kept by another static object stays valid
    // while the process shuts down.
    static Kinds* k = new Kinds();
    return *k;
}

// The one place where a level is checked against its table entry. The index is not checked, so it
// must come from LevelledIndex or from a loop over the array.
const CoverTypeBlocker& levelled(size_t index, int32_t level) {
    const Levelled& l = kinds().levelled[index];
    // Comes before the cast to size_t, which would turn a negative level into a huge index.
    if (level < 0 || level >= l.count)
        throw LevelParseError(l.code, l.message + std::to_string(level) + "'");
    return *l.kinds[static_cast<size_t>(level)];
}

// Never returns nullptr, so callers dereference the result directly. A missing side and an unknown
// one raise the same code; the message shows 'null' for the missing one and the text itself for
// the other.
const Side* readSide(kestrel::IRead& read, std::string_view key, const char* code,
                     const char* what) {
    const std::optional<std::string> id = read.readString(key, std::nullopt);
    const Side* side = id ? Side::Find(*id) : nullptr;
    if (!side)
        throw LevelParseError(code,
                              std::string("invalid ") + what + " '" + id.value_or("null") + "'");
    return side;
}

// Unlike readSide, this returns nullptr for a missing or unknown "dir". Each caller must test the
// result and raise the error code of its own cover.
const Direction* readDirection(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("dir", std::nullopt);
    return id ? Direction::Find(*id) : nullptr;
}

}  // namespace

// This getter and those after it return the same object on every call, so these kinds may be
// compared by address. Whichever of the Kinds getters runs first builds the whole set.
const CoverTypeBlocker& CoverRegistry::Gum() {
    return *kinds().gum;
}
const CoverTypeBlocker& CoverRegistry::Aquarium() {
    return *kinds().aquarium;
}
const CoverTypeBlocker& CoverRegistry::RecieverEnergycube() {
    return *kinds().recieverEnergycube;
}
const CoverTypeBlocker& CoverRegistry::RecieverJam() {
    return *kinds().recieverJam;
}
const CoverTypeBlocker& CoverRegistry::Chest() {
    return *kinds().chest;
}
const CoverTypeBlocker& CoverRegistry::Bank() {
    return *kinds().bank;
}
const CoverTypeSimple& CoverRegistry::Dog() {
    return *kinds().dog;
}
const CoverTypeSimple& CoverRegistry::MagicBox() {
    return *kinds().magicBox;
}
const CoverTypeCatsBusket& CoverRegistry::CatsBusket() {
    // Held in a static of its own instead of in Kinds, with the same lifetime: made at the first
    // call and never deleted.
    static const CoverTypeCatsBusket* kind = new CoverTypeCatsBusket();
    return *kind;
}

// The levelled getters differ only in the entry they name. A level outside that entry's range
// raises LevelParseError with the entry's code and message.
const CoverTypeBlocker& CoverRegistry::Bound(int32_t level) {
    return levelled(kBounds, level);
}
const CoverTypeBlocker& CoverRegistry::Honey(int32_t level) {
    return levelled(kHoney, level);
}
const CoverTypeBlocker& CoverRegistry::HoneyBee(int32_t level) {
    return levelled(kHoneyBee, level);
}
const CoverTypeBlocker& CoverRegistry::Chocolate(int32_t level) {
    return levelled(kChocolate, level);
}
const CoverTypeBlocker& CoverRegistry::HotLava(int32_t level) {
    return levelled(kHotLava, level);
}
const CoverTypeBlocker& CoverRegistry::Volcano(int32_t level) {
    return levelled(kVolcano, level);
}
const CoverTypeBlocker& CoverRegistry::HotVolcano(int32_t level) {
    return levelled(kHotVolcano, level);
}
const CoverTypeBlocker& CoverRegistry::Stone(int32_t level) {
    return levelled(kStone, level);
}
const CoverTypeBlocker& CoverRegistry::Statue(int32_t level) {
    return levelled(kStatue, level);
}
const CoverTypeBlocker& CoverRegistry::FizzPurple(int32_t level) {
    return levelled(kFizzPurple, level);
}
const CoverTypeBlocker& CoverRegistry::FizzBlue(int32_t level) {
    return levelled(kFizzBlue, level);
}
const CoverTypeBlocker& CoverRegistry::Frozen(int32_t level) {
    return levelled(kFrozen, level);
}
const CoverTypeBlocker& CoverRegistry::Leaf(int32_t level) {
    return levelled(kLeaf, level);
}
const CoverTypeBlocker& CoverRegistry::RedButterfly(int32_t level) {
    return levelled(kRedButterfly, level);
}
const CoverTypeBlocker& CoverRegistry::VioletButterfly(int32_t level) {
    return levelled(kVioletButterfly, level);
}

// From here on the getters only forward; making and keeping the objects, and judging the
// arguments, is left to each type's Get.
const CoverTypeSnake& CoverRegistry::Snake(int32_t type, bool mirror, bool flip,
                                           const Direction& direction, int32_t stripes) {
    return CoverTypeSnake::Get(type, mirror, flip, direction, stripes);
}
const CoverTypeGarden& CoverRegistry::Garden(int32_t color, bool flower) {
    return CoverTypeGarden::Get(color, flower);
}
const CoverTypeSausage& CoverRegistry::Sausage(const Side& side) {
    return CoverTypeSausage::Get(side);
}
const CoverTypeJewel& CoverRegistry::Jewel(const Color& color, int32_t count) {
    return CoverTypeJewel::Get(color, count);
}
const CoverTypeJewelSmall& CoverRegistry::JewelSmall(const Color& color, int32_t count) {
    return CoverTypeJewelSmall::Get(color, count);
}
const CoverTypeColoredStone& CoverRegistry::ColoredStone(const Color& color, int32_t level) {
    return CoverTypeColoredStone::Get(color, level);
}

// After "id", reads just the fields that the chosen kind uses. Absent numbers and flags fall back
// to defaults, while an absent side or direction is an error, because no default exists for it.
const CoverType& CoverRegistry::Read(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    if (!id)
        throw LevelParseError("invalid_cover_id", "invalid cover id 'null'");
    Kinds& k = kinds();
    // The table is searched first, and the position found doubles as the index for levelled(). An
    // absent "level" means 0, so a record with nothing but the id yields the lowest level.
    for (size_t i = 0; i < k.levelled.size(); ++i)
        if (*id == k.levelled[i].id)
            return levelled(i, read.readInt("level", 0));

    if (*id == CoverType::ID_GUM)
        return *k.gum;
    if (*id == CoverType::ID_AQUARIUM)
        return *k.aquarium;
    if (*id == CoverType::ID_RECIEVER_ENERGYCUBE)
        return *k.recieverEnergycube;
    if (*id == CoverType::ID_RECIEVER_JAM)
        return *k.recieverJam;
    if (*id == CoverType::ID_CHEST)
        return *k.chest;
    if (*id == CoverType::ID_BANK)
        return *k.bank;
    if (*id == CoverType::ID_DOG)
        return *k.dog;
    if (*id == CoverType::ID_MAGICBOX)
        return *k.magicBox;
    if (*id == CoverType::ID_CATSBUSKET)
        return CatsBusket();
    if (*id == CoverType::ID_ICECREAM)
        return CoverTypeIceCream::Get();
    if (*id == CoverType::ID_SNAKE) {
        const int32_t type = read.readInt("type", 0);
        const bool mirror = read.readBoolean("mirror", false);
        const bool flip = read.readBoolean("flip", false);
        const Direction* direction = readDirection(read);
        const int32_t stripes = read.readInt("stripes", 0);
        // Tested only after all the snake's fields have been read. The check must stay ahead of
        // the call, which dereferences the pointer.
        if (!direction)
            throw LevelParseError("invalid_snake_dir", "invalid snake direction");
        return CoverTypeSnake::Get(type, mirror, flip, *direction, stripes);
    }
    // Ducks, blooplet and cage have no entry in the levelled table, so their level goes to Get
    // without the range check made in levelled().
    if (*id == CoverType::ID_DUCKS)
        return CoverTypeDucks::Get(read.readInt("level", 0));
    if (*id == CoverType::ID_BLOOPLET)
        return CoverTypeBlooplet::Get(read.readInt("level", 0));
    if (*id == CoverType::ID_CAGE)
        return CoverTypeCage::Get(read.readInt("level", 0));
    if (*id == CoverType::ID_BUSH)
        return CoverTypeBush::Read(read);
    // The number comes from "active" here, not from "level".
    if (*id == CoverType::ID_BOOMBERRY)
        return CoverTypeBoomberry::Get(read.readInt("active", 0));
    if (*id == CoverType::ID_NEST) {
        const Direction* direction = readDirection(read);
        const int32_t mask = read.readInt("mask", 0);
        // The same test as for a snake, with a code of its own, so the error tells which cover had
        // the bad direction.
        if (!direction)
            throw LevelParseError("invalid_nest_dir", "invalid nest direction");
        return CoverTypeNest::Get(*direction, mask);
    }
    if (*id == CoverType::ID_GARDEN) {
        // Read into a local first because C++ does not fix the order in which arguments are
        // evaluated; "color" is thus always read before "flower". The number is passed on as it
        // is, without Color::Parse, and an absent "flower" counts as true.
        const int32_t color = read.readInt("color", 0);
        return CoverTypeGarden::Get(color, read.readBoolean("flower", true));
    }
    if (*id == CoverType::ID_SAUSAGE)
        return CoverTypeSausage::Get(
            *readSide(read, "side", "invalid_sausage_side", "sausage side"));
    if (*id == CoverType::ID_DRILL)
        return CoverTypeDrill::Read(read);
    // Both jewel ids carry the same fields, so they are read together and the id is compared again
    // to choose the type.
    if (*id == CoverType::ID_JEWEL || *id == CoverType::ID_JEWELSMALL) {
        // An absent colour becomes id 0, which Parse accepts as colorless. An id such as 7 raises
        // LevelDataError before "count" is read.
        const Color& color = Color::Parse(read.readInt("color", 0));
        const int32_t count = read.readInt("count", 0);
        if (*id == CoverType::ID_JEWEL)
            return CoverTypeJewel::Get(color, count);
        return CoverTypeJewelSmall::Get(color, count);
    }
    if (*id == CoverType::ID_COLOREDSTONE) {
        // Parsed in a statement of its own, so a bad colour is reported before the level is read.
        const Color& color = Color::Parse(read.readInt("color", 0));
        return CoverTypeColoredStone::Get(color, read.readInt("level", 0));
    }
    if (*id == CoverType::ID_TRACK) {
        // Two separate statements keep the order fixed: when both ends are bad, the error names
        // "from".
        const Side* from = readSide(read, "from", "invalid_track_side", "track side");
        const Side* to = readSide(read, "to", "invalid_track_side", "track side");
        return CoverTypeTrack::Get(*from, *to);
    }
    if (*id == CoverType::ID_MAGNET)
        return CoverTypeMagnet::Get(*readSide(read, "side", "invalid_magnet_side", "magnet side"));
    if (*id == CoverType::ID_BOOKSHELF) {
        // As with the garden, the local fixes the reading order. An absent "closed" counts as
        // true.
        const int32_t level = read.readInt("level", 0);
        return CoverTypeBookshelf::Get(level, read.readBoolean("closed", true));
    }
    // Reached when no branch matched. A new kind needs its branch above this line, or a row in the
    // levelled table, before records can name it.
    throw LevelParseError("invalid_cover_id", "invalid cover id '" + *id + "'");
}

// Reads the id and passes the same reader on, so each data reader continues in a record whose "id"
// has already been read. The ids accepted here are a separate, shorter list than those of Read: a
// kind such as honey has no data, and its id raises an error.
CoverData* CoverRegistry::ReadData(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    if (id) {
        if (*id == "catsbusket")
            return CoverDataCatsBusket::Read(read);
        if (*id == "aquarium")
            return CoverDataAquarium::Read(read);
        if (*id == "bank")
            return CoverDataBank::Read(read);
        if (*id == "drill")
            return CoverDataDrill::Read(read);
        if (*id == "icecream")
            return CoverDataIceCream::Read(read);
        if (*id == "magicbox")
            return CoverDataMagicBox::Read(read);
    }
    // Serves both failures: a missing id appears as 'null' in the message, an unknown one as its
    // own text.
    throw LevelParseError("invalid_cover_data",
                          "invalid cover data id '" + id.value_or("null") + "'");
}

}  // namespace match3
