/*
 * Builds generator trees from nested calls, so that a test can write a tree as one expression and
 * compare it, or what it delivers, with a plain string. Each node builder allocates a node, moves
 * its children into it and hands it back in a GeneratorPtr ready to be nested in the next call.
 * One describe walks a tree recursively by node id, the other flattens a GeneratorTags record, and
 * steps applies the second to the record filled by each take. The helpers keep no state: whatever
 * advances between steps belongs to the root, the context and the rng passed in.
 */
#pragma once
// Test helpers for generator sequence trees: building trees by hand, describing a tree in a
// compact text, and describing the steps a tree delivers.
//
// Trees read as kind(children): lit(purple blue #12 'nested' @layer) for a literal (tags by
// id, numbers after "#", nested nodes in quotes, the layer after "@" when it is not the chip
// layer, "@-" when it has none), list(...), join(...), loop(x), once(x), rep3(x), take3(x),
// bag(2:x 1:y), fac(2:x 1:y), ref(name), empty. Steps read as the groups of one record,
// "layer:tags" separated by " | " (with "#n" for numbers and "+k" for k nested nodes); a root
// without more reads "end".

#include <string>
#include <vector>

#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorTags.h"
#include "match3/engine/field/generator/sequence/ProducerLayer.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorBag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorEmpty.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorFactory.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorLiteral.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorParts.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorWrapper.h"
#include "random/JavaLCG.h"

