#pragma once
// A field object of a cell's cover layer (a cover, a tile on the cell) that can ride on the
// chip of its cell. The chip object attaches the covers of its cell and detaches those that
// leave; the cover listens to the chip it rides on and lets go of it when the chip is disposed.
// What else a cover does when it is attached (gumming the chip, drawing its view on the chip's
// view) is the cover kind's: kinds override attach_to_chip and run the base first.
//
// The plain kind (Make) owns one cell-layer view, which is its primary view: registered with
// the field's views while the object is on the field, given the object's token and, each
// prerender, the object's matrix and opacity; disposed with the object. Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CellLayerView;
class ChipObject;

class CellLayerObject : public FieldObject, public IFieldObjectListener {
public:
    // Rides on the chip's view.
    static constexpr int32_t FLAG_ATTACHABLE = 1;
    // Gums the chip it rides on.
    static constexpr int32_t FLAG_GUMS = 2;
    static constexpr int32_t FLAG_DETACHED = 4;

    // An object from the pool that owns the view, with the flags.
    static CellLayerObject* Make(CellLayerView& view, int32_t flags);

    // Null for a kind without one, and once the object is destroyed.
    CellLayerView* view() const { return view_; }
    int32_t flags() const { return flags_; }
    ObjectView* primaryView() const override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    // The base, then the view is disposed.
    void destroy() override;
    // Destroys and returns the object to its pool; a second dispose is refused.
    void dispose() override;
    std::string className() const override { return "match3::CellLayerObject"; }

    // The chip the cover now rides on, or null when it is detached.
    virtual void attach_to_chip(ChipObject* chip);
    ChipObject* attachedChip() const { return chip_; }

    // The chip it rides on is gone: the cover rides on nothing.
    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

protected:
    friend class kestrel::FreeList<CellLayerObject>;
    CellLayerObject() = default;
    ~CellLayerObject() override = default;

    // Initialises the field object and takes the view and the flags.
    void initializeTile(CellLayerView& view, int32_t flags);
    void onOrderTokenChanged(OrderToken* token) override;

private:
    ChipObject* chip_ = nullptr;
    CellLayerView* view_ = nullptr;
    int32_t flags_ = 0;
};

}  // namespace match3
