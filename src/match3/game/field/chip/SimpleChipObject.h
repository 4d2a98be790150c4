#pragma once
// The chip object of every chip kind without a chip object class of its own, and the choice
// of the chip view for an engine chip (CreateChipView, by the chip's class, see the table in
// the .cpp). Pooled: Make takes the last object of the pool (or a new one) with a new view,
// dispose destroys the object and gives it back. Both guard the pool: dispose of an object
// already disposed, or an object in the pool not marked disposed, raises "double dispose" and
// leaves the pool as it was.

#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Chip;
class GameField;

class SimpleChipObject final : public ChipObject {
public:
    // "unknown engine chip " + the chip's description for a chip outside the table (food and
    // birds, whose objects make their own views, included); no view is made then.
    static SimpleChipObject* Make(GameField* field, const Chip& chip);
    // The same for a look, a chip the engine does not hold or holds in another colour. The
    // field gives the alternate chips' idle effects and the coin's pictures; without one,
    // those views draw nothing.
    static SimpleChipObject* Make(GameField* field, const ChipLook& look);
    static SimpleChipObject* Make(const ChipLook& look) { return Make(nullptr, look); }
    // An object around a view already made (the views of kinds whose own chip objects are
    // still to come).
    static SimpleChipObject* MakeWithView(ChipView& view);

    // A new view for the engine chip; reads the chip and the field and changes neither.
    static ChipView* CreateChipView(GameField* field, const Chip& chip);
    static ChipView* CreateChipView(GameField* field, const ChipLook& look);
    static ChipView* CreateChipView(const ChipLook& look) { return CreateChipView(nullptr, look); }

    bool disposed() const { return disposed_; }
    void dispose() override;
    std::string className() const override { return "match3::SimpleChipObject"; }

private:
    friend class kestrel::FreeList<SimpleChipObject>;
    SimpleChipObject() = default;
    ~SimpleChipObject() override = default;

    // A new object counts as disposed until Make hands it out.
    bool disposed_ = true;
};

}  // namespace match3
