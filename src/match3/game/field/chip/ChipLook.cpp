#include "match3/game/field/chip/ChipLook.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/level/Direction.h"

namespace match3 {

ChipLook ChipLook::Of(const Chip& chip) {
    ChipLook look;
    if (const EngineColor* color = chip.getColor())
        look.color = color->visualColor;
    if (const auto* mundane = dynamic_cast<const MundaneChip*>(&chip))
        look.fishy = mundane->fishy;
    if (dynamic_cast<const NormalChip*>(&chip)) {
        look.kind = Kind::Normal;
    } else if (dynamic_cast<const BombChip*>(&chip)) {
        look.kind = Kind::Bomb;
    } else if (const auto* line = dynamic_cast<const LineChip*>(&chip)) {
        look.kind =
            line->direction() == &Direction::Vertical ? Kind::LineVertical : Kind::LineHorizontal;
    } else if (dynamic_cast<const MineChip*>(&chip)) {
        look.kind = Kind::Mine;
    } else if (dynamic_cast<const OmniChip*>(&chip)) {
        look.kind = Kind::Omni;
    } else if (dynamic_cast<const TintChip*>(&chip)) {
        look.kind = Kind::Tint;
    } else if (const auto* egg = dynamic_cast<const EngineChipEgg*>(&chip)) {
        look.kind = Kind::Egg;
        look.level = egg->level;
    } else if (const auto* cookie = dynamic_cast<const CookieChip*>(&chip)) {
        look.kind = Kind::Cookie;
        look.level = cookie->level;
    } else {
        look.kind = Kind::Other;
    }
    return look;
}

}  // namespace match3
