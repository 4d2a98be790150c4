/*
 * Builds the table of goal kinds once, on first use, and answers lookups from it. build() lists
 * the kinds in a fixed order, leaving some without a type; provide() then fills those from the
 * mechanism types, after which the id index and the list of types are made. The steps depend on
 * that order, since the index points into the entries and the last check refuses a kind still
 * without a type. Lookups return pointers the registry owns, and an unknown id gives null.
 */
#include "match3/engine/goal/type/TaskTypeRegistry.h"

#include <map>
#include <memory>
#include <string>

#include "match3/engine/combo/Combo.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/BlockCoverTaskTypes.h"
#include "match3/engine/goal/type/instances/ObstacleChipTaskTypes.h"
#include "match3/engine/goal/type/instances/TaskTypeAnyBonus.h"
#include "match3/engine/goal/type/instances/TaskTypeBird.h"
#include "match3/engine/goal/type/instances/TaskTypeBound.h"
#include "match3/engine/goal/type/instances/TaskTypeChip.h"
#include "match3/engine/goal/type/instances/TaskTypeColor.h"
#include "match3/engine/goal/type/instances/TaskTypeCombo.h"
#include "match3/engine/goal/type/instances/TaskTypeCover.h"
#include "match3/engine/goal/type/instances/TaskTypeEnergycubeFlow.h"
#include "match3/engine/goal/type/instances/TaskTypeFishy.h"
#include "match3/engine/goal/type/instances/TaskTypeFossil.h"
#include "match3/engine/goal/type/instances/TaskTypeGum.h"
#include "match3/engine/goal/type/instances/TaskTypeHoneyBee.h"
#include "match3/engine/goal/type/instances/TaskTypeJamFlow.h"
#include "match3/engine/goal/type/instances/TaskTypeMechanism.h"
#include "match3/engine/goal/type/instances/TaskTypePlate.h"
#include "match3/engine/goal/type/instances/TaskTypeReceiver.h"
#include "match3/engine/goal/type/instances/TaskTypeTile.h"
#include "match3/engine/goal/type/instances/TaskTypeWalk.h"
#include "match3/level/Color.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {

namespace {

// dynamic_cast also accepts classes derived from Piece and turns null into null, so a null piece
// is simply no match. Naming both template arguments gives each kind a plain function to pass as
// its test.
template <class Piece, class Base>
bool IsA(const Base* piece) {
    return dynamic_cast<const Piece*>(piece) != nullptr;
}

using E = GoalEventType;
using ID = TaskTypeID;

// Owns the types and three views of them: entries holds the registration order, byId points into
// entries, and all repeats the type pointers in entry order. Nothing changes after the
// constructor, since Instance() hands the object out as const, and that keeps those pointers
// valid.
class Registry {
public:
    // Must not reach TaskTypeRegistry, directly or through MakeMechanismTaskTypes: Instance() is
    // still initialising its static here, and entering it again is undefined behaviour.
    Registry() {
        build();
        provide(MakeMechanismTaskTypes());
        // From here on entries must not grow: byId stores addresses of its elements, and a
        // reallocation would leave them dangling. emplace keeps the first entry if an id occurs
        // twice.
        for (TaskTypeRegistry::Entry& entry : entries)
            byId.emplace(entry.id, &entry);
        // An alias shares the entry of its main id, so a task found by alias is saved under the
        // main id. An alias equal to a known id changes nothing, and at() throws if the main id is
        // missing.
        for (const TaskTypeID::AltName& alt : TaskTypeID::AltNames)
            byId.emplace(alt.alias, byId.at(alt.id));
        // Catches a kind announced by later() that no provided type filled; without this, Get
        // would return null for it as if the id were unknown.
        for (const TaskTypeRegistry::Entry& entry : entries) {
            if (!entry.type)
                throw EngineInternalError("Goal kind '" + std::string(entry.id) +
                                          "' was registered without a task type");
            all.push_back(entry.type);
        }
    }

