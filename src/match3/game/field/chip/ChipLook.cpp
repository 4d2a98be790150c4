/*
 * Reads an engine chip into a plain look by testing its class with one cast after another. Colour
 * and fish mark are read first, for whatever chip has them; the chain of tests then sets the kind
 * and copies the parameters that kind has, and a few branches correct the colour or the mark.
 * Fields a kind does not use keep their defaults.
 */
#include "match3/game/field/chip/ChipLook.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/level/Direction.h"

namespace match3 {

namespace {

// Gives null when the chip is of another class. It also matches classes derived from T, so if one
// chip class ever derives from another, the derived one has to be tested first.
template <class T>
const T* As(const Chip& chip) {
    return dynamic_cast<const T*>(&chip);
}

}  // namespace

// The look borrows the colour pointer and owns nothing of the chip. Levels, types and states are
// copied as they are, without a range check, so whoever uses them as an index has to check them.
ChipLook ChipLook::Of(const Chip& chip) {
    ChipLook look;
    if (const EngineColor* color = chip.getColor())
        look.color = color->visualColor;
    if (const auto* mundane = As<MundaneChip>(chip))
        look.fishy = mundane->fishy;
    if (As<NormalChip>(chip)) {
        look.kind = Kind::Normal;
    } else if (As<BombChip>(chip)) {
        look.kind = Kind::Bomb;
    } else if (const auto* line = As<LineChip>(chip)) {
        // Directions are compared by address, so they must be the shared Direction objects.
        // Whatever is not Vertical counts as horizontal.
        look.kind =
            line->direction() == &Direction::Vertical ? Kind::LineVertical : Kind::LineHorizontal;
    } else if (As<MineChip>(chip)) {
        look.kind = Kind::Mine;
    } else if (As<OmniChip>(chip)) {
        look.kind = Kind::Omni;
    } else if (As<TintChip>(chip)) {
        look.kind = Kind::Tint;
    } else if (As<DiamondChip>(chip)) {
        look.kind = Kind::Diamond;
    } else if (As<CharacterChip>(chip)) {
        look.kind = Kind::Character;
    } else if (const auto* frog = As<FrogChip>(chip)) {
        // The frog's colour is its own: it never matches, so getColor stays none.
        look.kind = Kind::Frog;
        // Overrides the colour read at the top; a frog without a colour gives null.
        look.color = frog->color ? frog->color->visualColor : nullptr;
        look.trait = frog->trait;
        look.level = frog->level;
    } else if (const auto* wafer = As<WaferChip>(chip)) {
        look.kind = Kind::Wafer;
        look.level = wafer->level;
    } else if (As<SnailChip>(chip)) {
        look.kind = Kind::Snail;
    } else if (As<EngineChipWaterFish>(chip)) {
        look.kind = Kind::WaterFish;
    } else if (const auto* egg = As<EngineChipEgg>(chip)) {
        look.kind = Kind::Egg;
        look.level = egg->level;
    } else if (const auto* clam = As<EngineChipClam>(chip)) {
        look.kind = Kind::Clam;
        look.open = clam->open;
    } else if (const auto* ball = As<GrassBallChip>(chip)) {
        look.kind = Kind::GrassBall;
        look.type = ball->type;
        look.level = ball->level;
    } else if (As<AltMineChip>(chip)) {
        look.kind = Kind::AltMine;
    } else if (const auto* altLine = As<AltLineChip>(chip)) {
        // The default is the other way round from the plain line chip: whatever is not Horizontal
        // counts as vertical.
        look.kind = altLine->direction() == &Direction::Horizontal ? Kind::AltLineHorizontal
                                                                   : Kind::AltLineVertical;
        look.type = altLine->type();
    } else if (const auto* altBomb = As<AltBombChip>(chip)) {
        look.kind = Kind::AltBomb;
        look.type = altBomb->type();
    } else if (const auto* altOmni = As<AltOmniChip>(chip)) {
        look.kind = Kind::AltOmni;
        look.type = altOmni->type();
    } else if (As<CoinChip>(chip)) {
        look.kind = Kind::Coin;
    } else if (const auto* cookie = As<CookieChip>(chip)) {
        look.kind = Kind::Cookie;
        look.level = cookie->level;
    } else if (As<MagicChip>(chip)) {
        // Never a fish, whatever else the chip holds.
        look.kind = Kind::Magic;
        // Has to undo the mark here, because the fish test above runs before the kind is known.
        look.fishy = false;
    } else if (const auto* food = As<FoodChip>(chip)) {
        look.kind = Kind::Food;
        look.level = food->level;
    } else if (const auto* bird = As<EngineChipBird>(chip)) {
        look.kind = Kind::Bird;
        look.state = bird->state;
    } else {
        // An unknown class is no error at this point; the look only carries its description along
        // for whoever refuses it.
        look.kind = Kind::Other;
    }
    // Named only in the error of a chip no view shows; not every kind has one.
    if (look.kind == Kind::Food || look.kind == Kind::Bird || look.kind == Kind::Other)
        look.description = chip.getDescription();
    return look;
}

}  // namespace match3
