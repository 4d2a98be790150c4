/*
 * Draws steps from weighted entries and passes each call on to the entry picked. status folds the
 * entries' answers into one, take makes a single random draw and forwards the step, and save and
 * read carry every node together with its weight. The factory keeps no progress of its own; that
 * lives in the entries, so reset and clone go down into each of them.
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorFactory.h"

#include <limits>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "random/JavaLCG.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

Generator::Status GeneratorFactory::status(GeneratorContext& context) {
    Status result{false, false};
    for (Entry& entry : gens_) {
        // Weight 0 can't win the draw in take, so such an entry must not make the factory report
        // more.
        if (entry.weight <= 0)
            continue;
        const Status s = entry.node->status(context);
        // An entry that ran out but would come back after a reset counts as having more, because
        // take resets it. A used literal answers {false, true} and so makes the factory answer
        // {true, true}.
        result.more = result.more || s.more || s.afterReset;
        result.afterReset = result.afterReset || s.afterReset;
    }
    return result;
}

void GeneratorFactory::reset(GeneratorContext& context) {
    for (Entry& entry : gens_)
        entry.node->reset(context);
}

bool GeneratorFactory::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    int32_t total = 0;
    for (Entry& entry : gens_) {
        const Status s = entry.node->status(context);
        if (s.more || s.afterReset)
            total += entry.weight;
    }
    // Returning before the draw leaves the random sequence where it was.
    if (total <= 0)
        return false;
    int32_t r = rng.nextInt(total);
    for (Entry& entry : gens_) {
        const Status s = entry.node->status(context);
        if (!s.afterReset)
            continue;
        // Walks the weights until the draw turns negative. With two resettable entries of weights
        // 2 and 3, a draw of 3 becomes 1 after the first and -2 at the second, which is picked;
        // draws 0 and 1 pick the first.
        r -= entry.weight;
        if (r >= 0)
            continue;
        if (!s.more)
            entry.node->reset(context);
        return entry.node->take(context, rng, tags);
    }
    return false;
}

int32_t GeneratorFactory::get_id() const {
    return GeneratorID::Factory;
}

void GeneratorFactory::save(kestrel::IStore& store) const {
    store.storeListBegin("gens");
    for (const Entry& entry : gens_) {
        store.storeListElementBegin();
        GeneratorRegistry::Save(*entry.node, store);
        store.storeInt("$w", entry.weight);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void GeneratorFactory::read(kestrel::IRead& archive) {
    // Summed in 64 bits so that the limit check itself can't overflow: 2147483647 plus 1 gives
    // 2147483648 here and is refused, which lets take add the weights up in 32 bits.
    int64_t total = 0;
    if (archive.beginReadList("gens")) {
        while (archive.beginReadListElement()) {
            const int32_t weight = archive.readInt("$w", 0);
            if (weight < 0)
                throw EngineExternalError("invalid_generator",
                                          "invalid generator factory: a weight is negative");
            total += weight;
            if (total > std::numeric_limits<int32_t>::max())
                throw EngineExternalError(
                    "invalid_generator",
                    "invalid generator factory: the weights add up beyond 2147483647");
            gens_.push_back({GeneratorRegistry::Read(archive), weight});
            archive.endReadListElement();
        }
        archive.endReadList();
    }
}

GeneratorPtr GeneratorFactory::clone() const {
    auto* copy = new GeneratorFactory();
    for (const Entry& entry : gens_)
        copy->gens_.push_back({entry.node->clone(), entry.weight});
    return GeneratorPtr(copy);
}

// Passes true whatever the caller asked, since the factory resets its entries itself and their
// used tags can come back.
void GeneratorFactory::collect_tags(std::vector<const ProducerTag*>& out, bool) const {
    for (const Entry& entry : gens_)
        entry.node->collect_tags(out, true);
}

}  // namespace match3::sequence
