#pragma once
// Applies booster moves to the board. The boosters' effects come with the boosters
// themselves; for now applying one only reports it.

namespace match3 {

class BoosterMove;
class Field;

class FieldBoosterProcessor {
public:
    explicit FieldBoosterProcessor(Field& field) : field_(field) {}
    FieldBoosterProcessor(const FieldBoosterProcessor&) = delete;
    FieldBoosterProcessor& operator=(const FieldBoosterProcessor&) = delete;

    // Reports onBoosterApplied.
    void applyBooster(BoosterMove& booster);
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
