#pragma once
// Questions about sequence trees that the owners of trees ask.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorUtils {
public:
    // Whether the node can still deliver, without a reset, a tag that counts as content (any
    // tag but "normal", "chip" and "none"; a reference always does). Not re-entrant: it uses
    // one scratch list for the whole program.
    static bool HasNonstandardTags(const Generator& node);
};

}  // namespace match3::sequence
