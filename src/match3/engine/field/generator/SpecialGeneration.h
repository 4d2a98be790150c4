#pragma once
// The level's special generators (diamonds, water fish and the like).

namespace match3 {

class CellEdge;
class Chip;
class EngineCell;
class EngineColor;
class Field;
class GeneratorNode;

class SpecialGeneration {
public:
    explicit SpecialGeneration(Field& field) : field_(field) {}
    SpecialGeneration(const SpecialGeneration&) = delete;
    SpecialGeneration& operator=(const SpecialGeneration&) = delete;
    void reset() {}
    void initializeFromLevel() {}
    // Places spawn-mode special pieces; whether it placed any.
    bool apply() { return false; }
    // A special chip for a generator edge to drop into the cell, or none; the node is the
    // edge's generator node, none when a pseudo generator asks. The level's special generators
    // are refused at start, so none is made yet.
    Chip* generate(EngineCell&, GeneratorNode*, CellEdge&, EngineColor*) { return nullptr; }
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
