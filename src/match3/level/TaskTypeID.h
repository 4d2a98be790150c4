/*
 * Gives each goal task type one named text constant, gathers the constants into a fixed array and
 * pairs two aliases with the ids they stand for. The constants name single types, All lets a
 * caller walk them in order, and ResolveAltName searches the alias pairs alone, so a text that is
 * already an id finds nothing there. The views point at string literals, which stay valid for the
 * whole run. Adding an id takes three matching edits: the constant, Count and the entry in All.
 */
#pragma once
// The ids of the goal task types, as text constants, in the one order the level model and
// the task type registry build their tables in. Ids compare exactly, character for
// character. AltNames maps the aliases some content uses onto ids of All; the aliases are
// not in All.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace match3 {

// Has only static members, so no object of it is needed. A constant's name and its text can
// differ, as with Golden and "gold_tile": look for the text in content and for the name in code.
class TaskTypeID {
public:
    static constexpr std::string_view MakeBonus = "make_bonus";
    // The text is plain "bonus", without the verb that the constant's name has; "make_bonus" is a
    // separate id.
    static constexpr std::string_view UseBonus = "bonus";
    static constexpr std::string_view Chocolate = "chocolate";
    static constexpr std::string_view HotLava = "hotlava";
    static constexpr std::string_view Stone = "stone";
    static constexpr std::string_view FizzPurple = "fizzpurple";
    static constexpr std::string_view FizzPurpleLayer = "fizzpurplelayer";
    static constexpr std::string_view FizzBlue = "fizzblue";
    static constexpr std::string_view FizzBlueLayer = "fizzbluelayer";
    static constexpr std::string_view Bound = "bound";
    static constexpr std::string_view Honey = "honey";
    static constexpr std::string_view Frozen = "frozen";
    static constexpr std::string_view Aquarium = "aquarium";
    static constexpr std::string_view Statue = "statue";
    static constexpr std::string_view Bubble = "bubble";
    static constexpr std::string_view Butterfly = "butterfly";
    static constexpr std::string_view Cats = "cats";
    static constexpr std::string_view Wafer = "wafer";
    static constexpr std::string_view Food = "food";
    static constexpr std::string_view Diamond = "diamond";
    static constexpr std::string_view Mine = "mine";
    static constexpr std::string_view Line = "line";
    static constexpr std::string_view Bomb = "bomb";
    static constexpr std::string_view Omni = "omni";
    static constexpr std::string_view Tint = "tint";
    // The id is "frog_any". The shorter "frog" is an alias in AltNames and equals no entry of All,
    // so it has to be resolved before a lookup by id.
    static constexpr std::string_view Frog = "frog_any";
    static constexpr std::string_view Bird = "bird";
    static constexpr std::string_view Snail = "snail";
    static constexpr std::string_view Red = "red";
    static constexpr std::string_view Green = "green";
    static constexpr std::string_view Yellow = "yellow";
    static constexpr std::string_view Blue = "blue";
    static constexpr std::string_view Orange = "orange";
    static constexpr std::string_view Purple = "purple";
    static constexpr std::string_view Super = "super";
    // The 25 ids from here to TintTint are ordered pairs of mine, line, bomb, omni and tint, with
    // the first part changing slowest. MineLine and LineMine are therefore different ids. MineMine
    // stands at position 35 of All, so BombLine, with bomb as 2 and line as 1, stands at 35 + 2 *
    // 5 + 1 = 46.
    static constexpr std::string_view MineMine = "mine_mine";
    static constexpr std::string_view MineLine = "mine_line";
    static constexpr std::string_view MineBomb = "mine_bomb";
    static constexpr std::string_view MineOmni = "mine_omni";
    static constexpr std::string_view MineTint = "mine_tint";
    static constexpr std::string_view LineMine = "line_mine";
    static constexpr std::string_view LineLine = "line_line";
    static constexpr std::string_view LineBomb = "line_bomb";
    static constexpr std::string_view LineOmni = "line_omni";
    static constexpr std::string_view LineTint = "line_tint";
    static constexpr std::string_view BombMine = "bomb_mine";
    static constexpr std::string_view BombLine = "bomb_line";
    static constexpr std::string_view BombBomb = "bomb_bomb";
    static constexpr std::string_view BombOmni = "bomb_omni";
    static constexpr std::string_view BombTint = "bomb_tint";
    static constexpr std::string_view OmniMine = "omni_mine";
    static constexpr std::string_view OmniLine = "omni_line";
    static constexpr std::string_view OmniBomb = "omni_bomb";
    static constexpr std::string_view OmniOmni = "omni_omni";
    static constexpr std::string_view OmniTint = "omni_tint";
    static constexpr std::string_view TintMine = "tint_mine";
    static constexpr std::string_view TintLine = "tint_line";
    static constexpr std::string_view TintBomb = "tint_bomb";
    static constexpr std::string_view TintOmni = "tint_omni";
    static constexpr std::string_view TintTint = "tint_tint";
    static constexpr std::string_view Duck = "duck";
    static constexpr std::string_view EnergyCube = "energycube";
    // Matched letter for letter, so the spelling and the underscores belong to the id. The related
    // "energycube" has no underscore, and one text can't be built from the other.
    static constexpr std::string_view EnergycubeReceiver = "energy_cube_reciever";
    static constexpr std::string_view Fish = "fish";
    static constexpr std::string_view FossilFull = "fossil_full";
    // This text is also the start of "fossil_full", so a prefix test would take one id for the
    // other; compare whole texts.
    static constexpr std::string_view FossilPiece = "fossil";
    static constexpr std::string_view Gum = "gum";
    static constexpr std::string_view HoneyBee = "honeybee";
    static constexpr std::string_view Jam = "jam";
    static constexpr std::string_view JamReceiver = "jam_reciever";
    // The five make ids follow the same mine, line, bomb, omni, tint order as the pairs above.
    // "make_bonus" stands apart from them, at the head of the list.
    static constexpr std::string_view MakeMine = "make_mine";
    static constexpr std::string_view MakeLine = "make_line";
    static constexpr std::string_view MakeBomb = "make_bomb";
    static constexpr std::string_view MakeOmni = "make_omni";
    static constexpr std::string_view MakeTint = "make_tint";
    static constexpr std::string_view PlateBlocker = "plate_blocker";
    // The text has no "plate_" in front, unlike that of PlateBlocker, and the _x id further down
    // is built on this shorter form.
    static constexpr std::string_view PlateTripleBlocker = "triple_blocker";
    static constexpr std::string_view Walk = "road_walk";
    static constexpr std::string_view Snake = "snake";
    static constexpr std::string_view Golden = "gold_tile";
    static constexpr std::string_view Grass = "grass";
    static constexpr std::string_view Ice = "ice";
    static constexpr std::string_view Egg = "egg";
    static constexpr std::string_view Pearl = "pearl";
    static constexpr std::string_view WaterFish = "waterfish";
    static constexpr std::string_view Flower = "flower";
    static constexpr std::string_view Sausage = "sausage";
    static constexpr std::string_view Leaf = "leaf";
    static constexpr std::string_view Bank = "bank";
    static constexpr std::string_view BoomBerry = "boomberry";
    static constexpr std::string_view Drill = "drill";
    static constexpr std::string_view Jewel = "jewel";
    static constexpr std::string_view Blooplet = "blooplet";
    static constexpr std::string_view BloopletBox = "blooplet_box";
    // "grass" begins this text, and this text begins the next two, yet all four are separate ids.
    static constexpr std::string_view GrassBall = "grassball";
    static constexpr std::string_view GrassBallDouble = "grassball_double";
    static constexpr std::string_view GrassBallPink = "grassball_pink";
    static constexpr std::string_view Magnet = "magnet";
    static constexpr std::string_view Book = "book";
    static constexpr std::string_view Cage = "cage";
    static constexpr std::string_view IceCream = "icecream";
    static constexpr std::string_view Coin = "coin";
    static constexpr std::string_view Cookie = "cookie";
    // Each of the twelve ids from here to WaferX is the text of an earlier constant with "_x"
    // added, so GoldenX is "gold_tile_x". They don't follow the order of their base ids: Wafer
    // comes before Gum in All, but WaferX comes after GumX. Find a base id by its text, not by
    // position.
    static constexpr std::string_view BoundX = "bound_x";
    static constexpr std::string_view HotLavaX = "hotlava_x";
    static constexpr std::string_view StoneX = "stone_x";
    static constexpr std::string_view HoneyX = "honey_x";
    static constexpr std::string_view FrozenX = "frozen_x";
    static constexpr std::string_view GoldenX = "gold_tile_x";
    static constexpr std::string_view IceX = "ice_x";
    static constexpr std::string_view PlateTripleBlockerX = "triple_blocker_x";
    static constexpr std::string_view GumX = "gum_x";
    static constexpr std::string_view LeafX = "leaf_x";
    static constexpr std::string_view MagnetX = "magnet_x";
    static constexpr std::string_view WaferX = "wafer_x";
    static constexpr std::string_view MagicChip = "magicchip";
    static constexpr std::string_view ColoredStone = "coloredstone";
    static constexpr std::string_view Bush = "bush";
    static constexpr std::string_view Dog = "dog";

