/*
 * Overwrites one function-local static on each call, so references returned earlier show the new
 * combo too.
 */
#include "match3/engine/combo/ComboInstance.h"

namespace match3 {

ComboInstance& ComboInstance::Temp(Chip* primary, Chip* secondary, const Combo* combo) {
    static ComboInstance instance;
    instance.primary = primary;
    instance.secondary = secondary;
    instance.combo = combo;
    return instance;
}

}  // namespace match3
