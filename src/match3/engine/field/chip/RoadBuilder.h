#pragma once
// The road walkers of character chips.

namespace match3 {

class Field;

class RoadBuilder {
public:
    explicit RoadBuilder(Field& field) : field_(field) {}
    RoadBuilder(const RoadBuilder&) = delete;
    RoadBuilder& operator=(const RoadBuilder&) = delete;
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
