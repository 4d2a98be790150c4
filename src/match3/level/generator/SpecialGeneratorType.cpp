/*
 * Turns a stored id into its shared type, trying one alias before the scan of All.
 */
#include "match3/level/generator/SpecialGeneratorType.h"

namespace match3 {

const SpecialGeneratorType* SpecialGeneratorType::Find(std::string_view id) {
    // A level read with "food" is stored with "food_1", the type's own id.
    if (id == "food")
        return &Food_1;
    for (const SpecialGeneratorType* type : All) {
        if (type->id == id)
            return type;
    }
    return nullptr;
}

}  // namespace match3
