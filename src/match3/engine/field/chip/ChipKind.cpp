/*
 * Ranks kinds by their order, so Bomb and AltBomb tie at 3, and finds a kind by its id.
 */
#include "match3/engine/field/chip/ChipKind.h"

namespace match3 {

bool ChipKind::Greater(const ChipKind* left, const ChipKind* right) {
    if (!left)
        return false;
    if (!right)
        return true;
    return left->order > right->order;
}

int32_t ChipKind::Compare(const ChipKind* left, const ChipKind* right) {
    if (!left && !right)
        return 0;
    if (!left)
        return -1;
    if (!right)
        return 1;
    // The declared orders run from 0 to 5, so this cannot overflow; Line against Bomb gives 2 - 3
    // = -1.
    return left->order - right->order;
}

const ChipKind* ChipKind::Find(std::string_view id) {
    for (const ChipKind* kind :
         {&Regular, &Mine, &Line, &Bomb, &Omni, &Tint, &AltMine, &AltLine, &AltBomb, &AltOmni}) {
        if (kind->id == id)
            return kind;
    }
    return nullptr;
}

}  // namespace match3
