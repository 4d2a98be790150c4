#pragma once
// "&" and a name: one step per pass from the named generator of the context, resolved at every
// call, so a later registration under the name takes effect at once. The target is the
// context's; a reference never resets or copies it.
//
// Named generators may refer to each other, though never in a cycle (the context refuses one).
// Their chains still nest evaluations, so nesting references more than MaxNesting deep fails
// in the parser's error form at the reference's position.

#include <optional>
#include <string>

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorRef final : public Generator {
public:
    static constexpr int32_t MaxNesting = 8;

    // position: where the "&" stood in the text it was parsed from; 0 for a reference made
    // otherwise (its own text then being "&" and the name).
    explicit GeneratorRef(std::optional<std::string> name, int32_t position = 0)
        : name_(std::move(name)), position_(position) {}
    static GeneratorPtr Read(kestrel::IRead& archive);

    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext&) override { used_ = false; }
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // "ref" (the name), "used".
    void save(kestrel::IStore& store) const override;
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    // The placeholder tag: a named generator counts as content.
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;

    const std::optional<std::string>& name() const { return name_; }
    bool used() const { return used_; }
    int32_t position() const { return position_; }

private:
    class Entry;
    Generator* resolve(GeneratorContext& context) const;

    std::optional<std::string> name_;
    int32_t position_;
    bool used_ = false;
};

}  // namespace match3::sequence
