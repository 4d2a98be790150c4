#pragma once
// Rearranges the chips when no move is left.

namespace match3 {

class Field;

class Reshuffler {
public:
    explicit Reshuffler(Field& field) : field_(field) {}
    Reshuffler(const Reshuffler&) = delete;
    Reshuffler& operator=(const Reshuffler&) = delete;
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
