#pragma once
// Switches the magic boxes of the active cells on and off.

namespace match3 {

class Field;

class MagicBoxManager {
public:
    explicit MagicBoxManager(Field& field) : field_(field) {}
    MagicBoxManager(const MagicBoxManager&) = delete;
    MagicBoxManager& operator=(const MagicBoxManager&) = delete;
    void validate() {}
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
