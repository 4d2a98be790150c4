#pragma once
// Looks up and runs the combination of two bonus chips by their kinds.

namespace match3 {

class Field;

class ComboResponder {
public:
    explicit ComboResponder(Field& field) : field_(field) {}
    ComboResponder(const ComboResponder&) = delete;
    ComboResponder& operator=(const ComboResponder&) = delete;
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
