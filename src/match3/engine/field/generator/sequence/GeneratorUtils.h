#pragma once
// Questions about sequence trees that the owners of trees ask. The walks over whole trees keep
// their own stack, so a deep tree costs heap, not call stack.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorRef;

class GeneratorUtils {
public:
    // The failure of a step whose snail has no nested sequence to hold.
    static constexpr const char* EmptySnailCode = "invalid_generator";
    static constexpr const char* EmptySnail = "doesn't have generator for snail";

    // Whether the node can still deliver, without a reset, a tag that counts as content (any
    // tag but "normal", "chip" and "none"; a reference always does). Not re-entrant: it uses
    // one scratch list for the whole program.
    static bool HasNonstandardTags(const Generator& node);

    // The chip kind a run of chip tags makes: the last chip kind among them, "normal" without
    // one.
    static const ProducerTag* ChipKindOf(const std::vector<const ProducerTag*>& tags);

    // Whether the tree holds, anywhere (nested sequences included, references not followed), a
    // literal that makes a snail and carries no nested sequence, outside any join: such a
    // step always fails. Inside a join another part of the step may bring the snail's
    // content, so that case is left to the step.
    static bool HoldsEmptySnail(const Generator& root);
    // Refuses such a tree with EngineExternalError "invalid_generator": owner + ": doesn't
    // have generator for snail".
    static void RefuseEmptySnail(const Generator& root, const std::string& owner);

    // Node records nested in the tree, the root counting 1.
    static int32_t Depth(const Generator& root);

    // The references of the tree, nested sequences included, in written order.
    static void CollectReferences(const Generator& root, std::vector<const GeneratorRef*>& out);
};

}  // namespace match3::sequence
