#pragma once
// The chip object of the plain chip kinds. Pooled: Make takes an object from the pool with a
// new view for the look, dispose destroys it and gives it back ("double free" when it was
// already given back).

#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class SimpleChipObject final : public ChipObject {
public:
    static SimpleChipObject* Make(const ChipLook& look);
    // A new view of the chip's kind, built from the chip's look.
    static ChipView* CreateChipView(const ChipLook& look);

    void dispose() override;
    std::string className() const override { return "match3::SimpleChipObject"; }

private:
    friend class kestrel::FreeList<SimpleChipObject>;
    SimpleChipObject() = default;
    ~SimpleChipObject() override = default;
};

}  // namespace match3