    // The types are heap objects behind unique_ptr, so pointers to them and the id text they hold
    // stay put while this vector grows.
    std::vector<std::unique_ptr<TaskType>> owned;
    std::vector<TaskTypeRegistry::Entry> entries;
    // Keys are views and own no text; they hold main ids as well as aliases.
    std::map<std::string_view, const TaskTypeRegistry::Entry*, std::less<>> byId;
    std::vector<TaskType*> all;

private:
    // Gives the entries of these ids (registered without a type so far) their types.
    void provide(std::vector<std::unique_ptr<TaskType>> types) {
        for (std::unique_ptr<TaskType>& type : types) {
            for (TaskTypeRegistry::Entry& entry : entries) {
                if (entry.id == type->id() && !entry.type) {
                    // Only an open entry is filled, in place, so the position in entries stays and
                    // the family given to later() gives way to the type's own class name.
                    entry = {type->id(), type->className(), type.get()};
                    break;
                }
            }
            // Moving the unique_ptr leaves the object where it is, so the pointer stored in the
            // entry stays good. A type that matched no open entry is owned as well, but lookups do
            // not find it.
            owned.push_back(std::move(type));
        }
    }
    template <class Family, class... Args>
    void add(std::string_view id, std::string_view family, Args&&... args) {
        // The type is made first, and the entry then takes its id from the type's own copy rather
        // than from the caller's text.
        owned.push_back(std::make_unique<Family>(id, std::forward<Args>(args)...));
        entries.push_back({owned.back()->id(), family, owned.back().get()});
    }
    // Keeps the id's place in the order for a type that provide() gives it.
    void later(std::string_view id, std::string_view family) {
        entries.push_back({id, family, nullptr});
    }
    // A kind is set by its event and its test together: Wafer and WaferX share the test and differ
    // in the event, ChipLayerDestroyed against ChipDestroy.
    void chip(std::string_view id, const GoalEventType& event, TaskTypeChip::ChipTest test,
              bool counts = true) {
        add<TaskTypeChip>(id, "TaskTypeChip", event, test, counts);
    }
    void bound(std::string_view id, const GoalEventType& event, int32_t type) {
        add<TaskTypeBound>(id, "TaskTypeBound", event, type);
    }
    void combo(std::string_view id, const Combo& combination) {
        add<TaskTypeCombo>(id, "TaskTypeCombo", combination);
    }
    void color(std::string_view id, const Color& c) { add<TaskTypeColor>(id, "TaskTypeColor", c); }
    void tile(std::string_view id, const GoalEventType& event, TaskTypeTile::TileTest test) {
        add<TaskTypeTile>(id, "TaskTypeTile", event, test);
    }
    // The event is fixed to PlateDestroy, so plate kinds can differ only in id and test.
    void plate(std::string_view id, TaskTypePlate::PlateTest test) {
        add<TaskTypePlate>(id, "TaskTypePlate", E::PlateDestroy, test);
    }

