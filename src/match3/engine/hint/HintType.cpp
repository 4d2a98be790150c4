/*
 * Resolves an id to the shared constant itself, so results can be compared by pointer.
 */
#include "match3/engine/hint/HintType.h"

namespace match3 {

const HintType* HintType::Find(std::string_view id) {
    for (const HintType* type : {&Move, &Goal, &Gravity, &ForcedMove}) {
        if (type->id() == id)
            return type;
    }
    return nullptr;
}

}  // namespace match3
