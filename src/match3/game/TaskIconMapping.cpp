/*
 * Turns the id of a goal task into the name of its display symbol. Find first tries the id as a
 * colour task and swaps in the colour its slot shows now, then tries the aliases, then the id
 * itself. BaseName supplies the base name from tables and combination rules, and ResolveIcon picks
 * the library and builds the full name. An id that matches nothing travels up as nullopt, which
 * Get turns into a warning and a name in the usual form.
 */
#include "match3/game/TaskIconMapping.h"

#include <algorithm>
#include <array>
#include <utility>

#include "log/Logger.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/level/Color.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {
namespace {

using Names = std::pair<std::string_view, std::string_view>;

// Ids whose base name is "Task" + the capitalised id.
constexpr std::array<std::string_view, 43> PlainIds{
    "bound",     "chocolate", "frozen",     "hotlava",  "honey",  "stone",     "grass",  "ice",
    "food",      "jam",       "energycube", "diamond",  "mine",   "line",      "bomb",   "omni",
    "tint",      "wafer",     "snake",      "snail",    "gum",    "butterfly", "statue", "bird",
    "aquarium",  "bubble",    "egg",        "pearl",    "flower", "sausage",   "leaf",   "bank",
    "boomberry", "drill",     "jewel",      "blooplet", "magnet", "book",      "cage",   "coin",
    "dog",       "cookie",    "bush"};

// Ids with a base name of their own.
constexpr std::array<Names, 35> FixedIds{{
    {"purple", "TaskChipPurple"},
    {"blue", "TaskChipBlue"},
    {"green", "TaskChipGreen"},
    {"orange", "TaskChipOrange"},
    {"red", "TaskChipRed"},
    {"yellow", "TaskChipYellow"},
    {"super", "TaskChipSuper"},
    {"magicchip", "TaskChipPurple"},
    {"bonus", "TaskBonusAny"},
    {"make_bonus", "TaskBonusAny"},
    {"honeybee", "TaskHoneyBee"},
    {"gold_tile", "TaskGoldenTile"},
    {"triple_blocker", "TaskTripleBorder"},
    {"plate_blocker", "TaskPlateBlocker"},
    {"fish", "TaskFishyAny"},
    {"fossil", "Mode_fossils"},
    {"fossil_full", "Mode_fossils"},
    {"road_walk", "Mode_road"},
    {"frog_any", "Mode_frog"},
    {"frog", "Mode_frog"},
    {"duck", "Mode_ducks"},
    {"fizzpurple", "TaskFizzPurple"},
    {"fizzpurplelayer", "TaskFizzPurpleLayer"},
    {"fizzblue", "TaskFizzBlue"},
    {"fizzbluelayer", "TaskFizzBlueLayer"},
    {"cats", "TaskCatBusket"},
    {"jam_reciever", "TaskJamReciever"},
    {"energy_cube_reciever", "TaskEnergyCubeReciever"},
    {"waterfish", "TaskWaterFish"},
    {"blooplet_box", "TaskBlooplet"},
    {"grassball", "TaskGrassBall"},
    {"grassball_double", "TaskGrassBallDouble"},
    {"grassball_pink", "TaskGrassBallPink"},
    {"icecream", "TaskIceCream"},
    {"coloredstone", "TaskColoredStone"},
}};

// The bonus chips from the lowest rank to the highest; combinations name the higher first.
constexpr std::array<std::string_view, 5> Bonuses{"mine", "line", "bomb", "omni", "tint"};

// Ids that picture the same as the id without "_x".
constexpr std::array<std::string_view, 12> CountedIds{
    "bound_x", "hotlava_x",        "stone_x", "honey_x", "frozen_x", "gold_tile_x",
    "ice_x",   "triple_blocker_x", "gum_x",   "leaf_x",  "magnet_x", "wafer_x"};

// Keys the diamonds theme pictures itself.
constexpr std::array<std::string_view, 9> DiamondsKeys{
    "diamond", "purple", "blue", "green", "orange", "red", "yellow", "super", "magicchip"};

template <class List>
bool Contains(const List& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Touches only a first character from 'a' to 'z', independent of the locale: "honey" gives
// "Honey", while an empty text or one starting with a digit comes back as it was.
std::string Capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// The rank of a bonus chip, or -1.
int BonusRank(std::string_view name) {
    auto found = std::find(Bonuses.begin(), Bonuses.end(), name);
    return found == Bonuses.end() ? -1 : static_cast<int>(found - Bonuses.begin());
}

// Exact ids come before the rules, because some of them contain an underscore: "make_bonus" has
// its own entry, and "bonus" has no rank, so the "make_" rule would not match it.
std::optional<std::string> BaseName(std::string_view key) {
    if (Contains(PlainIds, key))
        return "Task" + Capitalised(key);
    for (const Names& fixed : FixedIds)
        if (fixed.first == key)
            return std::string(fixed.second);
    constexpr std::string_view Make = "make_";
    // substr clamps its length, so a key shorter than the prefix just fails the comparison, and
    // the second substr runs only after the prefix matched. The recursion ends at once, as the
    // five bonus names are plain ids: "make_line" gives "TaskLine".
    if (key.substr(0, Make.size()) == Make && BonusRank(key.substr(Make.size())) >= 0)
        return BaseName(key.substr(Make.size()));
    // Drops the two characters of "_x" and looks the rest up again: "gold_tile_x" becomes
    // "gold_tile" and so "TaskGoldenTile".
    if (Contains(CountedIds, key))
        return BaseName(key.substr(0, key.size() - 2));
    // What is left must be a pair of bonus chips split at the first underscore. A second
    // underscore would stay in b, which then has no rank, so the id is refused.
    const size_t split = key.find('_');
    if (split == std::string_view::npos)
        return std::nullopt;
    const std::string_view a = key.substr(0, split);
    const std::string_view b = key.substr(split + 1);
    if (BonusRank(a) < 0 || BonusRank(b) < 0)
        return std::nullopt;
    // "line_bomb" has ranks 1 and 2, so b goes first and the result is "TaskBombLine", the same as
    // for "bomb_line".
    const bool aFirst = BonusRank(a) >= BonusRank(b);
    return "Task" + Capitalised(aFirst ? a : b) + Capitalised(aFirst ? b : a);
}

std::optional<std::string> ResolveIcon(std::string_view key) {
    std::optional<std::string> base = BaseName(key);
    if (!base)
        return std::nullopt;
    // The test uses the key and not the base name, so an id outside the list keeps its "GameUI"
    // symbol under the diamonds theme too. With the theme, "purple" gives
    // "GameUI_diamonds.TaskChipPurple.TaskChipPurple".
    const bool diamonds =
        Match3ThemeRegistry::Current().resourceSuffix == "diamonds" && Contains(DiamondsKeys, key);
    return (diamonds ? "GameUI_diamonds." : "GameUI.") + *base + "." + *base;
}

// The engine slot a colour task names, or -1.
int ColorSlot(std::string_view taskName) {
    for (int i = 0; i < Color::COLORS_EXACT_COUNT; ++i)
        if (Color::Exacts[i]->getName() == taskName)
            return i;
    return -1;
}

}  // namespace

std::optional<std::string> TaskIconMapping::Find(ColorSet& colors, std::string_view taskName) {
    // If the slot named "red" shows blue in this play, the icon is the one of "blue". A slot
    // without a visible colour ends the search here; going on with the plain id would picture a
    // colour that the board does not show.
    if (const int slot = ColorSlot(taskName); slot >= 0) {
        const EngineColor* color = colors.atIndex(slot);
        if (!color || !color->visualColor)
            return std::nullopt;
        return ResolveIcon(color->visualColor->getName());
    }
    if (std::optional<std::string_view> target = TaskTypeID::ResolveAltName(taskName))
        return ResolveIcon(*target);
    return ResolveIcon(taskName);
}

std::string TaskIconMapping::Get(ColorSet& colors, std::string_view taskName) {
    if (std::optional<std::string> found = Find(colors, taskName))
        return *found;
    kestrel::Log.warning("taskicon", "Task icon not found for taskID: $(task)",
                         kestrel::Record{{"task", taskName}});
    // The id is put into the name unchanged but for its first letter, so "foo_bar" gives
    // "GameUI.TaskFoo_bar.TaskFoo_bar". Whether such a symbol exists is not checked here.
    const std::string c = Capitalised(taskName);
    return "GameUI.Task" + c + ".Task" + c;
}

}  // namespace match3
