#pragma once
// Braces: an endless random source. Every step comes from one entry chosen by weight, and an
// entry that ran out is reset when it is chosen.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorFactory final : public Generator {
public:
    struct Entry {
        GeneratorPtr node;
        int32_t weight;
    };

    // The caller keeps the sum of the weights within 32 bits.
    void add(int32_t weight, GeneratorPtr node) { gens_.push_back({std::move(node), weight}); }

    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // List "gens", each element the node record followed by "$w".
    void save(kestrel::IStore& store) const override;
    // Refuses negative weights and weights adding up beyond 32 bits.
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;
    void appendChildren(std::vector<const Generator*>& out) const override {
        for (const Entry& entry : gens_)
            out.push_back(entry.node.get());
    }

    const std::vector<Entry>& entries() const { return gens_; }

private:
    std::vector<Entry> gens_;
};

}  // namespace match3::sequence
