/*
 * Creates the boost constants and looks them up by id, which turns stored text back into the one
 * object that identity comparisons expect.
 */
#include "match3/engine/prelevel/PrelevelBoost.h"

namespace match3 {

const PrelevelBoost PrelevelBoost::DoubleFly{"prelevel.double_fly"};
const PrelevelBoost PrelevelBoost::AddBomb{"prelevel.add_bomb"};
const PrelevelBoost PrelevelBoost::AddLine{"prelevel.add_line"};
const PrelevelBoost PrelevelBoost::AddOmni{"prelevel.add_omni"};
const PrelevelBoost PrelevelBoost::AddTint{"prelevel.add_tint"};

// Holds addresses, not copies, so a boost found through this list equals the named constant.
const std::array<const PrelevelBoost*, 5>& PrelevelBoost::All() {
    static const std::array<const PrelevelBoost*, 5> all{&DoubleFly, &AddBomb, &AddLine, &AddOmni,
                                                         &AddTint};
    return all;
}

const PrelevelBoost* PrelevelBoost::Find(std::string_view id) {
    for (const PrelevelBoost* b : All())
        if (b->id() == id)
            return b;
    return nullptr;
}

}  // namespace match3
