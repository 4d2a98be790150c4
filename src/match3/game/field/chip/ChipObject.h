#pragma once
// The field object of one engine chip on the board: the base of every chip object kind, never
// made by itself. It owns the chip's view (also its primary view) and its motion, keeps the
// covers riding on the chip, the padlocks over it and the plates beside its cell, and from
// these sets how far the chip may wobble and whether its view is bounded (drawn under covers):
//   a padlock (any)     no offset, no height, bounded
//   else a cover        +- CoveredMaxOffset, CoveredMaxHeight, bounded
//   else                +- MaxOffset, MaxHeight
//   then a plate on a side keeps that side within PlatedMaxOffset.
// It also holds the activation effect running on the chip and the idle effect of omni and
// tint chips, and a gum count through which gum covers show that the chip is stuck.
//
// Padlocks are counted distinct: the padlock renderer and every tile update may hand the same
// padlock again, and the count stays the number of padlocks over the cell (0 for an object
// taken from the pool). A tile update reads the cell's covers and padlocks through the
// presenter's lookup (setCellLookup); without one it reads only the plates.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/chip/ChipMovement.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "math/Matrix2D.h"

namespace match3 {

class CellLayerObject;
class ChipView;
class Cover;
class EnginePadlock;
class PadlockObject;

class ChipObject : public FieldObject, public IFieldObjectListener {
public:
    // The least landing speed, in pixels per second, that plays the landing effect.
    static constexpr double MinEffectVelocity = 50;
    static constexpr const char* FallEffect = "ChipFall";
    static constexpr const char* GumEffect = "GumChipInstant";
    static constexpr const char* UngumEffect = "UngumChipInstant";
    static constexpr const char* OmniPassiveEffect = "OmniPassive";
    static constexpr const char* TintPassiveEffect = "TintPassive";

    // How a tile update finds the field objects of the cell's covers and padlocks.
    class CellLookup {
    public:
        virtual ~CellLookup() = default;
        // The object shown for the cover, or null.
        virtual FieldObject* coverObject(const Cover& cover) const = 0;
        // The object of the padlock, or null while none is loaded.
        virtual PadlockObject* padlockObject(const EnginePadlock& padlock) const = 0;
    };
    void setCellLookup(const CellLookup* lookup) { lookup_ = lookup; }

    // A hit on the engine chip begins: the score pickup mark is cleared.
    virtual void onApplyHitBegin();
    virtual void onApplyHitEnd() {}
    // A landing at the rebound speed (px/s) plays "ChipFall" when the speed is at least
    // MinEffectVelocity and the object is alive.
    void onBounce(bool isFirstBounce, double velocity) override;
    void destroy() override;
    void update(double dt) override;
    void prerender() override;
    // Any motion ends and the chip stands at the cell's centre.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void placeAtPosition(double x, double y) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;

    // Finishes the idle effect and an earlier activation effect, and keeps fx.
    void activate(kestrel::FXWrap* fx);
    // Finishes the activation effect, sends "activated" "stop", restarts the idle effect.
    void deactivate();
    void lockForMatch();
    void unlockForMatch();
    void paint(const Color& color);
    // Each container property's base becomes the other object's rendered value.
    void inheritFrom(ChipObject& other);
    void cloneFrom(ChipObject& other) { inheritFrom(other); }
    ObjectView* primaryView() const override;
    // The two objects exchange their views; each keeps its own place in the draw order.
    void swapViewWith(ChipObject& other);
    ChipView* view() const { return view_; }
    const Color* getColor() const override;

    // A padlock already counted, or one not counted, changes nothing.
    void addPadlock(PadlockObject* padlock);
    void removePadlock(PadlockObject* padlock);
    int32_t padlocks() const { return static_cast<int32_t>(padlocks_.size()); }
    // A cover already attached, or one not attached, changes nothing.
    void applyCover(CellLayerObject& cover);
    void removeCover(CellLayerObject& cover);
    const std::vector<CellLayerObject*>& covers() const { return covers_; }
    // Moves every cover, last first, to the other chip object; a cover it holds already stays
    // there once, riding on it.
    void transferCovers(ChipObject& other);

    void onPrimaryViewChanged(FieldObject& object, ObjectView* oldView,
                              ObjectView* newView) override;
    // A disposed cover leaves the chip.
    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject& object, const std::string& tag,
                       const std::string& action) override;

    // The chip is drawn above the other chips, plates, portals and covers.
    void elevate();
    // The first gum runs the effect; the last ungum runs its effect. An ungum of a chip that
    // is not gummed is refused with a warning.
    void gum(const std::string& effect = GumEffect);
    void ungum(const std::string& effect = UngumEffect);
    // The delay before the next idle nudge; NaN: a plain chip has no idle animation.
    virtual double nudge();
    // Reads the plates beside the cell and, for an active cell, its covers and padlocks.
    void updateTile(int32_t row, int32_t column);

    int32_t matchLocks() const { return matchLocks_; }
    // The Side bits of the straight sides of the cell whose border holds a plate.
    uint32_t plateMask() const { return plateMask_; }
    kestrel::FXWrap* activatedFX() const { return activatedFX_; }
    kestrel::FXWrap* passiveFX() const { return passiveFX_; }
    std::string className() const override { return "match3::ChipObject"; }

    int32_t gummed = 0;
    // Set by the presenter when a score pickup left this chip.
    bool added_to_score = false;
    // Set by the presenter when the chip flies off to a liquid target.
    bool fliesSomewhere = false;
    ChipMovement movement{*this};

protected:
    ChipObject() = default;
    ~ChipObject() override = default;

    // Also run when a pooled object is reused; the object owns the view from now on.
    void initialize(ChipView& view);
    // Restarts the idle effect of omni and tint chips.
    virtual void onPassive();
    void onOrderTokenChanged(OrderToken* token) override;
    void onFXCompleted(kestrel::FXWrap* fx) override;
    void updateWobbleLimits();

private:
    void finishFX(kestrel::FXWrap*& fx);
    void syncCovers(const std::vector<CellLayerObject*>& found);

    // The change counts of what the last prerender drew from and wrote: while all of them
    // stand, the view already holds what a prerender would write. The view is forgotten
    // whenever the object takes another, so a count is only compared with the same view's.
    struct Drawn {
        const ChipView* view = nullptr;
        uint64_t changes = 0;
        uint64_t limits = 0;
        uint64_t stretch = 0;
        uint64_t viewChanges = 0;
    };
    bool drawnStands() const;
    // Writes the view's matrix and alpha and notes what they were drawn from.
    [[gnu::noinline]] void redraw();

    Drawn drawn_;
    ChipView* view_ = nullptr;
    const CellLookup* lookup_ = nullptr;
    kestrel::FXWrap* activatedFX_ = nullptr;
    kestrel::FXWrap* passiveFX_ = nullptr;
    int32_t matchLocks_ = 0;
    uint32_t plateMask_ = 0;
    std::vector<PadlockObject*> padlocks_;
    std::vector<CellLayerObject*> covers_;
};

}  // namespace match3
