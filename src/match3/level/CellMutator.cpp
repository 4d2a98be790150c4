/*
 * Finds a mutator by exact id, scanning All from the front.
 */
#include "match3/level/CellMutator.h"

namespace match3 {

const CellMutator* CellMutator::Find(std::string_view id) {
    for (const CellMutator* mutator : All) {
        if (mutator->id == id)
            return mutator;
    }
    return nullptr;
}

}  // namespace match3
