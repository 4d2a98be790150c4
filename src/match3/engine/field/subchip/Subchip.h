#pragma once
// A piece flowing under the chips (the energy cube). The cell holds it in its subchip slot;
// while the cell lies in the active frame the subchip flow binds it to the cell's node.

namespace match3 {

class SubchipCell;

class Subchip {
public:
    virtual ~Subchip() = default;
    virtual void dispose() = 0;
    virtual bool isEnergycube() const { return false; }
    virtual void initializeTurn() {}
    void bind(SubchipCell* node) { cell = node; }

    SubchipCell* cell = nullptr;
};

}  // namespace match3
