/*
 * Answers questions about a sequence tree without changing it: its depth, the references in it,
 * and whether a snail lacks nested sequences. These go through one shared walk, which keeps its
 * own stack instead of recursing, so deep trees don't use up the call stack. The tag checks work
 * on flat tag lists instead.
 */
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"

#include <algorithm>
#include <utility>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorLiteral.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"

namespace match3::sequence {

namespace {

// Visits every node of the tree once, parents before children, with a value that each node
// hands down to its children.
template <typename Value, typename Visit>
void walk(const Generator& root, Value rootValue, Visit visit) {
    std::vector<std::pair<const Generator*, Value>> pending{{&root, rootValue}};
    std::vector<const Generator*> children;
    while (!pending.empty()) {
        // Copied out, because the pop destroys the entry and later pushes may move the storage.
        const auto [node, value] = pending.back();
        pending.pop_back();
        const Value down = visit(*node, value);
        children.clear();
        node->appendChildren(children);
        // Reversed, so that the children come off the stack in written order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, down);
    }
}

}  // namespace

bool GeneratorUtils::HasNonstandardTags(const Generator& node) {
    static std::vector<const ProducerTag*> scratch;
    scratch.clear();
    node.collect_tags(scratch, false);
    // One tag without FLAG_CONTENT_IGNORE is enough; a node that collects no tags gives false.
    for (const ProducerTag* tag : scratch)
        if ((tag->flags & ProducerTag::FLAG_CONTENT_IGNORE) == 0)
            return true;
    return false;
}

// The last chip tag wins: a snail tag followed by another chip tag gives that other chip. Without
// a chip tag the result is Normal, never null.
const ProducerTag* GeneratorUtils::ChipKindOf(const std::vector<const ProducerTag*>& tags) {
    const auto last = std::find_if(tags.rbegin(), tags.rend(), [](const ProducerTag* tag) {
        return tag->is(ProducerTag::KIND_CHIP);
    });
    return last == tags.rend() ? &ProducerTag::Normal : *last;
}

bool GeneratorUtils::HoldsEmptySnail(const Generator& root) {
    bool found = false;
    // The value handed down tells whether a join lies above with no literal in between. For a join
    // holding a list holding a snail literal, the list passes true on and the literal is not
    // checked; sequences nested in that literal start again from false.
    walk(root, false, [&](const Generator& node, bool inJoin) {
        const int32_t id = node.get_id();
        if (id == GeneratorID::Literal && !inJoin) {
            const auto& literal = static_cast<const GeneratorLiteral&>(node);
            if (literal.generators().empty() && ChipKindOf(literal.tags()) == &ProducerTag::Snail)
                found = true;
        }
        // A literal's nested sequences are whole sequences of their own.
        if (id == GeneratorID::Literal)
            return false;
        return inJoin || id == GeneratorID::Join;
    });
    return found;
}

void GeneratorUtils::RefuseEmptySnail(const Generator& root, const std::string& owner) {
    if (HoldsEmptySnail(root))
        throw EngineExternalError(EmptySnailCode, owner + ": " + EmptySnail);
}

// The root counts as 1, so a root with one child gives 2. GeneratorRegistry::Save compares this
// with MaxDepth, and both count one level per node.
int32_t GeneratorUtils::Depth(const Generator& root) {
    int32_t depth = 0;
    walk(root, 1, [&](const Generator&, int32_t at) {
        depth = std::max(depth, at);
        return at + 1;
    });
    return depth;
}

// Appends to out without clearing it, in written order with parents first. The pointers refer to
// nodes of the tree and stay valid only while those nodes live.
void GeneratorUtils::CollectReferences(const Generator& root,
                                       std::vector<const GeneratorRef*>& out) {
    walk(root, 0, [&](const Generator& node, int32_t) {
        if (node.get_id() == GeneratorID::Ref)
            out.push_back(static_cast<const GeneratorRef*>(&node));
        return 0;
    });
}

}  // namespace match3::sequence
