#pragma once
// Writes a sequence node with its whole subtree and state into a tagged archive record and
// reads it back, choosing the node kind by the number under "id". Every saved sequence passes
// through here: those of edge generators, special generators, eggs and snails, and the named
// generators.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorRegistry {
public:
    // Node records nested deeper than this are refused, so that a saved tree, with the two
    // archive records a bag entry takes, fits the archive's nesting bound inside an engine
    // snapshot. A parsed text may nest deeper: such a tree plays, but saving it is refused.
    static constexpr int32_t MaxDepth = 100;

    // "id", then the node's own keys, into the record the caller opened. A tree nested deeper
    // than MaxDepth is refused with EngineExternalError "invalid_generator" ("can't save a
    // generator nested deeper than 100") before anything of it is written.
    static void Save(const Generator& node, kestrel::IStore& store);
    // A node from the record the caller opened. EngineExternalError "invalid_generator":
    // "invalid generator encoded" for an "id" outside 1 to 11 or none, the node kinds' own
    // texts, and "generator nested deeper than 100".
    static GeneratorPtr Read(kestrel::IRead& archive);
};

}  // namespace match3::sequence
