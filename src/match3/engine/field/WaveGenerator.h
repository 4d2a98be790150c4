#pragma once
// Stamps the level's waves onto the board.

namespace match3 {

class Field;

class WaveGenerator {
public:
    explicit WaveGenerator(Field& field) : field_(field) {}
    WaveGenerator(const WaveGenerator&) = delete;
    WaveGenerator& operator=(const WaveGenerator&) = delete;
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
