/*
 * Creates the program's one empty node on first use and never deletes it, so pointers to it stay
 * valid.
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorEmpty.h"

#include "match3/engine/field/generator/sequence/GeneratorID.h"

namespace match3::sequence {

GeneratorEmpty& GeneratorEmpty::Instance() {
    static GeneratorEmpty* instance = new GeneratorEmpty();
    return *instance;
}

int32_t GeneratorEmpty::get_id() const {
    return GeneratorID::Empty;
}

}  // namespace match3::sequence
