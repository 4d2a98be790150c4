/*
 * Hands over a whole run of tags, nested sequences and numbers in one step, then counts as used
 * until reset. The group that receives them is chosen by layer_, which compute_layer derives from
 * the tags, so it has to run after the tags are in place and before take. The layer is not saved;
 * read works it out again from the tags. Tags are shared objects found by id, while nested
 * sequences are owned by the literal.
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorLiteral.h"

#include <algorithm>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/generator/sequence/GeneratorTags.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

// Works in two passes, first finding the highest priority, then comparing the layers of the tags
// that have it. Tags of priority 1 for layer A and 2 for layer B give B; two tags of priority 2
// for A and B give false, with layer_ left at the first of them. The search starts at 0, so a tag
// of negative priority never sets the layer. An earlier result in layer_ is not cleared here and
// takes part in the comparison.
bool GeneratorLiteral::compute_layer() {
    int32_t top = 0;
    for (const ProducerTag* tag : tags_)
        top = std::max(top, tag->layerPriority);
    for (const ProducerTag* tag : tags_) {
        if (!tag->layer || tag->layerPriority != top)
            continue;
        if (layer_ && layer_ != tag->layer)
            return false;
        layer_ = tag->layer;
    }
    return true;
}

bool GeneratorLiteral::take(GeneratorContext&, kestrel::JavaLCG&, GeneratorTags& tags) {
    if (used_)
        return false;
    used_ = true;
    // layer_ may be null here, when no tag chose a layer.
    GeneratorTagsGroup& group = tags.get_group(layer_);
    for (const ProducerTag* tag : tags_)
        group.add(*tag);
    for (const GeneratorPtr& node : generators_)
        group.add_generator(*node);
    for (int32_t number : numbers_)
        group.add_numbers(number);
    // The result tells only whether tags were delivered. A literal of numbers alone still hands
    // them over and becomes used, yet returns false.
    return !tags_.empty();
}

int32_t GeneratorLiteral::get_id() const {
    return GeneratorID::Literal;
}

void GeneratorLiteral::save(kestrel::IStore& store) const {
    store.storeBoolean("used", used_);
    store.storeListBegin("tags");
    for (const ProducerTag* tag : tags_) {
        store.storeListElementBegin();
        store.storeStringID("tag", tag->id);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    // The two optional lists are left out when empty; read takes a missing list as no elements.
    if (!generators_.empty()) {
        store.storeListBegin("gens");
        for (const GeneratorPtr& node : generators_) {
            store.storeListElementBegin();
            GeneratorRegistry::Save(*node, store);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    if (!numbers_.empty()) {
        store.storeListBegin("numbers");
        for (int32_t number : numbers_) {
            store.storeListElementBegin();
            store.storeInt("val", number);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
}

void GeneratorLiteral::read(kestrel::IRead& archive) {
    used_ = archive.readBoolean("used", false);
    if (archive.beginReadList("tags")) {
        while (archive.beginReadListElement()) {
            const std::string id = archive.readString("tag", std::string()).value_or("");
            const ProducerTag* tag = ProducerTag::Find(id);
            if (!tag)
                throw EngineExternalError("invalid_generator",
                                          "invalid generator tag '" + id + "'");
            tags_.push_back(tag);
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    if (archive.beginReadList("gens")) {
        while (archive.beginReadListElement()) {
            generators_.push_back(GeneratorRegistry::Read(archive));
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    if (archive.beginReadList("numbers")) {
        while (archive.beginReadListElement()) {
            numbers_.push_back(archive.readInt("val", 0));
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    // Cleared first because compute_layer would take a layer left from before as a conflicting
    // one.
    layer_ = nullptr;
    if (!compute_layer())
        throw EngineExternalError("invalid_generator",
                                  "invalid generator literal: its tags aim at two layers");
}

// Tag pointers are copied as they are, but nested sequences are cloned so that the two literals
// don't share progress. The used flag goes along, so a copy made in mid-pass continues from the
// same point.
GeneratorPtr GeneratorLiteral::clone() const {
    auto copy = std::make_unique<GeneratorLiteral>();
    copy->tags_ = tags_;
    for (const GeneratorPtr& node : generators_)
        copy->generators_.push_back(node->clone());
    copy->numbers_ = numbers_;
    copy->layer_ = layer_;
    copy->used_ = used_;
    return GeneratorPtr(copy.release());
}

// A used literal adds nothing unless resets count. Each tag is added once however often it occurs,
// also when another node has put it in the list already. Tags inside nested sequences are not
// gathered.
void GeneratorLiteral::collect_tags(std::vector<const ProducerTag*>& out,
                                    bool includeResets) const {
    if (used_ && !includeResets)
        return;
    for (const ProducerTag* tag : tags_)
        if (std::find(out.begin(), out.end(), tag) == out.end())
            out.push_back(tag);
}

}  // namespace match3::sequence
