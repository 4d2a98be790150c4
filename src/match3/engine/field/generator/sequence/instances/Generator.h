#pragma once
// A node of a generator sequence tree: a cursor with state over a finite or endless series of
// steps. The owner asks the root whether it has more and lets it deliver one step at a time
// into a step record; bags and factories draw only from the generator the owner passes in.
// Every operation passes the context (the field's named generators) on to the nodes below.

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
class JavaLCG;
}  // namespace kestrel

namespace match3::sequence {

class GeneratorContext;
class GeneratorTags;
class ProducerTag;

class Generator;

// Ends a node's life: deletes it, except the one empty node, which serves the whole program.
struct GeneratorDelete {
    void operator()(Generator* node) const;
};
using GeneratorPtr = std::unique_ptr<Generator, GeneratorDelete>;

class Generator {
public:
    // What a node can deliver: now, without a reset, and after a reset. Both come from one
    // walk of the subtree, so asking costs time linear in its size however the kinds nest.
    struct Status {
        bool more;
        bool afterReset;
    };

    virtual ~Generator() = default;

    bool has_more(GeneratorContext& context) { return status(context).more; }
    bool will_have_more_after_reset(GeneratorContext& context) {
        return status(context).afterReset;
    }
    virtual Status status(GeneratorContext& context) = 0;
    virtual void reset(GeneratorContext& context) = 0;
    // Delivers one step into the record; true when a literal with at least one tag was reached.
    virtual bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) = 0;
    virtual int32_t get_id() const = 0;
    // The node's own keys, after the "id" the registry writes.
    virtual void save(kestrel::IStore& store) const = 0;
    // The node's state and, for the kinds created empty, its configuration and children.
    virtual void read(kestrel::IRead& archive) = 0;
    virtual GeneratorPtr clone() const = 0;
    // Appends the tags the node may still deliver; with includeResets also what would come
    // back after resets.
    virtual void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const = 0;
    // Appends the nodes this one owns, in written order (a reference owns none), so that
    // walks over a whole tree can keep their own stack instead of the call stack.
    virtual void appendChildren(std::vector<const Generator*>&) const {}

protected:
    friend struct GeneratorDelete;
    virtual void destroy() { delete this; }
};

inline void GeneratorDelete::operator()(Generator* node) const {
    node->destroy();
}

}  // namespace match3::sequence