    // The order of these calls is the order of Entries() and All(), so moving a line reorders
    // both. Each id needs one line: byId would ignore a second one, while entries and all would
    // list it twice.
    void build() {
        add<TaskTypeAnyBonus>(ID::MakeBonus, "TaskTypeAnyBonus", TaskTypeAnyBonus::MAKE);
        add<TaskTypeAnyBonus>(ID::UseBonus, "TaskTypeAnyBonus", TaskTypeAnyBonus::USE);
        bound(ID::Chocolate, E::CoverLayerDestroyed, CoverBound::TYPE_CHOCOLATE);
        bound(ID::HotLava, E::CoverLayerDestroyed, CoverBound::TYPE_HOTLAVA);
        bound(ID::Stone, E::CoverLayerDestroyed, CoverBound::TYPE_STONE);
        // For the two fizz covers the plain id takes CoverDestroyed and the Layer id takes
        // CoverLayerDestroyed. Bound, Honey, Frozen, Stone, HotLava and Leaf do it the other way
        // round: the plain id takes the layer event and the one ending in X takes CoverDestroyed.
        bound(ID::FizzPurple, E::CoverDestroyed, CoverBound::TYPE_FIZZPURPLE);
        bound(ID::FizzPurpleLayer, E::CoverLayerDestroyed, CoverBound::TYPE_FIZZPURPLE);
        bound(ID::FizzBlue, E::CoverDestroyed, CoverBound::TYPE_FIZZBLUE);
        bound(ID::FizzBlueLayer, E::CoverLayerDestroyed, CoverBound::TYPE_FIZZBLUE);
        bound(ID::Bound, E::CoverLayerDestroyed, CoverBound::TYPE_BOUND);
        bound(ID::Honey, E::CoverLayerDestroyed, CoverBound::TYPE_HONEY);
        bound(ID::Frozen, E::CoverLayerDestroyed, CoverBound::TYPE_FROZEN);
        bound(ID::Aquarium, E::CoverLayerDestroyed, CoverBound::TYPE_AQUARIUM);
        bound(ID::Statue, E::CoverDestroyed, CoverBound::TYPE_STATUE);
        add<TaskTypeFishy>(ID::Bubble, "TaskTypeFishy");
        add<TaskTypeCover>(ID::Butterfly, "TaskTypeCover", E::CoverDestroyed,
                           IsA<CoverButterfly, Cover>);
        add<TaskTypeCover>(ID::Cats, "TaskTypeCover", E::CoverLayerDestroyed,
                           IsA<CoverCatsBusket, Cover>);
        chip(ID::Wafer, E::ChipLayerDestroyed, IsA<WaferChip, Chip>);
        chip(ID::Food, E::ChipLayerDestroyed, IsA<FoodChip, Chip>);
        chip(ID::Diamond, E::ChipDestroy, IsA<DiamondChip, Chip>);
        chip(ID::Mine, E::ChipDestroy, IsA<MineChip, Chip>);
        chip(ID::Line, E::ChipDestroy, IsA<LineChip, Chip>);
        chip(ID::Bomb, E::ChipDestroy, IsA<BombChip, Chip>);
        chip(ID::Omni, E::ChipDestroy, IsA<OmniChip, Chip>);
        chip(ID::Tint, E::ChipDestroy, IsA<TintChip, Chip>);
        chip(ID::Frog, E::ChipDestroy, IsA<FrogChip, Chip>);
        add<TaskTypeBird>(ID::Bird, "TaskTypeBird");
        chip(ID::Snail, E::ChipDestroy, IsA<SnailChip, Chip>);
        color(ID::Red, Color::Red);
        color(ID::Green, Color::Green);
        color(ID::Yellow, Color::Yellow);
        color(ID::Purple, Color::Purple);
        color(ID::Orange, Color::Orange);
        color(ID::Blue, Color::Blue);
        color(ID::Super, Color::Super);
        // Both orders of a pair are ids of their own but share one combination: MineLine and
        // LineMine are two types built on Combo::LineMine. The 25 ids thus cover 15 combinations,
        // and a new partner needs both orders.
        combo(ID::MineMine, Combo::MineMine);
        combo(ID::MineLine, Combo::LineMine);
        combo(ID::MineBomb, Combo::BombMine);
        combo(ID::MineOmni, Combo::OmniMine);
        combo(ID::MineTint, Combo::TintMine);
        combo(ID::LineMine, Combo::LineMine);
        combo(ID::LineLine, Combo::LineLine);
        combo(ID::LineBomb, Combo::BombLine);
        combo(ID::LineOmni, Combo::OmniLine);
        combo(ID::LineTint, Combo::TintLine);
        combo(ID::BombMine, Combo::BombMine);
        combo(ID::BombLine, Combo::BombLine);
        combo(ID::BombBomb, Combo::BombBomb);
        combo(ID::BombOmni, Combo::OmniBomb);
        combo(ID::BombTint, Combo::TintBomb);
        combo(ID::OmniMine, Combo::OmniMine);
        combo(ID::OmniLine, Combo::OmniLine);
        combo(ID::OmniBomb, Combo::OmniBomb);
        combo(ID::OmniOmni, Combo::OmniOmni);
        combo(ID::OmniTint, Combo::TintOmni);
        combo(ID::TintMine, Combo::TintMine);
        combo(ID::TintLine, Combo::TintLine);
        combo(ID::TintBomb, Combo::TintBomb);
        combo(ID::TintOmni, Combo::TintOmni);
        combo(ID::TintTint, Combo::TintTint);
        add<TaskTypeCover>(ID::Duck, "TaskTypeCover", E::CoverLayerDestroyed,
                           IsA<CoverDucksPiece, Cover>);
        add<TaskTypeReceiver>(ID::EnergycubeReceiver, "TaskTypeReceiver", E::CoverDestroyed,
                              CoverReciever::TYPE_ENERGYCUBE);
        add<TaskTypeFishy>(ID::Fish, "TaskTypeFishy");
        add<TaskTypeFossil>(ID::FossilFull, "TaskTypeFossil", TaskTypeFossil::COUNT_INSTANCES);
        add<TaskTypeFossil>(ID::FossilPiece, "TaskTypeFossil", TaskTypeFossil::COUNT_CELLS);
        add<TaskTypeGum>(ID::Gum, "TaskTypeGum");
        add<TaskTypeHoneyBee>(ID::HoneyBee, "TaskTypeHoneyBee");
        add<TaskTypeEnergycubeFlow>(ID::EnergyCube, "TaskTypeEnergycubeFlow");
        add<TaskTypeJamFlow>(ID::Jam, "TaskTypeJamFlow");
        add<TaskTypeReceiver>(ID::JamReceiver, "TaskTypeReceiver", E::CoverDestroyed,
                              CoverReciever::TYPE_JAM);
        // These five reuse the tests of Mine, Line, Bomb, Omni and Tint with the MakeBonus event,
        // and are the only chip kinds that pass false for counts.
        chip(ID::MakeMine, E::MakeBonus, IsA<MineChip, Chip>, false);
        chip(ID::MakeLine, E::MakeBonus, IsA<LineChip, Chip>, false);
        chip(ID::MakeBomb, E::MakeBonus, IsA<BombChip, Chip>, false);
        chip(ID::MakeOmni, E::MakeBonus, IsA<OmniChip, Chip>, false);
        chip(ID::MakeTint, E::MakeBonus, IsA<TintChip, Chip>, false);
        plate(ID::PlateBlocker, IsA<PlateBlocker, Plate>);
        plate(ID::PlateTripleBlocker, IsA<TripleBlocker, Plate>);
        add<TaskTypeWalk>(ID::Walk, "TaskTypeWalk");
        // Built on SnakeActivated instead of a destruction event; BoomBerry below does the same
        // with BoomberryActivated.
        add<TaskTypeCover>(ID::Snake, "TaskTypeCover", E::SnakeActivated,
                           IsA<CoverSnakePiece, Cover>);
        tile(ID::Golden, E::TileLayerDestroyed, IsA<TileEngineGold, Tile>);
        tile(ID::Grass, E::TileLayerDestroyed, IsA<TileEngineGrass, Tile>);
        tile(ID::Ice, E::TileLayerDestroyed, IsA<TileEngineIce, Tile>);
        chip(ID::Egg, E::ChipDestroy, IsA<EngineChipEgg, Chip>);
        chip(ID::Pearl, E::ChipDestroy, IsA<EngineChipClam, Chip>);
        chip(ID::WaterFish, E::ChipDestroy, IsA<EngineChipWaterFish, Chip>);
        add<TaskTypeCover>(ID::Flower, "TaskTypeCover", E::CoverLayerDestroyed,
                           IsA<CoverGarden, Cover>);
        // Sausage, Drill, Magnet, MagnetX and Dog get their types from provide(). If
        // MakeMechanismTaskTypes returns none for one of them, the constructor throws.
        later(ID::Sausage, "TaskTypeSausage");
        bound(ID::Leaf, E::CoverLayerDestroyed, CoverBound::TYPE_LEAF);
        add<TaskTypeCover>(ID::Bank, "TaskTypeCover", E::CoverDestroyed, IsA<CoverBank, Cover>);
        add<TaskTypeCover>(ID::BoomBerry, "TaskTypeCover", E::BoomberryActivated,
                           IsA<CoverBoomberryPiece, Cover>);
        later(ID::Drill, "TaskTypeCover");
        add<TaskTypeCover>(ID::Jewel, "TaskTypeCover", E::CoverLayerDestroyed,
                           IsA<CoverJewelBoxPiece, Cover>);
        add<TaskTypeCover>(ID::Blooplet, "TaskTypeCover", E::CoverLayerDestroyed,
                           IsA<CoverBloopletPiece, Cover>);
        add<TaskTypeBloopletBox>(ID::BloopletBox, "TaskTypeBloopletBox");
        add<TaskTypeGrassBall>(ID::GrassBall, "TaskTypeGrassBall", GrassBallChip::TYPE_NORMAL);
        add<TaskTypeGrassBall>(ID::GrassBallDouble, "TaskTypeGrassBall",
                               GrassBallChip::TYPE_DOUBLE);
        add<TaskTypeGrassBall>(ID::GrassBallPink, "TaskTypeGrassBall", GrassBallChip::TYPE_PINK);
        later(ID::Magnet, "TaskTypeMagnet");
        add<TaskTypeBook>(ID::Book, "TaskTypeBook");
        add<TaskTypeCage>(ID::Cage, "TaskTypeCage");
        add<TaskTypeIceCream>(ID::IceCream, "TaskTypeIceCream");
        chip(ID::Coin, E::ChipDestroy, IsA<CoinChip, Chip>);
        chip(ID::Cookie, E::ChipDestroy, IsA<CookieChip, Chip>);
        bound(ID::BoundX, E::CoverDestroyed, CoverBound::TYPE_BOUND);
        bound(ID::HotLavaX, E::CoverDestroyed, CoverBound::TYPE_HOTLAVA);
        bound(ID::StoneX, E::CoverDestroyed, CoverBound::TYPE_STONE);
        bound(ID::HoneyX, E::CoverDestroyed, CoverBound::TYPE_HONEY);
        bound(ID::FrozenX, E::CoverDestroyed, CoverBound::TYPE_FROZEN);
        tile(ID::GoldenX, E::TileDestroyed, IsA<TileEngineGold, Tile>);
        tile(ID::IceX, E::TileDestroyed, IsA<TileEngineIce, Tile>);
        plate(ID::PlateTripleBlockerX, IsA<TripleBlocker, Plate>);
        // Gum above has a family of its own, while this one is an ordinary tile kind tested for
        // TileEngineGum.
        tile(ID::GumX, E::TileDestroyed, IsA<TileEngineGum, Tile>);
        bound(ID::LeafX, E::CoverDestroyed, CoverBound::TYPE_LEAF);
        later(ID::MagnetX, "TaskTypeCover");
        chip(ID::WaferX, E::ChipDestroy, IsA<WaferChip, Chip>);
        add<TaskTypeMagicChip>(ID::MagicChip, "TaskTypeMagicChip");
        add<TaskTypeCover>(ID::ColoredStone, "TaskTypeCover", E::CoverDestroyed,
                           IsA<CoverColoredStone, Cover>);
        add<TaskTypeBush>(ID::Bush, "TaskTypeBush");
        later(ID::Dog, "TaskTypeSausageDog");
    }
};

// The static is built by the first caller, and the language makes other threads wait for it. If
// the constructor throws, the static stays unbuilt and the next call tries again.
const Registry& Instance() {
    static const Registry registry;
    return registry;
}

}  // namespace

// Callers choose what null means: GoalTask::Read throws, GoalTaskList::read skips the entry and
// GoalTaskSetup returns false.
TaskType* TaskTypeRegistry::Get(std::string_view id) {
    const Entry* entry = Find(id);
    return entry ? entry->type : nullptr;
}

// Accepts aliases too; the entry returned then carries the main id, not the one asked for.
const TaskTypeRegistry::Entry* TaskTypeRegistry::Find(std::string_view id) {
    const Registry& registry = Instance();
    auto it = registry.byId.find(id);
    return it == registry.byId.end() ? nullptr : it->second;
}

// Has one entry per registered kind in build() order, without aliases.
const std::vector<TaskTypeRegistry::Entry>& TaskTypeRegistry::Entries() {
    return Instance().entries;
}

const std::vector<TaskType*>& TaskTypeRegistry::All() {
    return Instance().all;
}

}  // namespace match3
