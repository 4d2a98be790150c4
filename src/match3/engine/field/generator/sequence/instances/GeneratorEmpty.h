#pragma once
// The node of an empty list: delivers nothing, ever. One object serves the whole program.

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorEmpty final : public Generator {
public:
    static GeneratorEmpty& Instance();
    // The one instance, held as a node pointer (whose end leaves it alone).
    static GeneratorPtr Ptr() { return GeneratorPtr(&Instance()); }

    Status status(GeneratorContext&) override { return {false, false}; }
    void reset(GeneratorContext&) override {}
    bool take(GeneratorContext&, kestrel::JavaLCG&, GeneratorTags&) override { return false; }
    int32_t get_id() const override;
    void save(kestrel::IStore&) const override {}
    void read(kestrel::IRead&) override {}
    GeneratorPtr clone() const override { return Ptr(); }
    void collect_tags(std::vector<const ProducerTag*>&, bool) const override {}

private:
    GeneratorEmpty() = default;
    void destroy() override {}
};

}  // namespace match3::sequence
