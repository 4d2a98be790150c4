/*
 * Builds the editor's set of tools: under one id it keeps the owned tool and a descriptor made
 * from that tool, its icon, a signature text and an optional name. The constructor runs the group
 * methods once, in a fixed order, and they add entries through put and putLive. An id written
 * twice keeps the later entry, so the order of groups and loops decides what stands. Ids are
 * constants, come from lists scanned for a colour or number, or are joined from a prefix and a
 * number or name. A level is passed on counted from 0, while icons show it counted from 1.
 */
#include "match3/editor/canvas/tool/ToolTable.h"

#include <array>
#include <utility>

#include "match3/editor/canvas/tool/TagIndicator.h"
#include "match3/editor/canvas/tool/Tool.h"
#include "match3/editor/canvas/tool/ToolAquariumCover.h"
#include "match3/editor/canvas/tool/ToolBankCover.h"
#include "match3/editor/canvas/tool/ToolBelt.h"
#include "match3/editor/canvas/tool/ToolCellFallaway.h"
#include "match3/editor/canvas/tool/ToolCellType.h"
#include "match3/editor/canvas/tool/ToolChip.h"
#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/editor/canvas/tool/ToolChipFrog.h"
#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/editor/canvas/tool/ToolColorWeightClear.h"
#include "match3/editor/canvas/tool/ToolColorWeightCopier.h"
#include "match3/editor/canvas/tool/ToolColorWeightEdit.h"
#include "match3/editor/canvas/tool/ToolCover.h"
#include "match3/editor/canvas/tool/ToolCoverBlooplet.h"
#include "match3/editor/canvas/tool/ToolCoverBookshelf.h"
#include "match3/editor/canvas/tool/ToolCoverBoomberry.h"
#include "match3/editor/canvas/tool/ToolCoverCage.h"
#include "match3/editor/canvas/tool/ToolCoverCatsBusket.h"
#include "match3/editor/canvas/tool/ToolCoverDog.h"
#include "match3/editor/canvas/tool/ToolCoverDucks.h"
#include "match3/editor/canvas/tool/ToolCoverIceCream.h"
#include "match3/editor/canvas/tool/ToolCoverIceCreamPiece.h"
#include "match3/editor/canvas/tool/ToolCoverJewel.h"
#include "match3/editor/canvas/tool/ToolCoverJewelSmall.h"
#include "match3/editor/canvas/tool/ToolCoverMagnet.h"
#include "match3/editor/canvas/tool/ToolCoverNest.h"
#include "match3/editor/canvas/tool/ToolCoverSnake.h"
#include "match3/editor/canvas/tool/ToolCoverSnakeStripes.h"
#include "match3/editor/canvas/tool/ToolDiagGravity.h"
#include "match3/editor/canvas/tool/ToolDrillColor.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolDrillPriority.h"
#include "match3/editor/canvas/tool/ToolDrillSide.h"
#include "match3/editor/canvas/tool/ToolEggTag.h"
#include "match3/editor/canvas/tool/ToolEnergycube.h"
#include "match3/editor/canvas/tool/ToolEraser.h"
#include "match3/editor/canvas/tool/ToolFishyficate.h"
#include "match3/editor/canvas/tool/ToolFossil.h"
#include "match3/editor/canvas/tool/ToolGeneratorCopyPaste.h"
#include "match3/editor/canvas/tool/ToolGeneratorEdit.h"
#include "match3/editor/canvas/tool/ToolGeneratorRemove.h"
#include "match3/editor/canvas/tool/ToolGenericCover.h"
#include "match3/editor/canvas/tool/ToolGravityDraw.h"
#include "match3/editor/canvas/tool/ToolGravityRemove.h"
#include "match3/editor/canvas/tool/ToolGum.h"
#include "match3/editor/canvas/tool/ToolHand.h"
#include "match3/editor/canvas/tool/ToolHoney.h"
#include "match3/editor/canvas/tool/ToolHoneybee.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/editor/canvas/tool/ToolIconDrillCount.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/editor/canvas/tool/ToolLiquid.h"
#include "match3/editor/canvas/tool/ToolMagicBoxCover.h"
#include "match3/editor/canvas/tool/ToolMutator.h"
#include "match3/editor/canvas/tool/ToolPadlockDraw.h"
#include "match3/editor/canvas/tool/ToolPlate.h"
#include "match3/editor/canvas/tool/ToolPortalAdd.h"
#include "match3/editor/canvas/tool/ToolPortalRemove.h"
#include "match3/editor/canvas/tool/ToolReciever.h"
#include "match3/editor/canvas/tool/ToolRoadDraw.h"
#include "match3/editor/canvas/tool/ToolSnailTag.h"
#include "match3/editor/canvas/tool/ToolTag.h"
#include "match3/editor/canvas/tool/ToolTile.h"
#include "match3/editor/canvas/tool/ToolTrack.h"
#include "match3/editor/canvas/tool/ToolType.h"
#include "match3/editor/canvas/tool/ToolTypeDictionaries.h"
#include "match3/editor/canvas/tool/ToolZone.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "utils/StringUtils.h"

