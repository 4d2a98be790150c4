#pragma once
// The common base of the list and the join: parts in written order, saved as the list "gen"
// of node records.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorParts : public Generator {
public:
    void add(GeneratorPtr node) { gens.push_back(std::move(node)); }
    void reset(GeneratorContext& context) override;
    void save(kestrel::IStore& store) const override;
    void read(kestrel::IRead& archive) override;
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;
    void appendChildren(std::vector<const Generator*>& out) const override {
        for (const GeneratorPtr& node : gens)
            out.push_back(node.get());
    }

    std::vector<GeneratorPtr> gens;

protected:
    void copyPartsInto(GeneratorParts& copy) const;
};

// Parts separated by ",": each step comes from the first part that has more.
class GeneratorList final : public GeneratorParts {
public:
    Status status(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    GeneratorPtr clone() const override;
};

// Heads joined by "+": every step takes one step of every part; it ends when any part ends.
class GeneratorJoin final : public GeneratorParts {
public:
    Status status(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    GeneratorPtr clone() const override;
};

}  // namespace match3::sequence