namespace match3::testing_seq {

using namespace match3::sequence;

// Every tag pointer is dereferenced, so a null must not get in here. Nested generators cannot be
// given, so the quoted form in a description comes only from literals built in another way.
inline GeneratorPtr lit(std::vector<const ProducerTag*> tags, std::vector<int32_t> numbers = {}) {
    auto* node = new GeneratorLiteral();
    for (const ProducerTag* tag : tags)
        node->add(*tag);
    for (int32_t n : numbers)
        node->add_number(n);
    // Runs last so that the layer is computed from the full contents; describe reads the result
    // through layer() to choose the "@" suffix.
    node->compute_layer();
    return GeneratorPtr(node);
}

template <class Parts>
GeneratorPtr parts(std::vector<GeneratorPtr>&& children) {
    auto* node = new Parts();
    for (GeneratorPtr& child : children)
        node->add(std::move(child));
    return GeneratorPtr(node);
}

// The arguments are moved from even when they are named variables, because std::move is applied to
// the forwarding reference, so a caller must not use a GeneratorPtr again after passing it. The
// comma fold runs left to right and keeps the children in argument order. A call without arguments
// gives a node that reads "list()".
template <class... N>
GeneratorPtr list(N&&... children) {
    std::vector<GeneratorPtr> v;
    (v.push_back(std::move(children)), ...);
    return parts<GeneratorList>(std::move(v));
}

template <class... N>
GeneratorPtr join(N&&... children) {
    std::vector<GeneratorPtr> v;
    (v.push_back(std::move(children)), ...);
    return parts<GeneratorJoin>(std::move(v));
}

inline GeneratorPtr loop(GeneratorPtr inner) {
    return GeneratorPtr(new GeneratorLoop(std::move(inner)));
}
inline GeneratorPtr once(GeneratorPtr inner) {
    return GeneratorPtr(new GeneratorOnce(std::move(inner)));
}
// The count is handed on unchecked and comes back from max(), so rep(3, x) reads "rep3(x)".
inline GeneratorPtr rep(int32_t count, GeneratorPtr inner) {
    return GeneratorPtr(new GeneratorRepeat(count, std::move(inner)));
}
inline GeneratorPtr takeN(int32_t count, GeneratorPtr inner) {
    return GeneratorPtr(new GeneratorTakeN(count, std::move(inner)));
}
// Only the name goes into the node, so describe stops at "ref(name)" and never follows it to
// another tree.
inline GeneratorPtr refTo(const std::string& name) {
    return GeneratorPtr(new GeneratorRef(name));
}

// One argument of bag or fac. The number comes back as the entry's count from a bag and as its
// weight from a factory.
struct Weighted {
    int32_t weight;
    GeneratorPtr node;
};

// Gives the entry a named type: bag and fac deduce their argument types, which a bare braced pair
// would not allow.
inline Weighted w(int32_t weight, GeneratorPtr node) {
    return {weight, std::move(node)};
}

// Moves the node out of each entry, as list does with its children, so a named Weighted is spent
// after the call. For example, bag(w(2, x), w(1, y)) reads "bag(2:x 1:y)".
template <class... E>
GeneratorPtr bag(E&&... entries) {
    auto* node = new GeneratorBag();
    (node->add(entries.weight, std::move(entries.node)), ...);
    return GeneratorPtr(node);
}

template <class... E>
GeneratorPtr fac(E&&... entries) {
    auto* node = new GeneratorFactory();
    (node->add(entries.weight, std::move(entries.node)), ...);
    return GeneratorPtr(node);
}

inline const ProducerTag* T(const char* text) {
    return ProducerTag::Find(text);
}

// The id alone selects the static_cast, so an id must belong to the class named in its branch; a
// mismatch would be undefined behaviour. An id without a branch reads "?" and so surfaces as a
// string difference in the test.
inline std::string describe(const Generator& node) {
    auto childrenOf = [](const GeneratorParts& p) {
        std::string out;
        // A description is never an empty string, so out is empty only before the first child and
        // that check is enough to place the separators.
        for (const GeneratorPtr& part : p.gens)
            out += (out.empty() ? "" : ", ") + describe(*part);
        return out;
    };
    switch (node.get_id()) {
        case GeneratorID::Empty:
            return "empty";
        case GeneratorID::List:
            return "list(" + childrenOf(static_cast<const GeneratorParts&>(node)) + ")";
        case GeneratorID::Join:
            return "join(" + childrenOf(static_cast<const GeneratorParts&>(node)) + ")";
        case GeneratorID::Loop:
            return "loop(" + describe(static_cast<const GeneratorWrapper&>(node).inner()) + ")";
        case GeneratorID::Once:
            return "once(" + describe(static_cast<const GeneratorWrapper&>(node).inner()) + ")";
        case GeneratorID::Repeat: {
            const auto& r = static_cast<const GeneratorRepeat&>(node);
            return "rep" + std::to_string(r.max()) + "(" + describe(r.inner()) + ")";
        }
        case GeneratorID::TakeN: {
            const auto& t = static_cast<const GeneratorTakeN&>(node);
            return "take" + std::to_string(t.max()) + "(" + describe(t.inner()) + ")";
        }
        // A reference without a name reads "ref()", the same as one whose name is empty.
        case GeneratorID::Ref:
            return "ref(" + static_cast<const GeneratorRef&>(node).name().value_or("") + ")";
        case GeneratorID::Bag: {
            std::string out;
            for (const auto& e : static_cast<const GeneratorBag&>(node).entries())
                out += (out.empty() ? "" : " ") + std::to_string(e.count) + ":" + describe(*e.node);
            return "bag(" + out + ")";
        }
        case GeneratorID::Factory: {
            std::string out;
            for (const auto& e : static_cast<const GeneratorFactory&>(node).entries())
                out +=
                    (out.empty() ? "" : " ") + std::to_string(e.weight) + ":" + describe(*e.node);
            return "fac(" + out + ")";
        }
        case GeneratorID::Literal: {
            const auto& l = static_cast<const GeneratorLiteral&>(node);
            std::string out;
            auto put = [&](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
            for (const ProducerTag* tag : l.tags())
                put(std::string(tag->id));
            for (int32_t n : l.numbers())
                put("#" + std::to_string(n));
            for (const GeneratorPtr& g : l.generators())
                put("'" + describe(*g) + "'");
            // The chip layer is recognised by address and adds nothing, so "lit()" means a literal
            // without contents on the chip layer, while "lit(@-)" has no layer at all.
            if (!l.layer())
                put("@-");
            else if (l.layer() != &ProducerLayer::Chip)
                put("@" + std::string(l.layer()->name()));
            return "lit(" + out + ")";
        }
        default:
            return "?";
    }
}

// Groups keep the order of get_groups(). A group with the tags purple and blue, the number 12 and
// two nested nodes reads "layer:purple,blue,#12+2"; one without a layer starts with "-:". A record
// without groups reads "nothing", which keeps it apart from the "end" of steps.
inline std::string describe(const GeneratorTags& tags) {
    std::string out;
    for (const GeneratorTagsGroup* g : tags.get_groups()) {
        std::string group = g->layer ? std::string(g->layer->name()) : std::string("-");
        group += ":";
        // Collected apart from group, which already holds the layer prefix and would make the
        // check for the first item fail.
        std::string items;
        for (const ProducerTag* tag : g->tags)
            items += (items.empty() ? "" : ",") + std::string(tag->id);
        for (int32_t n : g->numbers)
            items += (items.empty() ? "#" : ",#") + std::to_string(n);
        if (!g->generators.empty())
            items += "+" + std::to_string(g->generators.size());
        out += (out.empty() ? "" : " | ") + group + items;
    }
    return out.empty() ? "nothing" : out;
}

// The next n steps of the root, taken while it has more, as the owners of trees take them.
inline std::vector<std::string> steps(Generator& root, GeneratorContext& context,
                                      kestrel::JavaLCG& rng, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        // Goes on after "end" instead of stopping, so the result has n entries and has_more is
        // asked afresh each time; take is called only after has_more has agreed.
        if (!root.has_more(context)) {
            out.push_back("end");
            continue;
        }
        // A fresh record per step keeps the tags of one step out of the next. It must be described
        // before dispose gives it up.
        GeneratorTags* tags = GeneratorTags::Make();
        root.take(context, rng, *tags);
        out.push_back(describe(*tags));
        tags->dispose();
    }
    return out;
}

}  // namespace match3::testing_seq
