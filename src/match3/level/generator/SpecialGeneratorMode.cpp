/*
 * Looks a mode up by its exact, case-sensitive id in a scan of All.
 */
#include "match3/level/generator/SpecialGeneratorMode.h"

namespace match3 {

const SpecialGeneratorMode* SpecialGeneratorMode::Find(std::string_view id) {
    for (const SpecialGeneratorMode* mode : All) {
        if (mode->id == id)
            return mode;
    }
    return nullptr;
}

}  // namespace match3