    // Must equal the number of entries in All. Too small a value fails to compile, but too large a
    // one compiles and leaves empty texts at the end of the array, which an empty input would
    // match.
    static constexpr size_t Count = 119;
    // Only declared here; the inline definition after the class lets many source files include the
    // header and share one array.
    static const std::array<std::string_view, Count> All;

    // One alias and the id it resolves to.
    struct AltName {
        std::string_view alias;
        std::string_view id;
    };
    // The targets are the constants themselves, so a changed id text carries over to its alias.
    // Both are entries of All, so one lookup is enough and no alias leads to another. A further
    // pair needs the array size raised too.
    static constexpr std::array<AltName, 2> AltNames{{{"frog", Frog}, {"clam", Pearl}}};

    // The id an alias stands for; nullopt for a text that is no alias.
    static std::optional<std::string_view> ResolveAltName(std::string_view alias);
};

// Lists the constants in the order of their declarations, from MakeBonus at 0 to Dog at 118. An
// entry inserted in the middle shifts the position of each one after it, which matters to anything
// that keeps positions instead of texts. Nothing here checks for a repeated or forgotten constant.
inline constexpr std::array<std::string_view, TaskTypeID::Count> TaskTypeID::All{
    MakeBonus,
    UseBonus,
    Chocolate,
    HotLava,
    Stone,
    FizzPurple,
    FizzPurpleLayer,
    FizzBlue,
    FizzBlueLayer,
    Bound,
    Honey,
    Frozen,
    Aquarium,
    Statue,
    Bubble,
    Butterfly,
    Cats,
    Wafer,
    Food,
    Diamond,
    Mine,
    Line,
    Bomb,
    Omni,
    Tint,
    Frog,
    Bird,
    Snail,
    Red,
    Green,
    Yellow,
    Blue,
    Orange,
    Purple,
    Super,
    MineMine,
    MineLine,
    MineBomb,
    MineOmni,
    MineTint,
    LineMine,
    LineLine,
    LineBomb,
    LineOmni,
    LineTint,
    BombMine,
    BombLine,
    BombBomb,
    BombOmni,
    BombTint,
    OmniMine,
    OmniLine,
    OmniBomb,
    OmniOmni,
    OmniTint,
    TintMine,
    TintLine,
    TintBomb,
    TintOmni,
    TintTint,
    Duck,
    EnergyCube,
    EnergycubeReceiver,
    Fish,
    FossilFull,
    FossilPiece,
    Gum,
    HoneyBee,
    Jam,
    JamReceiver,
    MakeMine,
    MakeLine,
    MakeBomb,
    MakeOmni,
    MakeTint,
    PlateBlocker,
    PlateTripleBlocker,
    Walk,
    Snake,
    Golden,
    Grass,
    Ice,
    Egg,
    Pearl,
    WaterFish,
    Flower,
    Sausage,
    Leaf,
    Bank,
    BoomBerry,
    Drill,
    Jewel,
    Blooplet,
    BloopletBox,
    GrassBall,
    GrassBallDouble,
    GrassBallPink,
    Magnet,
    Book,
    Cage,
    IceCream,
    Coin,
    Cookie,
    BoundX,
    HotLavaX,
    StoneX,
    HoneyX,
    FrozenX,
    GoldenX,
    IceX,
    PlateTripleBlockerX,
    GumX,
    LeafX,
    MagnetX,
    WaferX,
    MagicChip,
    ColoredStone,
    Bush,
    Dog};

}  // namespace match3
