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
    // one by one, each with its draw, as long as an entry holding tickets could still deliver
    // when drawn. Once none could, every further draw would only spend a ticket, so the
    // tickets left are spent at once without their draws: a take costs at most one draw per
    // ticket of the entries that can deliver, however many tickets the counts hold.
    void drawUntilActive(GeneratorContext& context, kestrel::JavaLCG& rng);
    // Spends every ticket left, leaving each entry's node as its draws would.
    void spendUndeliverable(GeneratorContext& context);
    // Whether drawing a ticket of the entry would make it active (the bag's has-more test).
    bool deliversWhenDrawn(GeneratorContext& context, const Entry& entry);

    std::vector<Entry> instances_;
    int32_t remain_counts_ = 0;
    int32_t active_ = -1;
};

}  // namespace match3::sequence