namespace match3 {

namespace {

std::string Text(std::string_view text) {
    return std::string(text);
}
// Without this overload a literal would go to the bool one, since pointer to bool is a standard
// conversion and ranks before the conversion to string_view; "none" would then read "true".
std::string Text(const char* text) {
    return text;
}
std::string Text(const std::string& text) {
    return text;
}
// A size_t argument would fit this overload and the bool one equally well and not compile, which
// is why the egg loop casts its level to int32_t.
std::string Text(int32_t value) {
    return std::to_string(value);
}
// Without this overload a bool would be promoted to int32_t and read 1 or 0.
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(const Color& color) {
    return std::string(color.getName());
}

// "Class(argument, ...)", or the class alone without arguments.
template <class... Args>
std::string Signature(std::string_view klass, const Args&... args) {
    std::string text(klass);
    // No arguments means no parentheses: "ToolHand" stays as it is, while "ToolGum" with 1 becomes
    // "ToolGum(1)".
    if constexpr (sizeof...(Args) > 0) {
        // The comma fold runs from left to right, so the arguments keep their order, and the
        // separator goes in once joined holds some text.
        std::string joined;
        ((joined += (joined.empty() ? "" : ", ") + Text(args)), ...);
        text += "(" + joined + ")";
    }
    return text;
}

// "Kind(arguments)", the text of a kind with parameters.
template <class... Args>
std::string Kind(std::string_view kind, const Args&... args) {
    // The result is nested as an argument of Signature: Kind("Garden", 0, true) gives "Garden(0,
    // true)", and the whole reads "ToolCover(Garden(0, true), true)".
    return Signature(kind, args...);
}

// A plain substring test with no word or digit boundaries: "1" is also found in an id with 10 or
// 21. Where a loop stops at the first match, the order of the id list therefore matters; where it
// does not, the last match written stands.
bool Contains(std::string_view id, std::string_view text) {
    return id.find(text) != std::string_view::npos;
}

// Two views cannot be joined with +, so both parts are copied into strings first.
std::string Key(std::string_view prefix, std::string_view rest) {
    return std::string(prefix) + std::string(rest);
}

std::string Capitalized(const Color& color) {
    return kestrel::StringUtils::CapitalizeFirst(std::string(color.getName()));
}

}  // namespace

// The groups are not independent: put replaces what an earlier group stored under the same id.
// Moving a call can change which tool an id gets, as with the fossil eraser, which two of the
// groups write.
ToolTable::ToolTable(CanvasWidget& owner) : owner_(owner) {
    chipTools();
    coverTools();
    pieceAndLineTools();
    tileAndCellTools();
    structureTools();
    generateAllIceTools();
    generateCatBusketTools();
    fixedLoops();
}

// Defined where Tool is a complete type, because destroying the owned tools through their
// unique_ptr needs that.
ToolTable::~ToolTable() = default;

// An unknown id gives null, so callers must test the result. Otherwise it points at the table's
// own entry, not at a copy.
const ToolDescriptor* ToolTable::find(std::string_view id) const {
    auto found = descriptors_.find(id);
    return found == descriptors_.end() ? nullptr : &found->second;
}

// The tool must not be null, as it is dereferenced at once. The id may be a view of a temporary
// string, since both maps store their own copy of it.
void ToolTable::put(std::string_view id, std::unique_ptr<Tool> tool, std::string signature,
                    IconFactory icon, std::optional<std::string> name) {
    // Taken before the pointer is moved away below; the tool itself stays at its address when
    // ownership moves, so the reference in the descriptor remains valid.
    Tool& made = *tool;
    // The descriptor first: the replaced tool goes only once nothing names it.
    descriptors_.insert_or_assign(
        std::string(id),
        ToolDescriptor(owner_, made, std::move(icon), std::move(signature), std::move(name)));
    // For an id already in use this assignment destroys the earlier tool, whose descriptor has
    // been replaced by now.
    tools_.insert_or_assign(std::string(id), std::move(tool));
}

namespace {

// The colour family of ids: the first colourless, then the first id naming each exact colour.
template <class Table, class Make>
void GenerateAllColorTool(Table& table, Make make, std::string_view kind, std::string_view symbol,
                          const auto& ids) {
    // The list must not be empty, and its first id must be the colourless one: it is taken by
    // position, without looking at its text. The colourless icon is an "Editor." symbol, the
    // coloured ones are "GameField." symbols.
    table(ids[0], make(Color::Colorless), Kind(kind, Color::Colorless),
          "Editor." + std::string(symbol) + "_Colorless");
    // Colours are the outer loop, so each colour gets at most one entry. A colour that no id names
    // adds nothing, and neither does an id that names no colour.
    for (const Color* color : Color::Exacts)
        for (size_t i = 1; i < ids.size(); ++i)
            if (Contains(ids[i], color->getName())) {
                // With the kind "Bomb", the symbol "ChipBomb" and a colour named red, the kind
                // text is "Bomb(red)" and the icon "GameField.ChipBomb_Red".
                table(ids[i], make(*color), Kind(kind, *color),
                      "GameField." + std::string(symbol) + "_" + Capitalized(*color));
                break;
            }
}

}  // namespace

namespace {

// The first id of the list naming each level n = l + 1 gets the kind of level l.
template <class Each>
void ForEachLevel(const auto& ids, int32_t count, Each each) {
    // With a count of 3 the ids are searched for "1", "2" and "3" in turn, and the callback gets
    // the levels 0, 1 and 2. A number that no id contains is skipped without notice.
    for (int32_t l = 0; l < count; ++l)
        for (std::string_view id : ids)
            if (Contains(id, std::to_string(l + 1))) {
                each(id, l);
                break;
            }
}

}  // namespace

// Most chips share the one tool class ToolChip and differ in the kind they point to. The local
// helpers below cover single chips, colour families and levels; tools with their own class go
// through put or putLive directly.
void ToolTable::chipTools() {
    using D = ToolTypeDictionaries;
    ChipMundaneRegistry& regulars = ChipRegistry::Regulars();
    auto chip = [this](std::string_view id, const ChipType* kind, const std::string& kindText,
                       std::string icon) {
        // The kind text is not derived from the kind, so the two must be changed together or the
        // signature will describe another chip.
        put(id, std::make_unique<ToolChip>(kind), Signature("ToolChip", kindText), std::move(icon));
    };
    chip(ToolType::ChipErazer, nullptr, "none", "Editor.ChipDelete");
    chip(ToolType::SuperChip, &regulars.Normal(Color::Super), Kind("Normal", Color::Super),
         "GameField.ChipSuper");
    // Adapts a function that returns a chip by reference to the pointer that chip stores. The
    // tools keep that pointer, so make must return objects that outlive the table, not
    // temporaries.
    auto family = [&](auto make, std::string_view kind, std::string_view symbol, const auto& ids) {
        GenerateAllColorTool(
            chip, [&](const Color& color) -> const ChipType* { return &make(color); }, kind, symbol,
            ids);
    };
    // The return type is spelled out here and in the families below because a deduced one would
    // drop the reference and return a copy, whose address cannot be taken.
    family([&](const Color& c) -> const ChipType& { return regulars.Normal(c); }, "Normal",
           "ChipRegular", D::ColorTools);
    family([&](const Color& c) -> const ChipType& { return regulars.LineHorizontal(c); },
           "LineHorizontal", "ChipLineH", D::ColorHorizontalTools);
    family([&](const Color& c) -> const ChipType& { return regulars.LineVertical(c); },
           "LineVertical", "ChipLineV", D::ColorVerticalTools);
    family([&](const Color& c) -> const ChipType& { return regulars.Bomb(c); }, "Bomb", "ChipBomb",
           D::ColorBombTools);
    chip(ToolType::ChipOmni, &regulars.Omni(), "Omni", "GameField.ChipOmni");
    family([&](const Color& c) -> const ChipType& { return regulars.Tint(c); }, "Tint", "ChipTint",
           D::ColorOmniTools);
    family([&](const Color& c) -> const ChipType& { return regulars.Mine(c); }, "Mine", "ChipMine",
           D::ColorMineTools);
    family([&](const Color& c) -> const ChipType& { return ChipWaterFish::Get(c); }, "WaterFish",
           "ChipWaterFish", D::ColorWaterFishTools);

    // Snails: every id naming a colour, not only the first.
    const auto& snails = D::ColorSnailTools;
    // ToolChipSnail is made from a colour instead of a chip kind, so snails cannot use the family
    // helper and repeat its pattern: first id colourless, the rest matched by colour name.
    put(snails[0], std::make_unique<ToolChipSnail>(Color::Colorless),
        Signature("ToolChipSnail", Color::Colorless), "Editor.ChipSnail_Colorless");
    for (const Color* color : Color::Exacts)
        for (size_t i = 1; i < snails.size(); ++i)
            if (Contains(snails[i], color->getName()))
                put(snails[i], std::make_unique<ToolChipSnail>(*color),
                    Signature("ToolChipSnail", *color),
                    "GameField.ChipSnail_" + Capitalized(*color));
    // putLive takes a function that builds the icon from the tool itself and the canvas resources,
    // where put is given the name of a symbol. The function receives the tool as its own class, so
    // it can call members that Tool lacks.
    putLive(ToolType::SnailTagIndicator, std::make_unique<ToolSnailTag>(),
            Signature("ToolSnailTag"), [](ToolSnailTag& tool, CanvasResources& resources) {
                return kestrel::DisplayObjectRef(
                    ToolChipSnail::CreateSnailTagIndicator(resources, tool));
            });

    // Eggs: the id at each position gets its level.
    for (size_t l = 0; l < D::EggTools.size(); ++l)
        put(D::EggTools[l], std::make_unique<ToolChipEgg>(int32_t(l)),
            Signature("ToolChipEgg", int32_t(l)),
            "GameField.ChipEgg_" + std::to_string(l + 1) + "_1");
    putLive(
        ToolType::EggTagIndicator, std::make_unique<ToolEggTag>(), Signature("ToolEggTag"),
        [](ToolEggTag& tool, CanvasResources& resources) {
            return kestrel::DisplayObjectRef(ToolChipEgg::CreateEggTagIndicator(resources, tool));
        });

    chip(ToolType::ChipClamOpen, &ChipRegistry::Clam(true), Kind("Clam", true),
         "GameField.ChipClam_Open");
    chip(ToolType::ChipClamClosed, &ChipRegistry::Clam(false), Kind("Clam", false),
         "GameField.ChipClam_Closed");
    chip(ToolType::ChipDiamond, &ChipRegistry::Diamond(), "Diamond", "GameField.ChipDiamond");
    put(ToolType::Fishyficate, std::make_unique<ToolFishyficate>(), Signature("ToolFishyficate"),
        "Editor.ChipSpecialRegular_Colorless");
    // ToolMutator recognises a cell's mutator by address, so the object given here must be the
    // very one that cells refer to; an equal copy would not be found when a drag is to remove it.
    put(ToolType::Mutator, std::make_unique<ToolMutator>(CellMutator::MakeFishy),
        Signature("ToolMutator", Text("MakeFishy"), ToolLayer::Chip.id),
        "Editor.AddonTrophyAttach");
    // The layer is passed because it differs from the default, Chip, which the other mutator tools
    // take. The signature names the layer for all of them, so it must follow if a layer changes.
    put(ToolType::RecieverEraser,
        std::make_unique<ToolMutator>(CellMutator::EraserReciever, ToolLayer::Cover),
        Signature("ToolMutator", Text("EraserReciever"), ToolLayer::Cover.id),
        "Editor.ReceiverEraser");
    put(ToolType::VolcanoEraser, std::make_unique<ToolMutator>(CellMutator::EraserVolcano),
        Signature("ToolMutator", Text("EraserVolcano"), ToolLayer::Chip.id), "Editor.VolcanoErase");
    // The ids count from 0 and the icons from 1: "frog_0" shows "GameField.ChipFrog_1", and
    // "frog_4" shows "GameField.ChipFrog_5". Frogs have no colour, hence the null.
    for (int32_t k = 0; k < 5; ++k)
        put("frog_" + std::to_string(k), std::make_unique<ToolChipFrog>(0, k, nullptr),
            Signature("ToolChipFrog", 0, k, Text("none")),
            "GameField.ChipFrog_" + std::to_string(k + 1));

    // Frog tongues: a "super" id ends each colour's scan, so it is written once per colour.
    const auto& tongues = D::FrogTounguesTools;
    put(tongues[0], std::make_unique<ToolChipFrog>(-1, -1, &Color::Colorless),
        Signature("ToolChipFrog", -1, -1, Color::Colorless), "Editor.ChipFrog_Tongue_Colorless");
    for (const Color* color : Color::Exacts)
        for (size_t i = 1; i < tongues.size(); ++i) {
            // Tested before the colour name, and the scan ends here, so an id listed after the
            // first "super" one gets no tool. Each further colour writes the same entry again,
            // replacing an equal one.
            if (tongues[i].starts_with("super")) {
                put(tongues[i], std::make_unique<ToolChipFrog>(-1, -1, &Color::Super),
                    Signature("ToolChipFrog", -1, -1, Color::Super),
                    "GameField.ChipFrog_Tongue_Super");
                break;
            }
            // There is no break after a match, so several ids naming one colour all get a tool.
            if (Contains(tongues[i], color->getName()))
                put(tongues[i], std::make_unique<ToolChipFrog>(-1, -1, color),
                    Signature("ToolChipFrog", -1, -1, *color),
                    "GameField.ChipFrog_Tongue_" + Capitalized(*color));
        }

    chip(ToolType::ChipBear, &Character::Bear().characterChip(), "Bear", "GameField.ChipBear");
    // Levelled chips: the first id naming each level.
    auto levelled = [&](const auto& ids, int32_t count, std::string_view prefix, auto make,
                        std::string_view kind) {
        // For food, level 0 takes the first id containing "1" and gets the kind text "Food(0)" and
        // the icon "GameField.ChipFood_1_1".
        ForEachLevel(ids, count, [&](std::string_view id, int32_t l) {
            chip(id, &make(l), Kind(kind, l), std::string(prefix) + std::to_string(l + 1) + "_1");
        });
    };
    levelled(
        D::ChipFoodTools, ChipRegistry::FoodLevelCount, "GameField.ChipFood_",
        [](int32_t l) -> const ChipType& { return ChipRegistry::Food(l); }, "Food");
    levelled(
        D::WaferTools, ChipRegistry::WaferLevelCount, "GameField.ChipWafer_",
        [](int32_t l) -> const ChipType& { return ChipRegistry::Wafer(l); }, "Wafer");
    put(ToolType::EnergyCube, std::make_unique<ToolEnergycube>(), Signature("ToolEnergycube"),
        "GameField.Energycube");
    // Both birds are one kind at two levels: level 0 goes with the icon ending in 1, the sleepy
    // level 1 with the one ending in 2.
    chip(ToolType::Bird, &ChipRegistry::Bird(0), Kind("Bird", 0), "GameField.ChipBird_1");
    chip(ToolType::SleepyBird, &ChipRegistry::Bird(1), Kind("Bird", 1), "GameField.ChipBird_2");
    chip(ToolType::Coin, &ChipRegistry::Coin(), "Coin", "GameField.ChipCoin");
    chip(ToolType::MagicChip, &ChipRegistry::MagicChip(), "MagicChip", "Editor.ChipMagicChip");
}

void ToolTable::coverTools() {
    using D = ToolTypeDictionaries;
    using R = CoverRegistry;
    // The flag goes both to the tool and into the signature, so two covers of the same kind that
    // differ in it can be told apart by their text.
    auto cover = [this](std::string_view id, const CoverType* kind, const std::string& kindText,
                        bool clearChip, std::string icon) {
        put(id, std::make_unique<ToolCover>(kind, clearChip),
            Signature("ToolCover", kindText, clearChip), std::move(icon));
    };
    // Levelled covers: the first id naming each level.
    auto levelled = [&](const auto& ids, int32_t count, std::string_view prefix,
                        std::string_view suffix, const CoverType& (*make)(int32_t),
                        std::string_view kind, bool clearChip) {
        // Stone at level 1 gets "Stone(1)" and "GameField.CoverStone_2_1". The suffix is a
        // parameter because some icons, such as those of hot lava, end at the level number.
        ForEachLevel(ids, count, [&](std::string_view id, int32_t l) {
            cover(id, &make(l), Kind(kind, l), clearChip,
                  std::string(prefix) + std::to_string(l + 1) + std::string(suffix));
        });
    };
// Wraps a registry function in a lambda without captures, which converts to the plain function
// pointer that levelled takes. The wrapper also lets the function itself return a type derived
// from CoverType. It relies on the local alias R, so it is undefined again once the last levelled
// call is done.
#define GEMVALE_COVER_LEVEL(name) [](int32_t l) -> const CoverType& { return R::name(l); }
    cover(ToolType::CoverErazer, nullptr, "none", true, "Editor.CoverDelete");
    levelled(D::StoneTools, R::StoneMaxLevel, "GameField.CoverStone_", "_1",
             GEMVALE_COVER_LEVEL(Stone), "Stone", true);
    cover(ToolType::Chocolate, &R::Chocolate(0), Kind("Chocolate", 0), true,
          "Editor.CoverChocolate");
    levelled(D::HotLavaTools, R::HotLavaMaxLevel, "Editor.CoverHotLava_", "",
             GEMVALE_COVER_LEVEL(HotLava), "HotLava", true);
    cover(ToolType::VolcanoChocolate, &R::Volcano(0), Kind("Volcano", 0), true,
          "GameField.CoverVolcanoChocolate_1_1");
    cover(ToolType::VolcanoHotLava, &R::HotVolcano(0), Kind("HotVolcano", 0), true,
          "GameField.CoverVolcanoHotLava_1_1");
    levelled(D::FizzPurpleTools, R::FizzPurpleMaxLevel, "GameField.CoverFizzPurple_", "_1",
             GEMVALE_COVER_LEVEL(FizzPurple), "FizzPurple", true);
    levelled(D::FizzBlueTools, R::FizzBlueMaxLevel, "GameField.CoverFizzBlue_", "_1",
             GEMVALE_COVER_LEVEL(FizzBlue), "FizzBlue", true);
    levelled(D::StatueTools, R::StatueMaxLevel, "GameField.CoverStatue_", "_1",
             GEMVALE_COVER_LEVEL(Statue), "Statue", true);
    // Bounds, frozen and the honey bees pass false for the flag, unlike the other levelled covers
    // here.
    levelled(D::ChainsTools, R::BoundsMaxLevel, "Editor.CoverBound_", "_1",
             GEMVALE_COVER_LEVEL(Bound), "Bound", false);
    levelled(D::FrozenTools, R::FrozenMaxLevel, "GameField.Frozen_", "_1",
             GEMVALE_COVER_LEVEL(Frozen), "Frozen", false);

    // Honey: every id naming a level; then its eraser, the bee editor and the bees.
    for (int32_t l = 0; l < R::HoneyMaxLevel; ++l)
        for (std::string_view id : D::HoneyTools)
            if (Contains(id, std::to_string(l + 1)))
                put(id, std::make_unique<ToolHoney>(l, false), Signature("ToolHoney", l, false),
                    "Editor.CoverHoney_" + std::to_string(l + 1));
    // Honey is erased through a cell mutator, so this tool paints a mutator onto cells of the
    // selected wave and does not edit covers itself.
    put(ToolType::HoneyEraser, std::make_unique<ToolMutator>(CellMutator::EraserHoney),
        Signature("ToolMutator", Text("EraserHoney"), ToolLayer::Chip.id), "Editor.HoneyErase");
    put(ToolType::HoneyBeeEditor, std::make_unique<ToolHoneybee>(), Signature("ToolHoneybee"),
        "Editor.HoneybeeEdit");
    levelled(D::HoneyBeeTools, R::HoneyMaxLevel, "Editor.CoverHoneyBee_", "_1",
             GEMVALE_COVER_LEVEL(HoneyBee), "HoneyBee", false);

    // Butterflies: levels 1 to 3 from the field's assets, level 4 from the editor's.
    levelled(D::RedButterfliesTools, 3, "GameField.CoverRedButterfly_", "_1",
             GEMVALE_COVER_LEVEL(RedButterfly), "RedButterfly", true);
    // The count of 3 above stops at index 2, so index 3 is added by hand with its own id and an
    // icon that has no level number.
    cover(ToolType::RedButterfly4, &R::RedButterfly(3), Kind("RedButterfly", 3), true,
          "Editor.CoverRedButterfly");
    levelled(D::VioletButterfliesTools, 3, "GameField.CoverVioletButterfly_", "_1",
             GEMVALE_COVER_LEVEL(VioletButterfly), "VioletButterfly", true);
    cover(ToolType::VioletButterfly4, &R::VioletButterfly(3), Kind("VioletButterfly", 3), true,
          "Editor.CoverVioletButterfly");
#undef GEMVALE_COVER_LEVEL

    put(ToolType::TileGum, std::make_unique<ToolGum>(1), Signature("ToolGum", 1),
        "GameField.TileGum_1_1");
    put(ToolType::CoverGum, std::make_unique<ToolGum>(2), Signature("ToolGum", 2),
        "GameField.CoverGum_1_1");
    // The 2 is ToolReciever::JAM and the 1 below is ToolReciever::ENERGYCUBE. The flag makes
    // painting remove the cell's chip first, and erasing reset it.
    put(ToolType::JamReciever, std::make_unique<ToolReciever>(2, true),
        Signature("ToolReciever", 2, true), "GameField.CoverJamReciever_1_1");
    put(ToolType::EnergyCubeReciever, std::make_unique<ToolReciever>(1, true),
        Signature("ToolReciever", 1, true), "GameField.CoverEnergyCubeReciever_1_1");
    cover(ToolType::AquariumInfinite, &R::Aquarium(), "Aquarium", true, "GameField.Aquarium");
    cover(ToolType::Leaf_1, &R::Leaf(0), Kind("Leaf", 0), false, "Editor.CoverLeaf_1_tool");
    cover(ToolType::Leaf_2, &R::Leaf(1), Kind("Leaf", 1), false, "Editor.CoverLeaf_2_tool");
    cover(ToolType::Chest, &R::Chest(), "Chest", true, "GameField.CoverChest");

    putLive(ToolType::DrillCount, std::make_unique<ToolDrillCount>(), Signature("ToolDrillCount"),
            [](ToolDrillCount& tool, CanvasResources& resources) {
                // The result of getIcon is converted explicitly to the type the icon function
                // returns; the aquarium and bank tools below return theirs from createIcon as it
                // is.
                return kestrel::DisplayObjectRef(tool.getIcon(resources));
            });
    put(ToolType::DrillPriority, std::make_unique<ToolDrillPriority>(),
        Signature("ToolDrillPriority"), "Editor.DrillPriority");

    putLive(ToolType::AquariumFinite, std::make_unique<ToolAquariumCover>(),
            Signature("ToolAquariumCover"),
            [](ToolAquariumCover& tool, CanvasResources& resources) {
                return tool.createIcon(resources);
            });
    putLive(
        ToolType::Bank, std::make_unique<ToolBankCover>(), Signature("ToolBankCover"),
        [](ToolBankCover& tool, CanvasResources& resources) { return tool.createIcon(resources); });
}

// These tools need no argument beyond a direction for the nests, so the entries are written out
// one by one. The class name alone is their signature, and it must be kept equal to the class that
// is made.
void ToolTable::pieceAndLineTools() {
    put(ToolType::Duck, std::make_unique<ToolCoverDucks>(), Signature("ToolCoverDucks"),
        "Editor.CoverDuck_tool");
    put(ToolType::Boomberry, std::make_unique<ToolCoverBoomberry>(),
        Signature("ToolCoverBoomberry"), "Editor.Boomberry_tool");
    put(ToolType::Blooplet, std::make_unique<ToolCoverBlooplet>(), Signature("ToolCoverBlooplet"),
        "Editor.ToolBlooplet");
    put(ToolType::Bookshelf, std::make_unique<ToolCoverBookshelf>(),
        Signature("ToolCoverBookshelf"), "Editor.CoverBookshelf");
    put(ToolType::Cage, std::make_unique<ToolCoverCage>(), Signature("ToolCoverCage"),
        "Editor.CoverCage");
    put(ToolType::SnakeHead, std::make_unique<ToolCoverSnake>(), Signature("ToolCoverSnake"),
        "Editor.Snake_head");
    put(ToolType::SnakeStripe, std::make_unique<ToolCoverSnakeStripes>(),
        Signature("ToolCoverSnakeStripes"), "Editor.Snake_stripe");
    put(ToolType::SausageDog, std::make_unique<ToolCoverDog>(), Signature("ToolCoverDog"),
        "Editor.CoverDog");
    put(ToolType::Track, std::make_unique<ToolTrack>(), Signature("ToolTrack"), "Editor.TrackHor");
    put(ToolType::Magnet, std::make_unique<ToolCoverMagnet>(), Signature("ToolCoverMagnet"),
        "Editor.Magnet");
    put(ToolType::NestHorizontal, std::make_unique<ToolCoverNest>(Direction::Horizontal),
        Signature("ToolCoverNest", Text("Horizontal")), "Editor.NestHorizontal");
    put(ToolType::NestVertical, std::make_unique<ToolCoverNest>(Direction::Vertical),
        Signature("ToolCoverNest", Text("Vertical")), "Editor.NestVertical");
}

void ToolTable::tileAndCellTools() {
    auto tile = [this](std::string_view id, const TileType* kind, const std::string& kindText,
                       std::string icon) {
        put(id, std::make_unique<ToolTile>(kind), Signature("ToolTile", kindText), std::move(icon));
    };
    put(ToolType::SoftErazer, std::make_unique<ToolEraser>(0), Signature("ToolEraser", 0),
        "Editor.Eraser");
    put(ToolType::HardErazer, std::make_unique<ToolEraser>(1), Signature("ToolEraser", 1),
        "Editor.Trash");
    tile(ToolType::TileErazer, nullptr, "none", "Editor.TileDelete");
    // A null cell type makes this the eraser, and the signature shows it as "none", as for the
    // chip, cover, tile and plate erasers.
    put(ToolType::CellErazer, std::make_unique<ToolCellType>(nullptr, false),
        Signature("ToolCellType", Text("none"), false), "Editor.CellDelete");
    put(ToolType::CellTypeNormal, std::make_unique<ToolCellType>(&CellType::Normal, false),
        Signature("ToolCellType", Text("Normal"), false), "Editor.CellTypeNormal");
    put(ToolType::CellTypeFallAway, std::make_unique<ToolCellFallaway>(),
        Signature("ToolCellFallaway"), "GameField.ArrowFallaway");
    put(ToolType::CellTypeFallThrough, std::make_unique<ToolCellType>(&CellType::Fallthrough, true),
        Signature("ToolCellType", Text("Fallthrough"), true), "Editor.CellTypeFallthrough");
    put(ToolType::ColorsEdit, std::make_unique<ToolColorWeightEdit>(),
        Signature("ToolColorWeightEdit"), "Editor.ColorsEdit");
    put(ToolType::ColorsClear, std::make_unique<ToolColorWeightClear>(),
        Signature("ToolColorWeightClear"), "Editor.ColorsClear");
    // One class serves both ids: 0 stands for copying and 1 for pasting. The generator pair
    // further on uses the same numbers.
    put(ToolType::ColorsCopy, std::make_unique<ToolColorWeightCopier>(0),
        Signature("ToolColorWeightCopier", 0), "Editor.ColorsCopy");
    put(ToolType::ColorsPaste, std::make_unique<ToolColorWeightCopier>(1),
        Signature("ToolColorWeightCopier", 1), "Editor.ColorsPaste");
    tile(ToolType::Grass1, &TileRegistry::Golden(0), Kind("Golden", 0), "GameField.Grass_1_1");
    tile(ToolType::Grass2, &TileRegistry::Golden(1), Kind("Golden", 1), "GameField.Grass_2_1");
    tile(ToolType::PinkGrass, &TileGrass::Instance(), "TileGrass", "GameField.PinkGrass");
    tile(ToolType::TileJam, &TileRegistry::Jam(), "Jam", "Editor.TileJam");
    // The flag is the kind of road the tool writes: true for built, false for broken. The two ids
    // need separate tools because the flag is fixed when a tool is made.
    put(ToolType::Road, std::make_unique<ToolRoadDraw>(true), Signature("ToolRoadDraw", true),
        "Editor.RoadTool");
    put(ToolType::RoadBroken, std::make_unique<ToolRoadDraw>(false),
        Signature("ToolRoadDraw", false), "Editor.RoadBrokenTool");
    put(ToolType::Belt, std::make_unique<ToolBelt>(), Signature("ToolBelt"),
        "Editor.TileBeltStraight");
    put(ToolType::Hand, std::make_unique<ToolHand>(), Signature("ToolHand"), "Editor.IconHand");
}

void ToolTable::structureTools() {
    // The last argument is the optional name. The zone, tag adding and padlock tools are the
    // entries that pass one; "tag_add" has no counterpart on the removing tool.
    put(ToolType::IconZone, std::make_unique<ToolZone>(), Signature("ToolZone"), "Editor.IconZone",
        "zone");
    put(ToolType::TagAdd, std::make_unique<ToolTag>(true), Signature("ToolTag", true),
        "Editor.ToolTagAdd", "tag_add");
    put(ToolType::TagRemove, std::make_unique<ToolTag>(false), Signature("ToolTag", false),
        "Editor.ToolTagRemove");
    put(ToolType::PadlockDraw, std::make_unique<ToolPadlockDraw>(), Signature("ToolPadlockDraw"),
        "Editor.ToolPadlockDraw", "padlock_draw");
    put(ToolType::GeneratorEdit, std::make_unique<ToolGeneratorEdit>(),
        Signature("ToolGeneratorEdit"), "Editor.CellTypeGenerator");
    put(ToolType::GeneratorRemove, std::make_unique<ToolGeneratorRemove>(),
        Signature("ToolGeneratorRemove"), "Editor.CellTypeGeneratorRemove");
    put(ToolType::GeneratorCopy, std::make_unique<ToolGeneratorCopyPaste>(0),
        Signature("ToolGeneratorCopyPaste", 0), "Editor.GeneratorCopy");
    put(ToolType::GeneratorPaste, std::make_unique<ToolGeneratorCopyPaste>(1),
        Signature("ToolGeneratorCopyPaste", 1), "Editor.GeneratorPaste");
    // The escaped quotes are part of the signature, which reads ToolGravityDraw("draw") with the
    // quotes in it, as do the portal signatures below.
    put(ToolType::GravityDraw, std::make_unique<ToolGravityDraw>(ToolGravityDraw::Mode::Draw),
        Signature("ToolGravityDraw", Text("\"draw\"")), "Editor.GravityIcon");
    put(ToolType::GravityAdd, std::make_unique<ToolGravityDraw>(ToolGravityDraw::Mode::Add),
        Signature("ToolGravityDraw", Text("\"add\"")), "Editor.GravityIconAdd");
    put(ToolType::GravityRemove, std::make_unique<ToolGravityRemove>(),
        Signature("ToolGravityRemove"), "Editor.GravityIconRemove");
    struct Diagonal {
        std::string_view id;
        int32_t gravity;
        const char* icon;
    };
    // The values combine four corner bits: left top 1, left bottom 2, right top 4 and right bottom
    // 8. A side is the sum of its two corners, so left is 1 + 2 = 3, top 1 + 4 = 5, right 4 + 8 =
    // 12 and bottom 2 + 8 = 10. None is 0, and auto is 16, a bit outside the corners. The icon
    // text is joined to "Editor.GravityDia".
    static constexpr std::array<Diagonal, 10> diagonals{{
        {ToolType::GravityDiaAuto, 16, "Auto"},
        {ToolType::GravityDiaNone, 0, "None"},
        {ToolType::GravityDiaLeftTop, 1, "LeftTop"},
        {ToolType::GravityDiaLeftBottom, 2, "LeftBottom"},
        {ToolType::GravityDiaRightTop, 4, "RightTop"},
        {ToolType::GravityDiaRightBottom, 8, "RightBottom"},
        {ToolType::GravityDiaLeft, 3, "Left"},
        {ToolType::GravityDiaTop, 5, "Top"},
        {ToolType::GravityDiaRight, 12, "Right"},
        {ToolType::GravityDiaBottom, 10, "Bottom"},
    }};
    for (const Diagonal& diagonal : diagonals)
        put(diagonal.id, std::make_unique<ToolDiagGravity>(diagonal.gravity),
            Signature("ToolDiagGravity", diagonal.gravity),
            std::string("Editor.GravityDia") + diagonal.icon);
    put(ToolType::PortalAdd, std::make_unique<ToolPortalAdd>("normal"),
        Signature("ToolPortalAdd", Text("\"normal\"")), "Editor.PortalIconAdd");
    // ToolPortalRemove takes no type and removes portals by cell and side, so this id and the belt
    // one below behave alike and also share their icon.
    put(ToolType::PortalRemove, std::make_unique<ToolPortalRemove>(), Signature("ToolPortalRemove"),
        "Editor.PortalIconRemove");
    put(ToolType::BeltPortalAdd, std::make_unique<ToolPortalAdd>("belt"),
        Signature("ToolPortalAdd", Text("\"belt\"")), "Editor.PortalIconAddBelt");
    put(ToolType::BeltPortalRemove, std::make_unique<ToolPortalRemove>(),
        Signature("ToolPortalRemove"), "Editor.PortalIconRemove");
    auto plate = [this](std::string_view id, const PlateType* kind, const std::string& kindText,
                        std::string icon) {
        put(id, std::make_unique<ToolPlate>(kind), Signature("ToolPlate", kindText),
            std::move(icon));
    };
    plate(ToolType::PlateBlocker, &PlateRegistry::Blocker(), "Blocker", "GameField.PlateBlocker");
    // The joined id is a temporary string that reaches put as a view; it lives until the call
    // ends, and put copies it. Level 0 becomes "triple_blocker_1" with the kind text
    // "TripleBlocker(0)".
    for (int32_t l = 0; l < PlateRegistry::TripleBlockerMaxLevel; ++l)
        plate("triple_blocker_" + std::to_string(l + 1), &PlateRegistry::TripleBlocker(l),
              Kind("TripleBlocker", l), "GameField.TripleBlocker_" + std::to_string(l + 1));
    plate(ToolType::PlateSolid, &PlateRegistry::Solid(), "Solid", "Editor.PlateSolid");
    // Without a plate kind ToolPlate is not directional: it ignores the side under the touch's
    // start and takes the one under the pointer at every move.
    plate(ToolType::PlateDelete, nullptr, "none", "Editor.PlateDelete");
    putFossilEraser();
}

// Called by the structure group and again after the fossil loops. The second call replaces
// whatever stands under the id by then, so the eraser holds it in the end even if one of the
// fossil ids is the same.
void ToolTable::putFossilEraser() {
    put(ToolType::FossilErazer, std::make_unique<ToolFossil>(nullptr, FossilRotation::Base),
        Signature("ToolFossil", Text("none"), Text("Base")), "Editor.IconFossil_remove");
}

void ToolTable::generateAllIceTools() {
    put(ToolType::Ice1, std::make_unique<ToolTile>(&TileRegistry::Ice(0)),
        Signature("ToolTile", Kind("Ice", 0)), "GameField_light.TileIce_1");
    put(ToolType::Ice2, std::make_unique<ToolTile>(&TileRegistry::Ice(1)),
        Signature("ToolTile", Kind("Ice", 1)), "Editor.TileIce_2");
    auto fossils = [this](const auto& ids, const FossilRotation& rotation,
                          std::string_view rotationText, std::string_view suffix) {
        // There is no break in the scan, and the types go in ascending order, so a later match
        // replaces an earlier one. For an id containing "12" the types at index 0 and 1 match
        // first through "1" and "2"; if there are twelve types, index 11 then matches "12" and
        // stands. Adding a break or turning the order round would give such ids the wrong fossil.
        for (size_t k = 0; k < FossilType::All.size(); ++k) {
            // The list holds pointers, and the tool is given the address of the type it refers to,
            // not of this local reference.
            const FossilType& type = *FossilType::All[k];
            for (std::string_view id : ids)
                if (Contains(id, std::to_string(k + 1)))
                    put(id, std::make_unique<ToolFossil>(&type, rotation),
                        Signature("ToolFossil", type.id, rotationText),
                        "Editor.IconFossil_" + std::string(type.id) + std::string(suffix));
        }
    };
    fossils(ToolTypeDictionaries::FossilTools, FossilRotation::Base, "Base", "");
    // The rotated ids are a separate list, and their icons carry the suffix "_r" after the
    // fossil's id.
    fossils(ToolTypeDictionaries::FossilRTools, FossilRotation::RotateLeft, "RotateLeft", "_r");
    putFossilEraser();
}

void ToolTable::generateCatBusketTools() {
    // No colour and the colour Colorless are different things here: the basket tool is made
    // without a colour, while the colourless cat gets a pointer to Color::Colorless.
    put(ToolType::Basket, std::make_unique<ToolCoverCatsBusket>(),
        Signature("ToolCoverCatsBusket", Text("none")), "Editor.CatBasket_tool");
    put(ToolType::ColorlessCat, std::make_unique<ToolCoverCatsBusket>(&Color::Colorless),
        Signature("ToolCoverCatsBusket", Color::Colorless), "Editor.Gray_cat");
    // The whole list is scanned, from its first id, and every id naming the colour gets a tool. A
    // colour named red would get the icon "Editor.Red_cat".
    for (const Color* color : Color::Exacts)
        for (std::string_view id : ToolTypeDictionaries::ColorCatsTools)
            if (Contains(id, color->getName()))
                put(id, std::make_unique<ToolCoverCatsBusket>(color),
                    Signature("ToolCoverCatsBusket", *color),
                    "Editor." + Capitalized(*color) + "_cat");
}

// Unlike the groups that search id lists, most ids here are joined from a prefix and a number or
// name, so an entry exists for every pass of a loop. A changed prefix or colour name changes the
// ids directly.
void ToolTable::fixedLoops() {
    using R = CoverRegistry;
    // For i = 0 the flower and the empty garden get their prefixes followed by "1", the kinds
    // "Garden(0, true)" and "Garden(0, false)", and icons ending in "_1".
    for (int32_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        put(Key(ToolType::GardenFlowerPrefix, n),
            std::make_unique<ToolCover>(&R::Garden(i, true), true),
            Signature("ToolCover", Kind("Garden", i, true), true), "Editor.CoverGardenFlower_" + n);
        put(Key(ToolType::GardenEmptyPrefix, n),
            std::make_unique<ToolCover>(&R::Garden(i, false), true),
            Signature("ToolCover", Kind("Garden", i, false), true), "Editor.CoverGardenEmpty_" + n);
    }
    for (int32_t type = 0; type < 6; ++type)
        putLive("paint_liquid_" + std::to_string(type + 1), std::make_unique<ToolLiquid>(type),
                Signature("ToolLiquid", type), [](ToolLiquid& tool, CanvasResources& resources) {
                    return tool.getIcon(resources);
                });
    // Generic in the tool so that one function serves both the colour and the side drills, which
    // are different classes with a getIcon of their own.
    auto drill = [](auto& tool, CanvasResources& resources) {
        return kestrel::DisplayObjectRef(tool.getIcon(resources));
    };
    // The first entry of Color::ALL is left out on purpose of the start index 1; every later one
    // gets a drill.
    for (size_t i = 1; i < Color::ALL.size(); ++i) {
        const Color& color = *Color::ALL[i];
        putLive(Key(ToolType::DrillPrefix, color.getName()),
                std::make_unique<ToolDrillColor>(color), Signature("ToolDrillColor", color), drill);
    }
    // Sides share DrillPrefix with the colours above, so a side id equal to a colour name would
    // replace that colour's drill.
    for (const Side* side : {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top})
        putLive(Key(ToolType::DrillPrefix, side->id), std::make_unique<ToolDrillSide>(*side),
                Signature("ToolDrillSide", side->id), drill);
    for (const Color* color : Color::Exacts)
        put(Key(ToolType::JewelPrefix, color->getName()), std::make_unique<ToolCoverJewel>(*color),
            Signature("ToolCoverJewel", *color), "Editor.CoverJewel_" + Text(*color));
    for (const Color* color : Color::Exacts)
        put(Key(ToolType::JewelSmallPrefix, color->getName()),
            std::make_unique<ToolCoverJewelSmall>(*color), Signature("ToolCoverJewelSmall", *color),
            "Editor.CoverJewelSmall_" + Text(*color));
    struct GrassBall {
        std::string_view prefix;
        const char* symbol;
    };
    // The position in this array is the kind number handed to ChipTypeGrassBall::Get, so the
    // entries must not be reordered on their own.
    static constexpr std::array<GrassBall, 3> grassBalls{{
        {ToolType::GrassBallNormalPrefix, "GameField.ChipGrassBall_"},
        {ToolType::GrassBallDoublePrefix, "GameField.ChipGrassBallDouble_"},
        {ToolType::GrassBallPinkPrefix, "GameField.ChipGrassBallPink_"},
    }};
    // Kind 1 at level 0 gives the double prefix followed by "1", the text "GrassBall(1, 0)" and
    // the icon "GameField.ChipGrassBallDouble_1".
    for (int32_t kind = 0; kind < 3; ++kind)
        for (int32_t l = 0; l < 2; ++l)
            put(Key(grassBalls[kind].prefix, std::to_string(l + 1)),
                std::make_unique<ToolChip>(ChipTypeGrassBall::Get(kind, l)),
                Signature("ToolChip", Kind("GrassBall", kind, l)),
                grassBalls[kind].symbol + std::to_string(l + 1));
    struct Alt {
        std::string_view id;
        const ChipType& kind;
        const char* name;
    };
    // The name serves twice, as the kind in the signature and as the end of the icon, so "AltBomb"
    // gives "ToolChip(AltBomb)" and "GameField.ChipAltBomb".
    const std::array<Alt, 5> alts{{
        {ToolType::AltMine, ChipRegistry::AltMine(), "AltMine"},
        {ToolType::AltLineH, ChipRegistry::AltLineH(), "AltLineH"},
        {ToolType::AltLineV, ChipRegistry::AltLineV(), "AltLineV"},
        {ToolType::AltBomb, ChipRegistry::AltBomb(), "AltBomb"},
        {ToolType::AltOmni, ChipRegistry::AltOmni(), "AltOmni"},
    }};
    // The member kind is a reference, so its address is that of the registry's chip; the tool's
    // pointer stays valid after this local array is gone.
    for (const Alt& alt : alts)
        put(alt.id, std::make_unique<ToolChip>(&alt.kind), Signature("ToolChip", Text(alt.name)),
            std::string("GameField.Chip") + alt.name);
    put(ToolType::IceCream, std::make_unique<ToolCoverIceCream>(), Signature("ToolCoverIceCream"),
        "Editor.IceCream_tool");
    // Written apart from the loop below because its icon is an "Editor." symbol; the exact colours
    // use "GameField." ones.
    put(Key(ToolType::IceCreamColorPrefix, Color::Colorless.getName()),
        std::make_unique<ToolCoverIceCreamPiece>(Color::Colorless),
        Signature("ToolCoverIceCreamPiece", Color::Colorless), "Editor.IceCream_ball_colorless");
    for (const Color* color : Color::Exacts)
        put(Key(ToolType::IceCreamColorPrefix, color->getName()),
            std::make_unique<ToolCoverIceCreamPiece>(*color),
            Signature("ToolCoverIceCreamPiece", *color), "GameField.IceCream_ball_" + Text(*color));
    for (int32_t l = 0; l < 3; ++l)
        put(Key(ToolType::CookiePrefix, std::to_string(l + 1)),
            std::make_unique<ToolChip>(&ChipTypeCookie::Get(l)),
            Signature("ToolChip", Kind("Cookie", l)),
            "GameField.ChipCookie_" + std::to_string(l + 1));
    putLive(ToolType::MagicBox, std::make_unique<ToolMagicBoxCover>(),
            Signature("ToolMagicBoxCover"),
            [](ToolMagicBoxCover& tool, CanvasResources& resources) {
                return tool.createIcon(resources);
            });
    // The empty box is an ordinary cover tool with a fixed icon, while the box above has a class
    // of its own that builds its icon.
    put(ToolType::MagicBoxEmpty, std::make_unique<ToolCover>(&R::MagicBox(), true),
        Signature("ToolCover", Text("MagicBox"), true), "Editor.CoverMagicBox");
    // The levels run downwards, yet colour and level together make each id distinct as long as the
    // colour names differ, so the order does not decide which tool an id gets.
    for (int32_t l : {2, 1, 0})
        for (const Color* color : Color::Exacts) {
            // The same text ends both the id and the icon: a colour named red at level 2 gives
            // "red_3", while the kind text says "ColoredStone(red, 2)".
            const std::string c = Text(*color) + "_" + std::to_string(l + 1);
            put(Key(ToolType::ColoredStonePrefix, c),
                std::make_unique<ToolCover>(&R::ColoredStone(*color, l), true),
                Signature("ToolCover", Kind("ColoredStone", *color, l), true),
                "GameField.ColoredStone_" + c);
        }
    // The signature names the cover class as well as the kind, so level 4 reads
    // "ToolGenericCover(CoverTypeBush, Bush(4), true)" and takes the icon "GameField.CoverBush_5".
    for (int32_t l = 4; l >= 0; --l)
        put(Key(ToolType::BushPrefix, std::to_string(l + 1)),
            std::make_unique<ToolGenericCover>(CoverTypeBush::Get(l), true),
            Signature("ToolGenericCover", Text("CoverTypeBush"), Kind("Bush", l), true),
            "GameField.CoverBush_" + std::to_string(l + 1));
}

}  // namespace match3
