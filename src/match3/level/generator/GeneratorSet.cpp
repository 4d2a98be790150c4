/*
 * Keeps the generators of a field in order and lets a visitor walk through them, disposing those
 * still held on reset.
 */
#include "match3/level/generator/GeneratorSet.h"

#include <algorithm>

#include "match3/level/OwnedList.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/IGeneratorVisitor.h"

namespace match3 {

void GeneratorSet::add(Generator* generator) {
    generators_.push_back(generator);
}

void GeneratorSet::remove(Generator* generator) {
    auto it = std::find(generators_.begin(), generators_.end(), generator);
    if (it != generators_.end())
        generators_.erase(it);
}

void GeneratorSet::iterate(IGeneratorVisitor& visitor) {
    // The index and the size are checked afresh at each step, since a visitor that adds a
    // generator may make the vector reallocate, which would break an iterator.
    for (size_t i = 0; i < generators_.size(); ++i)
        visitor.visitGenerator(*generators_[i]);
}

void GeneratorSet::reset() {
    OwnedList::DisposeAll(generators_);
}

}  // namespace match3
