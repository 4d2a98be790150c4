#pragma once
// Wakes the bird chips and nest covers of the active cells.

namespace match3 {

class Field;

class BirdManager {
public:
    explicit BirdManager(Field& field) : field_(field) {}
    BirdManager(const BirdManager&) = delete;
    BirdManager& operator=(const BirdManager&) = delete;
    void wakeUp() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
