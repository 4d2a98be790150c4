/*
 * Defines the combo constants and the list that gathers them. The combo table files each one under
 * its two kinds, and the responder later reads its type and consume strategy to decide how the
 * chips meet and which one survives as primary. Other code tells combos apart by address, so these
 * objects must stay the only ones of their kind.
 */
#include "match3/engine/combo/Combo.h"

#include "match3/engine/field/chip/ChipKind.h"

namespace match3 {

namespace {
using K = ChipKind;
constexpr int32_t Swap = Combo::TYPE_SWAP;
constexpr int32_t Between = Combo::TYPE_FUSE_BETWEEN;
constexpr int32_t Target = Combo::TYPE_FUSE_TARGET;
constexpr int32_t Moving = Combo::CONSUME_MOVING;
constexpr int32_t Staying = Combo::CONSUME_STAYING;
}  // namespace

const Combo Combo::MineMine{"MineMine", K::Mine, K::Mine, Between, Staying};
// Columns are id, kind1, kind2, how the chips meet, and which is consumed when kind1 moves onto
// kind2. Here a Line moved onto a Mine consumes the staying Mine, so the Line is the primary that
// melds it.
const Combo Combo::LineMine{"LineMine", K::Line, K::Mine, Target, Staying};
const Combo Combo::LineLine{"LineLine", K::Line, K::Line, Target, Staying};
const Combo Combo::BombMine{"BombMine", K::Bomb, K::Mine, Target, Staying};
// With Moving the kind1 chip is consumed: the Bomb is the donor and the Line the primary, which is
// why meld casts the primary to LineChip for this combo.
const Combo Combo::BombLine{"BombLine", K::Bomb, K::Line, Target, Moving};
const Combo Combo::BombBomb{"BombBomb", K::Bomb, K::Bomb, Target, Staying};
const Combo Combo::OmniRegular{"OmniRegular", K::Omni, K::Regular, Swap, Staying};
const Combo Combo::OmniMine{"OmniMine", K::Omni, K::Mine, Between, Staying};
const Combo Combo::OmniLine{"OmniLine", K::Omni, K::Line, Between, Staying};
const Combo Combo::OmniBomb{"OmniBomb", K::Omni, K::Bomb, Between, Staying};
const Combo Combo::OmniOmni{"OmniOmni", K::Omni, K::Omni, Between, Staying};
const Combo Combo::TintRegular{"TintRegular", K::Tint, K::Regular, Swap, Staying};
const Combo Combo::TintMine{"TintMine", K::Tint, K::Mine, Between, Staying};
const Combo Combo::TintLine{"TintLine", K::Tint, K::Line, Between, Staying};
const Combo Combo::TintBomb{"TintBomb", K::Tint, K::Bomb, Between, Staying};
const Combo Combo::TintOmni{"TintOmni", K::Tint, K::Omni, Between, Moving};
const Combo Combo::TintTint{"TintTint", K::Tint, K::Tint, Between, Staying};
const Combo Combo::AltMineMine{"AltMineMine", K::AltMine, K::AltMine, Target, Moving};
const Combo Combo::AltLineMine{"AltLineMine", K::AltLine, K::AltMine, Target, Moving};
const Combo Combo::AltBombMine{"AltBombMine", K::AltBomb, K::AltMine, Target, Moving};
const Combo Combo::AltBombBomb{"AltBombBomb", K::AltBomb, K::AltBomb, Target, Staying};
const Combo Combo::AltLineLine{"AltLineLine", K::AltLine, K::AltLine, Target, Moving};
const Combo Combo::AltBombLine{"AltBombLine", K::AltBomb, K::AltLine, Target, Moving};
const Combo Combo::AltOmniMine{"AltOmniMine", K::AltOmni, K::AltMine, Target, Staying};
const Combo Combo::AltOmniLine{"AltOmniLine", K::AltOmni, K::AltLine, Target, Staying};
const Combo Combo::AltOmniBomb{"AltOmniBomb", K::AltOmni, K::AltBomb, Target, Staying};
const Combo Combo::AltOmniOmni{"AltOmniOmni", K::AltOmni, K::AltOmni, Between, Staying};

// A new combo needs an entry here and a higher Count. Raising Count alone would leave a null last
// element, which Find dereferences; ComboResponse::Get throws for a combo that is not listed.
const std::array<const Combo*, Combo::Count> Combo::List = {
    &MineMine,    &LineMine,    &LineLine,    &BombMine,    &BombLine,    &BombBomb,
    &OmniRegular, &OmniMine,    &OmniLine,    &OmniBomb,    &OmniOmni,    &TintRegular,
    &TintMine,    &TintLine,    &TintBomb,    &TintOmni,    &TintTint,    &AltMineMine,
    &AltLineMine, &AltBombMine, &AltBombBomb, &AltLineLine, &AltBombLine, &AltOmniMine,
    &AltOmniLine, &AltOmniBomb, &AltOmniOmni,
};

const Combo* Combo::Find(std::string_view id) {
    for (const Combo* combo : List) {
        if (combo->id == id)
            return combo;
    }
    return nullptr;
}

// For a combo of one kind with itself, such as MineMine, both pointers are equal, so the tie makes
// no difference.
const ChipKind* Combo::kindLower() const {
    return ChipKind::Compare(kind1, kind2) < 0 ? kind1 : kind2;
}

const ChipKind* Combo::kindHigher() const {
    return ChipKind::Compare(kind1, kind2) > 0 ? kind1 : kind2;
}

}  // namespace match3
