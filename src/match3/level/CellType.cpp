/*
 * Finds a cell type by exact id, scanning All from the front.
 */
#include "match3/level/CellType.h"

namespace match3 {

const CellType* CellType::Find(std::string_view id) {
    for (const CellType* type : All) {
        if (type->id == id)
            return type;
    }
    return nullptr;
}

}  // namespace match3
