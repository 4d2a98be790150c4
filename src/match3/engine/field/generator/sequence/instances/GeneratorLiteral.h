#pragma once
// A run of tags: delivers them once per pass, into the group of the layer its tags choose,
// together with its nested sequences (the objects themselves) and its numbers.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class ProducerLayer;

class GeneratorLiteral final : public Generator {
public:
    void add(const ProducerTag& tag) { tags_.push_back(&tag); }
    void add_generator(GeneratorPtr node) { generators_.push_back(std::move(node)); }
    void add_number(int32_t value) { numbers_.push_back(value); }
    // Sets the layer from the tags of the highest priority present; false when those aim at
    // two different layers. A literal of level tags, numbers or nested sequences alone has no
    // layer.
    bool compute_layer();

    Status status(GeneratorContext&) override { return {!used_, true}; }
    void reset(GeneratorContext&) override { used_ = false; }
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // "used"; list "tags" of "tag" ids; list "gens" of node records and list "numbers" of
    // "val" only when there are any.
    void save(kestrel::IStore& store) const override;
    // Refuses a tag id that names no tag and tags that aim at two layers.
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;
    void appendChildren(std::vector<const Generator*>& out) const override {
        for (const GeneratorPtr& node : generators_)
            out.push_back(node.get());
    }

    const std::vector<const ProducerTag*>& tags() const { return tags_; }
    const std::vector<GeneratorPtr>& generators() const { return generators_; }
    const std::vector<int32_t>& numbers() const { return numbers_; }
    const ProducerLayer* layer() const { return layer_; }
    bool used() const { return used_; }

private:
    std::vector<const ProducerTag*> tags_;
    std::vector<GeneratorPtr> generators_;
    std::vector<int32_t> numbers_;
    const ProducerLayer* layer_ = nullptr;
    bool used_ = false;
};

}  // namespace match3::sequence
