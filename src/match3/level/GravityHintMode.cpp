/*
 * Ids match exactly, case included; the result is one of three constants, or null.
 */
#include "match3/level/GravityHintMode.h"

namespace match3 {

const GravityHintMode* GravityHintMode::Find(std::string_view id) {
    if (id == Always.id)
        return &Always;
    if (id == Never.id)
        return &Never;
    if (id == Auto.id)
        return &Auto;
    return nullptr;
}

}  // namespace match3
