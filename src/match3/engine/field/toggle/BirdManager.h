#pragma once
// Wakes the nest halves of the active cells, and puts their birds that were not hit back to
// sleep, at the end of a turn and before a move made during a running turn; swap-locked cells
// (those the move is about to act on) are skipped.

namespace match3 {

class Field;

class BirdManager {
public:
    explicit BirdManager(Field& field) : field_(field) {}
    BirdManager(const BirdManager&) = delete;
    BirdManager& operator=(const BirdManager&) = delete;
    void wakeUp();
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
