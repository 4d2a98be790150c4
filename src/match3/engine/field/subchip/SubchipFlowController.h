#pragma once
// Moves the subchips between cells. The kernel rebinds it whenever the active frame changes
// and at every turn start, and asks it for a full scan with the field's.

namespace match3 {

class Field;

class SubchipFlowController {
public:
    explicit SubchipFlowController(Field& field) : field_(field) {}
    void reset() {}
    void rebind() {}
    void fullscan() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
