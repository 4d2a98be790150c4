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

    // Tickets of one bag, all counts together. A take draws until a ticket's entry delivers,
    // so tickets whose entries deliver nothing are drawn one by one: the bound keeps one take
    // short whatever the counts say.
    static constexpr int32_t MaxTickets = 10000;

    // The count adds to the remaining tickets; the caller keeps their sum within MaxTickets.
    void add(int32_t count, GeneratorPtr node);

    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // "active" (-1 for none), "rem", list "gens" of object "gen", "count" and "used".
    void save(kestrel::IStore& store) const override;
    // Refuses an entry without its node, negative counts, use counters outside 0 to the count,
    // counts adding up beyond MaxTickets, a "rem" other than the tickets left, and an active entry
    // that does not exist.
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;

    const std::vector<Entry>& entries() const { return instances_; }
    int32_t remainCounts() const { return remain_counts_; }

private:
    void drawTicket(GeneratorContext& context, kestrel::JavaLCG& rng);

    std::vector<Entry> instances_;
    int32_t remain_counts_ = 0;
    int32_t active_ = -1;
};

}  // namespace match3::sequence
