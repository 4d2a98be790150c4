/*
 * Builds the fixed table of tags and the text lookup over it. Each constant defined below runs the
 * constructor, which records its address in one shared list; All() hands that list out, and Find()
 * turns it into a dictionary on its first call. The table rows carry all the meaning: layer,
 * number, priority, flags and kind bits decide how a tag is read, so a new tag needs a declaration
 * in the class and a row here. The first lookup must come after the rows have been constructed.
 */
#include "match3/engine/field/generator/sequence/ProducerTag.h"

#include <map>
#include <string>

#include "match3/engine/field/generator/sequence/ProducerLayer.h"

namespace match3::sequence {

namespace {

constexpr int32_t Low = ProducerTag::PriorityLow;
constexpr int32_t High = ProducerTag::PriorityHigh;
constexpr int32_t Ignore = ProducerTag::FLAG_CONTENT_IGNORE;
// Marks tags that can be written only by their id; Find() then makes a single dictionary entry for
// them.
constexpr std::nullopt_t NoShort = std::nullopt;
constexpr int32_t Colour = ProducerTag::KIND_COLOR;
constexpr int32_t ChipKind = ProducerTag::KIND_CHIP;
// Two bits, 2 | 4 = 6, so a levelled kind also answers yes to is(KIND_CHIP). Since is() accepts
// any shared bit, asking for this whole mask would also match chip kinds without levels; test
// KIND_LEVELLED alone to tell them apart.
constexpr int32_t Levelled = ProducerTag::KIND_CHIP | ProducerTag::KIND_LEVELLED;
constexpr int32_t CoverKind = ProducerTag::KIND_COVER;
constexpr int32_t TileKind = ProducerTag::KIND_TILE;
constexpr int32_t SubchipKind = ProducerTag::KIND_SUBCHIP;
constexpr int32_t LevelTag = ProducerTag::KIND_LEVEL;

}  // namespace

// A local static, so the vector is constructed by the first tag that registers itself. As a plain
// static member it would depend on being defined above the tags.
std::vector<const ProducerTag*>& ProducerTag::list() {
    static std::vector<const ProducerTag*> all;
    return all;
}

// The id and short form are kept as views, not copies, so the text passed in must outlive the tag;
// the rows below pass string literals.
ProducerTag::ProducerTag(std::string_view id, std::optional<std::string_view> shortForm,
                         const ProducerLayer* layer, int32_t data1, int32_t layerPriority,
                         int32_t flags, int32_t kind)
    : id(id),
      shortForm(shortForm),
      layer(layer),
      data1(data1),
      layerPriority(layerPriority),
      flags(flags),
      kind(kind) {
    // The constants of one source file are initialised from top to bottom, so the order of the
    // rows is the order of All(). Moving a row changes that order.
    list().push_back(this);
}

const std::vector<const ProducerTag*>& ProducerTag::All() {
    return list();
}

// The first call freezes the dictionary: a tag constructed after it would appear in All() but
// never be found here. Text that matches no tag gives a null pointer, which callers must check.
const ProducerTag* ProducerTag::Find(std::string_view text) {
    // Built once, after every tag exists: ids and short forms never collide.
    static const std::map<std::string, const ProducerTag*, std::less<>> dict = [] {
        std::map<std::string, const ProducerTag*, std::less<>> d;
        for (const ProducerTag* tag : list()) {
            // emplace keeps an existing key, so if a new row reused an id or short form, the
            // earlier row would silently win.
            d.emplace(std::string(tag->id), tag);
            if (tag->shortForm)
                d.emplace(std::string(*tag->shortForm), tag);
        }
        return d;
    }();
    // The transparent comparator std::less<> lets the map search by string_view without building a
    // string.
    auto it = dict.find(text);
    return it == dict.end() ? nullptr : it->second;
}

using L = ProducerLayer;

// For the six plain colours data1 is one above the short form: "purple" is written "1" and holds
// 2, and so on to "yellow" with "6" and 7. They are the only tags with the low layer priority.
const ProducerTag ProducerTag::ColorPurple("purple", "1", &L::Chip, 2, Low, 0, Colour);
const ProducerTag ProducerTag::ColorBlue("blue", "2", &L::Chip, 3, Low, 0, Colour);
const ProducerTag ProducerTag::ColorGreen("green", "3", &L::Chip, 4, Low, 0, Colour);
const ProducerTag ProducerTag::ColorOrange("orange", "4", &L::Chip, 5, Low, 0, Colour);
const ProducerTag ProducerTag::ColorRed("red", "5", &L::Chip, 6, Low, 0, Colour);
const ProducerTag ProducerTag::ColorYellow("yellow", "6", &L::Chip, 7, Low, 0, Colour);
// Holds colour position 1 but has no kind bit, so is(KIND_COLOR) is false and it is not taken for
// a plain colour.
const ProducerTag ProducerTag::ColorSuper("super", "S", &L::Chip, 1, High, 0, 0);
const ProducerTag ProducerTag::DirHor("hor", "-", &L::Chip, 0, High, 0, 0);
const ProducerTag ProducerTag::DirVer("ver", "|", &L::Chip, 0, High, 0, 0);
// Flagged as no content and still a chip kind: the two properties are independent, so neither can
// be derived from the other.
const ProducerTag ProducerTag::Normal("normal", "N", &L::Chip, 0, High, Ignore, ChipKind);
const ProducerTag ProducerTag::Mine("mine", "M", &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Line("line", "L", &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Bomb("bomb", "B", &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Omni("omni", "O", &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Tint("tint", "T", &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::AltMine("altmine", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::AltLine("altline", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::AltBomb("altbomb", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::AltOmni("altomni", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::AltTint("alttint", NoShort, &L::Chip, 0, High, 0, 0);
const ProducerTag ProducerTag::Diamond("diamond", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Food("food", NoShort, &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::Wafer("wafer", NoShort, &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::Bird("bird", NoShort, &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::Fish("fish", "F", &L::Chip, 0, High, 0, 0);
// Aimed at the honey layer, yet without the cover bit; the layer alone does not tell whether a tag
// is a cover kind.
const ProducerTag ProducerTag::Bee("bee", NoShort, &L::Honey, 0, High, 0, 0);
const ProducerTag ProducerTag::Frog("frog", "G", &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::Snail("snail", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Egg("egg", NoShort, &L::Chip, 0, High, 0, Levelled);
// Unlike "normal", this one names no chip kind; it shares only the layer and the ignore flag.
const ProducerTag ProducerTag::Chip("chip", "C", &L::Chip, 0, High, Ignore, 0);
const ProducerTag ProducerTag::Clam("clam", NoShort, &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::WaterFish("waterfish", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::GrassBall("grassball", NoShort, &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::GrassBallDouble("grassball_double", NoShort, &L::Chip, 0, High, 0,
                                               Levelled);
const ProducerTag ProducerTag::GrassBallPink("grassball_pink", NoShort, &L::Chip, 0, High, 0,
                                             Levelled);
const ProducerTag ProducerTag::Coin("coin", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Cookie("cookie", NoShort, &L::Chip, 0, High, 0, Levelled);
const ProducerTag ProducerTag::MagicChip("magicchip", NoShort, &L::Chip, 0, High, 0, ChipKind);
const ProducerTag ProducerTag::Bound("bound", NoShort, &L::Bound, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Stone("stone", NoShort, &L::Stone, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Statue("statue", NoShort, &L::Statue, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Honey("honey", NoShort, &L::Honey, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Chocolate("chocolate", NoShort, &L::Chocolate, 0, High, 0,
                                         CoverKind);
// Shares the chocolate layer with "chocolate", so the layer does not identify the tag. The same
// holds for "stone" and "coloredstone", "grass" and "golden", "bank" and "chest", and the two
// butterflies.
const ProducerTag ProducerTag::Hotlava("hotlava", NoShort, &L::Chocolate, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Frozen("frozen", NoShort, &L::Frozen, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::FizzPurple("fizzpurple", NoShort, &L::FizzPurple, 0, High, 0,
                                          CoverKind);
const ProducerTag ProducerTag::FizzBlue("fizzblue", NoShort, &L::FizzBlue, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::ButterflyRed("butterfly1", NoShort, &L::Butterfly, 0, High, 0,
                                            CoverKind);
const ProducerTag ProducerTag::ButterflyPurple("butterfly2", NoShort, &L::Butterfly, 0, High, 0,
                                               CoverKind);
const ProducerTag ProducerTag::ColoredStone("coloredstone", NoShort, &L::Stone, 0, High, 0,
                                            CoverKind);
const ProducerTag ProducerTag::Grass("grass", NoShort, &L::Golden, 0, High, 0, TileKind);
const ProducerTag ProducerTag::Golden("golden", NoShort, &L::Golden, 0, High, 0, TileKind);
const ProducerTag ProducerTag::Ice("ice", NoShort, &L::Ice, 0, High, 0, TileKind);
const ProducerTag ProducerTag::Jam("jam", NoShort, &L::Jam, 0, High, 0, TileKind);
const ProducerTag ProducerTag::Energycube("energycube", NoShort, &L::Energycube, 0, High, 0,
                                          SubchipKind);
const ProducerTag ProducerTag::CatsBusket("catsbusket", NoShort, &L::CatsBusket, 0, High, 0,
                                          CoverKind);
const ProducerTag ProducerTag::Aquarium("aquarium", NoShort, &L::Aquarium, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Bank("bank", NoShort, &L::Chest, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::Chest("chest", NoShort, &L::Chest, 0, High, 0, CoverKind);
const ProducerTag ProducerTag::JamReciever("jreciever", NoShort, &L::JamReciever, 0, High, 0,
                                           CoverKind);
const ProducerTag ProducerTag::EnergyCubeReciever("ereciever", NoShort, &L::EnergyCubeReciever, 0,
                                                  High, 0, CoverKind);
// The kind is 8 | 16 = 24, so both is(KIND_COVER) and is(KIND_TILE) are true. Code that branches
// on kinds must expect both answers for this tag.
const ProducerTag ProducerTag::Gum("gum", NoShort, &L::Gum, 0, High, 0, CoverKind | TileKind);
// A level tag belongs to no layer of its own, so layer is null here and in the next four rows;
// code that groups tags by layer must test for that before using the pointer. data1 is the level
// itself.
const ProducerTag ProducerTag::Layer1("v1", NoShort, nullptr, 1, High, 0, LevelTag);
const ProducerTag ProducerTag::Layer2("v2", NoShort, nullptr, 2, High, 0, LevelTag);
const ProducerTag ProducerTag::Layer3("v3", NoShort, nullptr, 3, High, 0, LevelTag);
const ProducerTag ProducerTag::Layer4("v4", NoShort, nullptr, 4, High, 0, LevelTag);
const ProducerTag ProducerTag::Layer5("v5", NoShort, nullptr, 5, High, 0, LevelTag);
const ProducerTag ProducerTag::None("none", NoShort, &L::None, 0, High, Ignore, 0);
// Shares the layer of "none" but lacks the ignore flag, so by its flags it counts as content while
// naming no kind.
const ProducerTag ProducerTag::NonstandardPlaceholder("placeholder", NoShort, &L::None, 0, High, 0,
                                                      0);

}  // namespace match3::sequence
