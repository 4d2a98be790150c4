#pragma once
// Square brackets: tickets drawn without replacement. An entry of count c holds c tickets per
// pass; each drawn ticket runs the entry's whole series, one step per take, before the next
// ticket is drawn.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorBag final : public Generator {
public:
    struct Entry {
        GeneratorPtr node;
        int32_t count;
        int32_t used;
        // Scratch of a take: whether drawing a ticket of the entry could still make it active.
        // Not state: nothing reads it outside the take that sets it.
        bool drawable = false;
    };

    // The count adds to the remaining tickets; the caller keeps their sum within 32 bits.
    void add(int32_t count, GeneratorPtr node);

    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // "active" (-1 for none), "rem", list "gens" of object "gen", "count" and "used".
    void save(kestrel::IStore& store) const override;
    // Refuses an entry without its node, negative counts, use counters outside 0 to the count,
    // counts adding up beyond 32 bits, a "rem" other than the tickets left, and an active entry
    // that does not exist.
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;
    void appendChildren(std::vector<const Generator*>& out) const override {
        for (const Entry& entry : instances_)
            out.push_back(entry.node.get());
    }

    const std::vector<Entry>& entries() const { return instances_; }
    int32_t remainCounts() const { return remain_counts_; }

private:
    // Draws one ticket; the index of its entry, which becomes active when its node has more.
    size_t drawTicket(GeneratorContext& context, kestrel::JavaLCG& rng);
    // Draws tickets until an entry is active. Tickets whose entries deliver nothing are drawn
    // one by one as long as an entry holding tickets could still deliver on one of its draws.
    // Once none could, the tickets left are spent at once: the generator still makes each of
    // their draws, but no node is asked again, so such a take costs one generator step per
    // ticket and no walk of the subtrees.
    void drawUntilActive(GeneratorContext& context, kestrel::JavaLCG& rng);
    // Spends every ticket left with its draw, leaving each entry's node as its draws would.
    void spendUndeliverable(GeneratorContext& context, kestrel::JavaLCG& rng);
    // Whether some draw of the entry's tickets left would make it active: its first draw when
    // the node has more now, every later one (which resets the node) when it has more after a
    // reset.
    bool drawable(GeneratorContext& context, const Entry& entry);

    std::vector<Entry> instances_;
    int32_t remain_counts_ = 0;
    int32_t active_ = -1;
};

}  // namespace match3::sequence
