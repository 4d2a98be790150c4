/*
 * Saves and reads sequence trees as nested records, one record for each node. Save writes the
 * number of the node's kind and lets the node write its own keys; Read uses that number to build
 * the matching kind and then has the node read itself. Two file-wide counters follow the nesting
 * across recursive calls, so neither direction handles a tree deeper than MaxDepth.
 */
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorBag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorEmpty.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorFactory.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorLiteral.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorParts.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorWrapper.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

namespace {

// Node records being read now, one inside the other.
int32_t depth = 0;
// Node records being saved now, one inside the other.
int32_t saving = 0;

class DepthGuard {
public:
    // The check comes before the increment: with MaxDepth 100, the hundredth nested record sees
    // depth 99 and passes, and the next sees 100 and throws. A throwing constructor skips the
    // destructor, so a refused record leaves the count unchanged.
    DepthGuard() {
        if (depth >= GeneratorRegistry::MaxDepth)
            throw EngineExternalError(
                "invalid_generator",
                "generator nested deeper than " + std::to_string(GeneratorRegistry::MaxDepth));
        ++depth;
    }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

GeneratorPtr Make(int32_t id, kestrel::IRead& archive) {
    switch (id) {
        case GeneratorID::Bag:
            return GeneratorPtr(new GeneratorBag());
        case GeneratorID::Empty:
            return GeneratorEmpty::Ptr();
        case GeneratorID::Factory:
            return GeneratorPtr(new GeneratorFactory());
        case GeneratorID::Join:
            return GeneratorPtr(new GeneratorJoin());
        case GeneratorID::List:
            return GeneratorPtr(new GeneratorList());
        case GeneratorID::Literal:
            return GeneratorPtr(new GeneratorLiteral());
        // Loop, Once, Ref, Repeat and TakeN take the archive while being built; Read still calls
        // read on them afterwards, as on the other kinds.
        case GeneratorID::Loop:
            return GeneratorLoop::Read(archive);
        case GeneratorID::Once:
            return GeneratorOnce::Read(archive);
        case GeneratorID::Ref:
            return GeneratorRef::Read(archive);
        case GeneratorID::Repeat:
            return GeneratorRepeat::Read(archive);
        case GeneratorID::TakeN:
            return GeneratorTakeN::Read(archive);
        default:
            throw EngineExternalError("invalid_generator", "invalid generator encoded");
    }
}

}  // namespace

void GeneratorRegistry::Save(const Generator& node, kestrel::IStore& store) {
    // The whole tree is measured once, at its root, before its first key is written.
    if (saving == 0 && GeneratorUtils::Depth(node) > MaxDepth)
        throw EngineExternalError(
            "invalid_generator",
            "can't save a generator nested deeper than " + std::to_string(MaxDepth));
    ++saving;
    // Lowers the count even when a store call throws; a count left above zero would make later
    // saves skip the depth check at their root.
    struct Leave {
        ~Leave() { --saving; }
    } leave;
    store.storeInt("id", node.get_id());
    node.save(store);
}

GeneratorPtr GeneratorRegistry::Read(kestrel::IRead& archive) {
    // Taken before Make, which also gets the archive, so nested reads from either step are
    // counted.
    DepthGuard guard;
    GeneratorPtr node = Make(archive.readInt("id", 0), archive);
    node->read(archive);
    return node;
}

}  // namespace match3::sequence
