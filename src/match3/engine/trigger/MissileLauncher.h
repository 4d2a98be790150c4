#pragma once
// Launches missiles and remembers their targets within a turn.

namespace match3 {

class Field;

class MissileLauncher {
public:
    explicit MissileLauncher(Field& field) : field_(field) {}
    MissileLauncher(const MissileLauncher&) = delete;
    MissileLauncher& operator=(const MissileLauncher&) = delete;
    // Forgets the targets, walks, pending food and hits of the previous turn.
    void initializeTurn() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
