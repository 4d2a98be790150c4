#pragma once
// The field object of one cover or tile on the board, owning one cell-layer view (its primary
// view), and the base of every richer cover and tile kind. Pooled: Make takes an object from
// the pool, dispose destroys it and gives it back; kinds keep pools of their own and run
// initializeTile from their own Make.
//
// A cover can ride on the chip of its cell. The chip object attaches and detaches its covers;
// what riding means is set by the flags given at creation:
//   FLAG_ATTACHABLE  the view is drawn as a child of the chip's primary view, so it moves,
//                    squashes and bounces with the chip, and the object stands where the chip
//                    stands after each prerender;
//   FLAG_GUMS        the chip is gummed (its gum count) while the object rides on it;
//   FLAG_DETACHED    the view is drawn at the object's own place for a while although the
//                    object stays attached (a gumming object keeps the chip gummed).
// An object with neither of the first two never attaches.
//
// Tile updates are queued and carried out once, at the next prerender on a field, for the last
// cell given. A prerender off the chip leaves the view alone while the change counts of what it
// is drawn from stand; kinds that copy the view's numbers into more views read them through a
// const view, so that the copy is not taken for a change of the view. `loadRequestCount` is counted
// by the presenter; the object only starts it at 0.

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
    static constexpr int32_t FLAG_ATTACHABLE = 1;
    static constexpr int32_t FLAG_GUMS = 2;
    static constexpr int32_t FLAG_DETACHED = 4;
    // The effects run on the chip: a gumming object that leaves its chip, and the animated gum
    // of gumAttachedAnimated.
    static constexpr const char* UngumEffect = "UngumChip";
    static constexpr const char* AnimatedGumEffect = "GumChip";

    // An object from the pool that owns the view from now on.
    static CellLayerObject* Make(CellLayerView& view, int32_t flags);

    CellLayerView* view() const { return view_; }
    ObjectView* primaryView() const override;
    int32_t flags() const { return flags_; }
    ChipObject* attachedChip() const { return chip_; }

    // Detaches from the chip it rides on (ungumming it with "UngumChip" when gumming), then
    // attaches to the given chip when it needs one; null only detaches.
    virtual void attach_to_chip(ChipObject* chip);
    void detachAndUngum() { attach_to_chip(nullptr); }
    // Shows the gum of the chip again with the animated effect: the instant ungum, then the gum
    // "GumChip". Nothing unless the object rides on a chip and gums it.
    void gumAttachedAnimated();
    // Sets or clears FLAG_DETACHED; while attached, the view follows at once.
    void set_temporarily_detached(bool flag);

    // A left or right look that kinds may flip; false for an object taken from the pool.
    void changeSide() { mirrored_ = !mirrored_; }
    bool mirrored() const { return mirrored_; }

    // Remembers the cell and queues a tile update; several in one frame run once.
    virtual void updateTile(int32_t row, int32_t column);
    bool updateQueued() const { return updateQueued_; }
    // The cell of the latest queued tile update.
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    // The view's nudge: the delay it adds before the next idle nudge; 0 off a field.
    virtual double nudge();

    // Places the container at the cell, tells the view, then queues a tile update there.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void update(double dt) override;
    void prerender() override;
    // The container transform's change count: the kinds keep the base's x, y, container
    // matrix and alpha.
    bool containerKey(uint64_t& key) override;
    void onEngineDropsRef() override;
    // Destroys the field object (its listeners told first), lets go of a chip still held
    // without ungumming it, and disposes the view.
    void destroy() override;
    // destroy(), then back to the pool ("double free" when it was already given back).
    void dispose() override;

    // The chip it rides on: disposed, or with a new primary view.
    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject& object, const std::string& tag,
                       const std::string& action) override;
    void onPrimaryViewChanged(FieldObject& object, ObjectView* oldView,
                              ObjectView* newView) override;

    std::string className() const override { return "match3::CellLayerObject"; }

    // Outstanding load requests on this object; the presenter counts them.
    int32_t loadRequestCount = 0;

protected:
    CellLayerObject() = default;
    ~CellLayerObject() override = default;

    // Also run when a pooled object is reused: stores the flags, initialises the field object,
    // takes the view, clears mirrored, the queued update and the load requests.
    void initializeTile(CellLayerView& view, int32_t flags);
    // A queued tile update runs, before the view's own; nothing here.
    virtual void doUpdateTile(int32_t row, int32_t column);
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<CellLayerObject>;

    bool needsAttachment() const { return (flags_ & (FLAG_ATTACHABLE | FLAG_GUMS)) != 0; }
    // Drawn on the chip: attachable and not detached for the while.
    bool shouldAttachToView() const {
        return (flags_ & (FLAG_ATTACHABLE | FLAG_DETACHED)) == FLAG_ATTACHABLE;
    }
    void detachFromChip();
    // While attached, puts the view on the chip's primary view or takes it off, as the flags say.
    void updateAttachToView();
    void runTileUpdate();

    // The change counts of what the last prerender off the chip drew from and wrote; the view
    // is forgotten on the chip and at every new life, so a count is only compared with the
    // same view's of the same life.
    struct Drawn {
        const CellLayerView* view = nullptr;
        uint64_t placement = 0;
        uint64_t limits = 0;
        uint64_t viewChanges = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;

    CellLayerView* view_ = nullptr;
    ChipObject* chip_ = nullptr;
    int32_t flags_ = 0;
    int32_t row_ = 0;
    int32_t column_ = 0;
    bool mirrored_ = false;
    bool updateQueued_ = false;
};

}  // namespace match3
