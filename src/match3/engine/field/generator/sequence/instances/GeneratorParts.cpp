/*
 * Runs several child nodes as one, either one after another or all in step. The shared base
 * resets, saves, reads and copies the children, while the list and the join differ in how they
 * fold the children's statuses and in which children a step touches. Neither keeps a position:
 * progress lives in the children alone, so saving or cloning them keeps it too.
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorParts.h"

#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

void GeneratorParts::reset(GeneratorContext& context) {
    for (GeneratorPtr& part : gens)
        part->reset(context);
}

void GeneratorParts::save(kestrel::IStore& store) const {
    store.storeListBegin("gen");
    for (const GeneratorPtr& part : gens) {
        store.storeListElementBegin();
        GeneratorRegistry::Save(*part, store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

// Adds to the parts already present, so it expects a node without any. A missing list adds
// nothing.
void GeneratorParts::read(kestrel::IRead& archive) {
    if (!archive.beginReadList("gen"))
        return;
    while (archive.beginReadListElement()) {
        gens.push_back(GeneratorRegistry::Read(archive));
        archive.endReadListElement();
    }
    archive.endReadList();
}

void GeneratorParts::collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const {
    for (const GeneratorPtr& part : gens)
        part->collect_tags(out, includeResets);
}

// Appends clones in the same order; both callers pass a newly made, empty node.
void GeneratorParts::copyPartsInto(GeneratorParts& copy) const {
    for (const GeneratorPtr& part : gens)
        copy.gens.push_back(part->clone());
}

Generator::Status GeneratorList::status(GeneratorContext& context) {
    Status result{false, false};
    for (GeneratorPtr& part : gens) {
        const Status s = part->status(context);
        result.more = result.more || s.more;
        result.afterReset = result.afterReset || s.afterReset;
    }
    return result;
}

// Searches from the front at every step, so a part is passed over once it runs out. With two
// unused literals, the first step uses the first, the second step the second, and a third returns
// false.
bool GeneratorList::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    for (GeneratorPtr& part : gens)
        if (part->has_more(context))
            return part->take(context, rng, tags);
    return false;
}

int32_t GeneratorList::get_id() const {
    return GeneratorID::List;
}

GeneratorPtr GeneratorList::clone() const {
    auto copy = std::make_unique<GeneratorList>();
    copyPartsInto(*copy);
    return GeneratorPtr(copy.release());
}

// One part that has run out ends the join: {true, true} and {false, true} fold to {false, true},
// so the first part's remaining steps wait until a reset starts all parts again.
Generator::Status GeneratorJoin::status(GeneratorContext& context) {
    Status result{true, true};
    for (GeneratorPtr& part : gens) {
        const Status s = part->status(context);
        result.more = result.more && s.more;
        result.afterReset = result.afterReset && s.afterReset;
    }
    return result;
}

bool GeneratorJoin::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    bool any = false;
    // The call stands left of the "||" on purpose. With any first, the parts after the first
    // delivery would be skipped and fall out of step.
    for (GeneratorPtr& part : gens)
        any = part->take(context, rng, tags) || any;
    return any;
}

int32_t GeneratorJoin::get_id() const {
    return GeneratorID::Join;
}

GeneratorPtr GeneratorJoin::clone() const {
    auto copy = std::make_unique<GeneratorJoin>();
    copyPartsInto(*copy);
    return GeneratorPtr(copy.release());
}

}  // namespace match3::sequence
