#pragma once
// Applies booster moves to the board.

namespace match3 {

class Field;

class FieldBoosterProcessor {
public:
    explicit FieldBoosterProcessor(Field& field) : field_(field) {}
    FieldBoosterProcessor(const FieldBoosterProcessor&) = delete;
    FieldBoosterProcessor& operator=(const FieldBoosterProcessor&) = delete;
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
