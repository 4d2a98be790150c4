#pragma once
// The generators of a field, in insertion order, owned by the set.

#include <cstddef>
#include <vector>

namespace match3 {

class Generator;
class IGeneratorVisitor;

class GeneratorSet {
public:
    GeneratorSet() = default;
    GeneratorSet(const GeneratorSet&) = delete;
    GeneratorSet& operator=(const GeneratorSet&) = delete;
    ~GeneratorSet() { reset(); }

    // Appends; the set takes ownership.
    void add(Generator* generator);
    // Takes the generator out (nothing happens when it is not here); the caller then owns it.
    void remove(Generator* generator);
    // A generator added or removed by the visitor takes effect for the rest of the visit.
    void iterate(IGeneratorVisitor& visitor);
    // Disposes every generator, last first.
    void reset();
    // Exchanges the generators of the two sets.
    void swap(GeneratorSet& other) { generators_.swap(other.generators_); }

    size_t count() const { return generators_.size(); }
    Generator* at(size_t index) const { return generators_.at(index); }

private:
    std::vector<Generator*> generators_;
};

}  // namespace match3
