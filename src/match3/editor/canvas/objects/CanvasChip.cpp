/*
 * Shows a chip by turning its kind into a symbol name and making that symbol as a child of a
 * pooled view. Make looks the name up through a per-kind cache, adds a tongue for frogs, and then
 * lets addContainerText label snails and eggs that carry container data. An empty name, or a
 * symbol that can't be made, leaves the view without any picture or label. The chip template is
 * borrowed and is forgotten on dispose.
 */
#include "match3/editor/canvas/objects/CanvasChip.h"

#include <string>
#include <unordered_map>

#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/context/EditorConstants.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipTypeLevelled.h"
#include "match3/level/chip/ChipWaterFish.h"

namespace match3 {

// The container text's box and its top-left corners, in the chip symbol's 114-pixel frame.
static constexpr double CanvasChipTextWidth = 144;
static constexpr double CanvasChipTextHeight = 50;
// Minus half the width, which centres the 144-wide box on the chip.
static constexpr double CanvasChipTextLeft = -72;
// An inline container's box runs from 2 to 52, below the chip's middle, and a table's from -52 to
// -2, above it, so the two never overlap.
static constexpr double CanvasChipTextInlineTop = 2;
static constexpr double CanvasChipTextTableTop = -52;

CanvasObject::Pool<CanvasChip>& CanvasChip::Cache() {
    static Pool<CanvasChip>* pool = new Pool<CanvasChip>();
    return *pool;
}

size_t CanvasChip::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasChip::layer() const {
    return CanvasLayer::Chip;
}

// A colour named "red" with base "ChipMine_" gives "GameField.ChipMine_Red". A null or colourless
// colour takes its symbol from the "Editor." set instead. Only an ASCII lower-case first letter is
// raised.
std::string CanvasChip::ColorCode(const Color* color, const std::string& base) {
    if (!color || color == &Color::Colorless)
        return "Editor." + base + "Colorless";
    std::string name(color->getName());
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "GameField." + base + name;
}

// The number shown for a level counted from 0.
static std::string CanvasChipLevel(int32_t level) {
    // Widened before adding one, so the largest 32-bit level doesn't overflow.
    return std::to_string(static_cast<int64_t>(level) + 1);
}

// Tries the kinds in turn, some by id and some by class, and the first match wins. A kind that
// matches nothing gets an empty name, which Make takes as having no symbol.
std::string CanvasChip::SymbolName(const ChipType& type) {
    const std::string& id = type.id();
    const auto* mundane = dynamic_cast<const ChipMundane*>(&type);
    // The infix goes right after "Chip": a fishy horizontal line in red is
    // "GameField.ChipSpecialLineH_Red".
    const std::string fish = mundane && mundane->fishy() ? "Special" : "";
    const auto* colored = dynamic_cast<const ChipColored*>(&type);
    const Color* color = colored ? &colored->color() : nullptr;
    const auto* levelled = dynamic_cast<const ChipTypeLevelled*>(&type);
    if (id == ChipID::ID_NORMAL) {
        // Super is singled out only for the normal kind; the other coloured kinds pass it to
        // ColorCode like any other colour.
        if (color == &Color::Super)
            return "GameField.Chip" + fish + "Super";
        return ColorCode(color, "Chip" + fish + "Regular_");
    }
    if (id == ChipID::ID_TINT)
        return ColorCode(color, "Chip" + fish + "Tint_");
    if (id == ChipID::ID_MINE)
        return ColorCode(color, "Chip" + fish + "Mine_");
    if (id == ChipID::ID_BOMB)
        return ColorCode(color, "Chip" + fish + "Bomb_");
    if (id == ChipID::ID_LINE) {
        const auto* line = dynamic_cast<const ChipLine*>(&type);
        // A failed cast counts as vertical, as does any direction other than Horizontal.
        const bool horizontal = line && &line->direction() == &Direction::Horizontal;
        return ColorCode(color, "Chip" + fish + "Line" + (horizontal ? "H" : "V") + "_");
    }
    if (id == ChipID::ID_OMNI)
        return "GameField.Chip" + fish + "Omni";
    if (id == ChipID::ID_DIAMOND)
        return "GameField.ChipDiamond";
    // Level 0 gives "GameField.ChipFood_1_1". If the kind has no level, the test fails and the
    // search goes on below.
    if (id == ChipID::ID_FOOD && levelled)
        return "GameField.ChipFood_" + CanvasChipLevel(levelled->level()) + "_1";
    if (id == ChipID::ID_CHARACTER)
        return "GameField.ChipBear";
    if (id == ChipID::ID_WAFER && levelled)
        return "GameField.ChipWafer_" + CanvasChipLevel(levelled->level()) + "_1";
    if (const auto* waterfish = dynamic_cast<const ChipWaterFish*>(&type))
        return ColorCode(&waterfish->color(), "ChipWaterFish_");
    if (const auto* snail = dynamic_cast<const ChipSnail*>(&type))
        return ColorCode(&snail->color(), "ChipSnail_");
    if (id == ChipID::ID_EGG && levelled)
        return "GameField.ChipEgg_" + CanvasChipLevel(levelled->level()) + "_1";
    if (const auto* frog = dynamic_cast<const ChipFrog*>(&type))
        return "GameField.ChipFrog_" + CanvasChipLevel(frog->level());
    if (const auto* bird = dynamic_cast<const ChipTypeBird*>(&type))
        return "GameField.ChipBird_" + CanvasChipLevel(bird->state());
    if (const auto* clam = dynamic_cast<const ChipTypeClam*>(&type))
        return clam->is_open() ? "GameField.ChipClam_Open" : "GameField.ChipClam_Closed";
    if (const auto* ball = dynamic_cast<const ChipTypeGrassBall*>(&type)) {
        static constexpr const char* Bases[] = {"GameField.ChipGrassBall_",
                                                "GameField.ChipGrassBallDouble_",
                                                "GameField.ChipGrassBallPink_"};
        // The range check has to come before the array is indexed. Type 2 at level 0 gives
        // "GameField.ChipGrassBallPink_1"; another type would need both a new base and a wider
        // limit.
        if (ball->type() < 0 || ball->type() > 2)
            return "";
        return Bases[ball->type()] + CanvasChipLevel(ball->level());
    }
    if (id == ChipID::ID_ALTMINE)
        return "GameField.ChipAltMine";
    if (id == ChipID::ID_ALTBOMB)
        return "GameField.ChipAltBomb";
    if (const auto* altLine = dynamic_cast<const ChipAltLine*>(&type))
        return std::string("GameField.ChipAltLine") +
               (&altLine->direction() == &Direction::Horizontal ? "H" : "V");
    if (id == ChipID::ID_ALTOMNI)
        return "GameField.ChipAltOmni";
    if (id == ChipID::ID_COIN)
        return "GameField.ChipCoin";
    if (const auto* cookie = dynamic_cast<const ChipTypeCookie*>(&type))
        return "GameField.ChipCookie_" + CanvasChipLevel(cookie->level());
    if (id == ChipID::ID_MAGICCHIP)
        return "Editor.ChipMagicChip";
    return "";
}

// A frog's body symbol depends on its level alone, so its colour shows only through this tongue.
std::string CanvasChip::ChildSymbolName(const ChipType& type) {
    if (const auto* frog = dynamic_cast<const ChipFrog*>(&type))
        return ColorCode(&frog->color(), "ChipFrog_Tongue_");
    return "";
}

// The symbol name of a kind, built once: kinds live as long as the program, and a view made
// again (as each scroll makes the views coming into sight) then allocates nothing for it.
static const std::string& CanvasChipKindSymbol(const ChipType& type) {
    // The key is the kind's address and the name is fixed at the first request, so a later change
    // to a kind's level or colour would not show. Empty names are kept too. References to the
    // strings stay valid as the map grows.
    static auto* names = new std::unordered_map<const ChipType*, std::string>();
    auto found = names->find(&type);
    if (found == names->end())
        found = names->emplace(&type, CanvasChip::SymbolName(type)).first;
    return found->second;
}

kestrel::DisplayRef<CanvasChip> CanvasChip::Make(CanvasField& field, ChipTemplate& shown) {
    kestrel::DisplayRef<CanvasChip> object = Cache().take();
    // The template has to be stored before addContainerText runs, as that reads it from the field.
    object->chip = &shown;
    object->initializeObject(field);
    object->transform().setUniformScale(EditorConstants::ChipsScale);
    if (shown.type() && !CanvasChipKindSymbol(*shown.type()).empty())
        object->view = object->createSymbol(CanvasChipKindSymbol(*shown.type()));
    // A symbol is made only for a chip with a type, so the type can be dereferenced in this branch
    // without another test.
    if (object->view) {
        object->appendChild(object->view.get());
        const std::string child = ChildSymbolName(*shown.type());
        if (!child.empty())
            if (kestrel::DisplayObjectRef tongue = object->createSymbol(child))
                object->view->appendChild(tongue.get());
        object->addContainerText();
    }
    return object;
}

// Needs both the symbol and the chip's type to be there, which Make ensures by calling it only
// once the symbol exists.
void CanvasChip::addContainerText() {
    const std::string& id = chip->type()->id();
    if (id != ChipID::ID_SNAIL && id != ChipID::ID_EGG)
        return;
    // A chip with no data, or data of another class, gives null from the cast and gets no label.
    const auto* container = dynamic_cast<const ChipDataContainer*>(chip->data());
    if (!container)
        return;
    const bool inline_ = container->type == ChipDataContainer::TYPE_INLINE;
    const CanvasResources& resources = canvas->resources;
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(
        inline_ ? resources.snail_inline_style : resources.snail_lut_style, CanvasChipTextWidth,
        CanvasChipTextHeight);
    text->setText(container->tag);
    text->transform().setPosition(CanvasChipTextLeft,
                                  inline_ ? CanvasChipTextInlineTop : CanvasChipTextTableTop);
    // The label is a child of the symbol, so its position and size are in the symbol's frame and
    // shrink with the chip's scale.
    view->appendChild(text.get());
}

void CanvasChip::deinitialize() {
    DestroyView(view);
    CanvasObject::deinitialize();
}

void CanvasChip::dispose() {
    requireInitialized();
    deinitialize();
    chip = nullptr;
    Cache().give(*this);
}

}  // namespace match3
