#include "match3/engine/field/generator/sequence/GeneratorContext.h"

#include <optional>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

namespace {

enum class Mark { Open, Done };

struct Cycle {
    std::string chain;     // "a -> b -> a"
    int32_t position = 0;  // of the reference in the first tree that starts it
};

// Follows the references from the tree of `start`, depth first with its own stack, through
// the nodes that `nodeOf` gives for a name. Names marked Done are known to close no cycle;
// the marks carry over between calls, so that a walk over every name costs each name once.
template <typename NodeOf>
std::optional<Cycle> findCycle(const std::string& start, NodeOf nodeOf,
                               std::map<std::string, Mark>& marks) {
    struct Frame {
        std::string name;
        std::vector<const GeneratorRef*> refs;
        size_t next = 0;
    };
    std::vector<Frame> frames;
    const auto enter = [&](const std::string& name, const Generator& node) {
        marks[name] = Mark::Open;
        frames.push_back({name, {}, 0});
        GeneratorUtils::CollectReferences(node, frames.back().refs);
    };
    const Generator* root = nodeOf(start);
    if (!root || marks.count(start))
        return std::nullopt;
    enter(start, *root);
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next == top.refs.size()) {
            marks[top.name] = Mark::Done;
            frames.pop_back();
            continue;
        }
        const GeneratorRef& ref = *top.refs[top.next++];
        if (!ref.name())
            continue;
        const std::string& target = *ref.name();
        const auto mark = marks.find(target);
        if (mark != marks.end() && mark->second == Mark::Done)
            continue;
        if (mark != marks.end()) {
            Cycle cycle;
            cycle.position = frames.front().refs[frames.front().next - 1]->position();
            size_t from = 0;
            while (frames[from].name != target)
                ++from;
            for (size_t i = from; i < frames.size(); ++i)
                cycle.chain += frames[i].name + " -> ";
            cycle.chain += target;
            return cycle;
        }
        const Generator* node = nodeOf(target);
        if (!node) {
            marks[target] = Mark::Done;
            continue;
        }
        enter(target, *node);
    }
    return std::nullopt;
}

}  // namespace

Generator* GeneratorContext::resolve(std::string_view name) const {
    auto it = named_.find(name);
    return it == named_.end() ? nullptr : it->second.get();
}

void GeneratorContext::register_generator(const std::string& name, GeneratorPtr node) {
    // The registered names close no cycle, so a new one can only run through this name.
    std::map<std::string, Mark> marks;
    const auto nodeOf = [&](const std::string& n) -> const Generator* {
        return n == name ? node.get() : resolve(n);
    };
    if (const std::optional<Cycle> cycle = findCycle(name, nodeOf, marks))
        throw GeneratorParseError(cycle->position, "reference cycle " + cycle->chain);
    named_.insert_or_assign(name, std::move(node));
}

void GeneratorContext::save(kestrel::IStore& store) const {
    store.storeListBegin("gens");
    for (const auto& [name, node] : named_) {
        store.storeListElementBegin();
        store.storeStringID("$key", name);
        GeneratorRegistry::Save(*node, store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void GeneratorContext::read(kestrel::IRead& archive) {
    // Read aside first, so that a record that fails leaves no half-read context behind.
    Names named;
    if (archive.beginReadList("gens")) {
        while (archive.beginReadListElement()) {
            const std::optional<std::string> name = archive.readString("$key", std::nullopt);
            if (!name)
                throw EngineExternalError("invalid_generator", "named generator without \"$key\"");
            named.insert_or_assign(*name, GeneratorRegistry::Read(archive));
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    std::map<std::string, Mark> marks;
    const auto nodeOf = [&](const std::string& n) -> const Generator* {
        const auto it = named.find(n);
        return it == named.end() ? nullptr : it->second.get();
    };
    for (const auto& entry : named) {
        if (const std::optional<Cycle> cycle = findCycle(entry.first, nodeOf, marks))
            throw EngineExternalError("invalid_generator",
                                      "named generators refer to each other: " + cycle->chain);
    }
    named_ = std::move(named);
}

}  // namespace match3::sequence
