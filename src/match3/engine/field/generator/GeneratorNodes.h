#pragma once
// The edge generators of the field, keyed by cell and side.

namespace match3 {

class Field;

class GeneratorNodes {
public:
    explicit GeneratorNodes(Field& field) : field_(field) {}
    GeneratorNodes(const GeneratorNodes&) = delete;
    GeneratorNodes& operator=(const GeneratorNodes&) = delete;
    void reset() {}
    void initializeTurn() {}
    // Every generator re-derives its colour weights.
    void adjust() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
