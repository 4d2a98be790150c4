#pragma once
// Visits the generators of a GeneratorSet, once each, in set order.

namespace match3 {

class Generator;

class IGeneratorVisitor {
public:
    virtual ~IGeneratorVisitor() = default;
    virtual void visitGenerator(Generator& generator) = 0;
};

}  // namespace match3
