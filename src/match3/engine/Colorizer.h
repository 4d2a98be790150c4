#pragma once
// Recolours chips so that the board starts without ready matches.

namespace match3 {

class Field;
class Match3Engine;

class Colorizer {
public:
    Colorizer(Match3Engine& engine, Field& field) : engine_(engine), field_(field) {}
    Colorizer(const Colorizer&) = delete;
    Colorizer& operator=(const Colorizer&) = delete;
    void reset() {}
    Match3Engine& engine() const { return engine_; }
    Field& field() const { return field_; }

private:
    Match3Engine& engine_;
    Field& field_;
};

}  // namespace match3
