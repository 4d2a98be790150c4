#pragma once
// The kinds over one inner node: "@" (loop), "!" (once), a count and "*" (repeat) and a count
// and "@" (take-N). Each saves its inner node as the object "gen" and is built from it by its
// static Read, which fails with the kind's own text when the object is missing.

#include <string>

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorWrapper : public Generator {
public:
    void collect_tags(std::vector<const ProducerTag*>& out, bool includeResets) const override;
    void appendChildren(std::vector<const Generator*>& out) const override {
        out.push_back(gen_.get());
    }
    const Generator& inner() const { return *gen_; }

protected:
    explicit GeneratorWrapper(GeneratorPtr inner) : gen_(std::move(inner)) {}
    void saveInner(kestrel::IStore& store) const;
    // The node of the object "gen"; EngineExternalError "invalid_generator" with the text
    // when it is missing.
    static GeneratorPtr ReadInner(kestrel::IRead& archive, const std::string& failure);
    // Whether collect_tags of the inner node counts what comes back after resets.
    virtual bool innerIncludesResets(bool includeResets) const { return includeResets; }

    GeneratorPtr gen_;
};

// Delivers from its inner node and resets it whenever it runs out, as long as it would have
// more after the reset.
class GeneratorLoop final : public GeneratorWrapper {
public:
    explicit GeneratorLoop(GeneratorPtr inner) : GeneratorWrapper(std::move(inner)) {}
    static GeneratorPtr Read(kestrel::IRead& archive);
    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    void save(kestrel::IStore& store) const override { saveInner(store); }
    void read(kestrel::IRead&) override {}
    GeneratorPtr clone() const override;
};

// Delivers its inner node's series once: nothing outside ever resets the inner node.
class GeneratorOnce final : public GeneratorWrapper {
public:
    explicit GeneratorOnce(GeneratorPtr inner) : GeneratorWrapper(std::move(inner)) {}
    static GeneratorPtr Read(kestrel::IRead& archive);
    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext&) override {}
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    void save(kestrel::IStore& store) const override { saveInner(store); }
    void read(kestrel::IRead&) override {}
    GeneratorPtr clone() const override;

protected:
    bool innerIncludesResets(bool) const override { return false; }
};

// Runs its inner node's series `max` times ("cur" counts the passes, from 1).
class GeneratorRepeat final : public GeneratorWrapper {
public:
    GeneratorRepeat(int32_t count, GeneratorPtr inner)
        : GeneratorWrapper(std::move(inner)), max_(count) {}
    static GeneratorPtr Read(kestrel::IRead& archive);
    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // Object "gen", "max", "cur".
    void save(kestrel::IStore& store) const override;
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    int32_t max() const { return max_; }

protected:
    bool innerIncludesResets(bool includeResets) const override {
        return includeResets || cur_ < max_;
    }

private:
    int32_t max_;
    int32_t cur_ = 1;
};

// Takes `max` steps from its inner node, resetting it whenever it runs out ("cur" counts the
// steps, also those that delivered nothing).
class GeneratorTakeN final : public GeneratorWrapper {
public:
    GeneratorTakeN(int32_t count, GeneratorPtr inner)
        : GeneratorWrapper(std::move(inner)), max_(count) {}
    static GeneratorPtr Read(kestrel::IRead& archive);
    Status status(GeneratorContext& context) override;
    void reset(GeneratorContext& context) override;
    bool take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) override;
    int32_t get_id() const override;
    // Object "gen", "max", "cur".
    void save(kestrel::IStore& store) const override;
    void read(kestrel::IRead& archive) override;
    GeneratorPtr clone() const override;
    int32_t max() const { return max_; }

protected:
    bool innerIncludesResets(bool) const override { return true; }

private:
    int32_t max_;
    int32_t cur_ = 0;
};

}  // namespace match3::sequence
