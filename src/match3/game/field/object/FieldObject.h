#pragma once
// The base of everything a match field places on its board. It draws nothing itself: its
// subclasses own the views and copy the object's transforms into them in prerender. The base
// holds the container transform (where the object stands) and the view transform (offsets,
// height, turn, scale and fade on top of it), the draw-order token, the lifetime references,
// the named effects launched on it, its tags and tagged sounds, and the soft limits of the
// view offset and height.
//
// An object is alive while the engine or the visual reference is held; a dead effect drops the
// visual reference when it ends. An object that outlives its engine reference by
// DeadReportSeconds logs one error and lives on. Interrupting effects (destroy, allowRemove,
// a new dead effect over a running one) is refused while the field's animation list advances:
// the field does these after the advance. Launches on an object without a field log an error
// and return null.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fx/props/PropTransform2D.h"
#include "match3/game/field/object/PropTransform2DObject.h"

namespace kestrel {
class AudioPlayback;
class FX;
class FXWrap;
class LuaReference;
class LuaState;
class Matrix2D;
class Transform2D;
}  // namespace kestrel

namespace match3 {

class Color;
class GameField;
class IFieldObjectListener;
class ObjectView;
class OrderToken;

class FieldObject {
public:
    static constexpr const char* LogSender = "field-object";
    static constexpr double DeadReportSeconds = 10;
    static constexpr double TaggedSoundFadeSeconds = 0.1;
    // The running effects an object has room for without growing its list.
    static constexpr size_t EffectRoom = 8;
    // The name a launch of a function reference logs under.
    static constexpr const char* FunctionName = "<fn>";

    // Offset limits: left and top are negative or zero, right and bottom positive or zero.
    struct Limits {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };

    virtual ~FieldObject();
    FieldObject(const FieldObject&) = delete;
    FieldObject& operator=(const FieldObject&) = delete;

    // Takes both transforms from their pools, holds both references, clears the dead time and
    // the token and binds the view transform. Also run when a pooled object is reused.
    void initializeFieldObject();
    // Gives the list of running effects its room (EffectRoom), kept from then on; a pool that
    // makes objects ahead of their use calls it, so that their first use allocates nothing.
    void reserveEffectRoom();
    // Binds the field, sets the limits from the board tunables and takes a token in front of
    // everything. Overrides run the base first, then register their views.
    virtual void onAddedToField(GameField& field);
    // Releases the token. Overrides unregister their views first, then run the base.
    virtual void onRemovedFromField();
    // Copies the transforms into the views; nothing in the base.
    virtual void prerender() {}
    void notifyPrimaryViewChanged(ObjectView* oldView, ObjectView* newView);
    // The view that stands for the object; none in the base.
    virtual ObjectView* primaryView() const { return nullptr; }
    // A listener may listen or unlisten while it is being told; one that left is not told.
    void listen(IFieldObjectListener& listener);
    void unlisten(IFieldObjectListener& listener);
    // Tells the listeners, fades the tagged sounds, returns the transforms to their pools,
    // interrupts the running effects and forgets the field. Overrides run the base first,
    // then dispose their views.
    virtual void destroy();
    // Eases the limits and counts the dead time. Overrides run the base first.
    virtual void update(double dt);
    virtual void placeAtCellPosition(int32_t row, int32_t column);
    // Sets the container's base position; objects that move by layers over it (chips,
    // subchips) end their motion first, so that the position is the one shown.
    virtual void placeAtPosition(double x, double y);
    virtual void onEngineDropsRef();
    void onVisualDropsRef();
    virtual bool alive() const { return engineHoldsRef_ || visualHoldsRef_; }
    bool engineHoldsRef() const { return engineHoldsRef_; }
    bool visualHoldsRef() const { return visualHoldsRef_; }
    double liveInDeadState() const { return liveInDeadState_; }

    // The container's current values; rotation in radians.
    virtual double x();
    virtual double y();
    double rotation();
    double alpha();
    double concatenatedAlpha();
    // The container's alpha; attached objects multiply in their target's.
    virtual double concatenatedContainerAlpha();
    void getContainerTransform(kestrel::Transform2D& transform);
    // The view transform through the soft limits of offset and height.
    void getViewTransform(kestrel::Transform2D& transform);
    virtual void getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix);
    // Sets key to a count that stays the same while getConcatenatedContainerMatrix and
    // concatenatedContainerAlpha give the same numbers, so that an object riding on this one
    // can tell by one compare; false where the class cannot tell, which is the base's answer,
    // since a subclass may compute them from more than the container transform.
    virtual bool containerKey(uint64_t& key);
    // The container matrix times the view matrix: the view transform acts inside the container.
    void getConcatenatedMatrix(kestrel::Matrix2D& matrix);

    // Order moves; nothing without a token (both tokens for putBefore and putAfter).
    void bringToFront();
    void bringToBackground();
    void putBefore(FieldObject& other);
    void putAfter(FieldObject& other);
    // Interrupts a running dead effect, then drops the visual reference.
    void allowRemove();

    // The named launches: each passes the Lua arguments its name says, in that order
    // ("container" the container transform, "view" the view transform), runs the result in the
    // field's animation list and returns its wrap. A missing or failing effect runs the empty
    // animation; without a field nothing runs and the answer is null.
    kestrel::FXWrap* runFX(const std::string& id);
    kestrel::FXWrap* runFXWithViewAndContainer(const std::string& id);
    kestrel::FXWrap* runFXFunc(const kestrel::LuaReference& ref);
    kestrel::FXWrap* runFXWithContainer(const std::string& id);
    kestrel::FXWrap* runFXWithTargetTransform(const std::string& id,
                                              kestrel::PropTransform2D& transform);
    kestrel::FXWrap* runFXWithContainerAndNumber(const std::string& id, double value);
    kestrel::FXWrap* runFXWithFlag(const std::string& id, bool flag);
    kestrel::FXWrap* runFXWithNumber(const std::string& id, double value);
    kestrel::FXWrap* runFXWithTwoNumbers(const std::string& id, double value1, double value2);
    kestrel::FXWrap* runFXWithString(const std::string& id, const std::string& value);
    kestrel::FXWrap* runFXWithContainerAndString(const std::string& id, const std::string& value);
    kestrel::FXWrap* runFXWithNumberAndString(const std::string& id, double value1,
                                              const std::string& value2);
    kestrel::FXWrap* runFXWithPos(const std::string& id, double x, double y);
    kestrel::FXWrap* runFXWithTwoPos(const std::string& id, double x1, double y1, double x2,
                                     double y2);
    kestrel::FXWrap* runFXWithTwoPosAndNumber(const std::string& id, double x1, double y1,
                                              double x2, double y2, double value);
    // runFXWithPos and runFXWithTwoPos for an effect that carries the object to (x, y), or from
    // (x1, y1) to (x2, y2): a store without the effect has the object put there at once, so that
    // it stands where the engine now holds its piece.
    kestrel::FXWrap* runFXMovingTo(const std::string& id, double x, double y);
    kestrel::FXWrap* runFXMovingBetween(const std::string& id, double x1, double y1, double x2,
                                        double y2);
    // An other object without transforms runs the empty animation with a warning.
    kestrel::FXWrap* runFXWithObject(const std::string& id, FieldObject& object);
    kestrel::FXWrap* runFXWithObjectAndNumber(const std::string& id, FieldObject& object, double x);
    // Runs a ready node as one of the object's effects; null without a field.
    kestrel::FXWrap* runCustomFX(kestrel::FX* fx);

    // Null means colourless.
    virtual const Color* getColor() const { return nullptr; }
    // "set", "inc", "dec" and "unset" change the count; every action then reaches the primary
    // view and the listeners.
    virtual void notifyTag(const std::string& tag, const std::string& action);
    // Present with a count other than 0.
    bool isTag(const std::string& tag) const;
    // Invisible until the wave spawner's appearing effect shows the object.
    virtual void hideWaveSpawn();
    // destroy(); pooled subclasses then return to their pool.
    virtual void dispose();
    virtual void onBounce(bool isFirstBounce, double velocity);
    virtual void onBounceStop() {}
    // Run by the field's frame pass only on objects whose class sets takesPreupdate: the pass
    // skips the others, which have nothing to do before the update.
    virtual void preupdate(double dt);
    bool takesPreupdate() const { return takesPreupdate_; }
    // Set by a class that keeps the base's update, alive and prerender: the frame pass then
    // runs the base's update only while it has something to do, and no prerender.
    bool keepsBaseFrameSteps() const { return keepsBaseFrameSteps_; }
    // The base's update would change nothing: the limits settled, the dead time not counting.
    bool idleInBaseUpdate() const {
        return !(limitsEasing_ && field_) &&
               (engineHoldsRef_ || liveInDeadState_ >= DeadReportSeconds);
    }

    kestrel::FXWrap* deadFX() const { return deadFX_; }
    // Interrupts and forgets a stored dead effect first (its end then does not count).
    void setDeadFX(kestrel::FXWrap* fx);

    // Plays on the primary field only; under a non-empty tag the playback replaces (and fades
    // out) the one stored under it.
    void sound_play(const std::string& name, const std::string& tag);
    void sound_fade(const std::string& tag, double time);

    virtual void addMoving();
    virtual void removeMoving();

    GameField* field() const { return field_; }
    // Null while the object is not initialised.
    kestrel::PropTransform2D* containerTransform() const { return containerTransform_; }
    PropTransform2DObject* viewTransform() const { return viewTransform_; }
    OrderToken* orderToken() const { return orderToken_; }
    const Limits& currentMaxOffset() const { return currentMaxOffset_; }
    double currentMaxHeight() const { return currentMaxHeight_; }
    // The effects launched through this object that still run.
    const std::vector<kestrel::FXWrap*>& fxes() const { return fxes_; }
    // The sum of the change counts of both transforms' properties: the same sum on the same
    // transforms means the same placement and fade.
    uint64_t placementChanges() const {
        return uint64_t{containerTransform_->changes()} + viewTransform_->changes();
    }
    // Counts the changes of the current limits: the same count means the same limits.
    uint64_t limitChanges() const { return limitChanges_; }
    // The class name the object's error reports carry.
    virtual std::string className() const { return "match3::FieldObject"; }

protected:
    FieldObject() = default;

    // The container matrix of an object riding on the carrier: its own inside the carrier's.
    void getContainerMatrixOn(FieldObject& carrier, kestrel::Matrix2D& matrix);

    virtual void onOrderTokenChanged(OrderToken* token);
    // Re-sorts the views after an order move: the primary view in the base; objects with
    // several views re-sort them all, since they share the token.
    virtual void invalidateViewSorts();
    // Told when one of the object's wraps is released by its list. Overrides handle their own
    // effect fields, then run the base.
    virtual void onFXCompleted(kestrel::FXWrap* fx);

    // The targets of the limits in force; the current limits ease towards them from here.
    void setLimitTargets(const Limits& offset, double height);

    // Set by a class that overrides preupdate, so that the frame pass calls it.
    bool takesPreupdate_ = false;
    // Set by a class that overrides none of update, alive and prerender.
    bool keepsBaseFrameSteps_ = false;

private:
    class Launch;
    struct Placement;
    using Playbacks = std::map<std::string, std::shared_ptr<kestrel::AudioPlayback>>;

    // Refuses an interrupt of running effects while the field's animation list advances.
    void requireOutsideAdvance(const char* operation) const;
    // Pushes the function (the named one, or the referenced one when ref is given) and the
    // arguments, calls it and runs its node; the Lua stack is left as it was.
    kestrel::FXWrap* launch(const std::string& name, const kestrel::LuaReference* ref,
                            const Launch& args);
    // Calls f on every listener, in listen order, skipping those that leave meanwhile.
    template <class F>
    void eachListener(F f);
    void reportLostReference();
    void dropPlayback(const std::string& tag, double fadeSeconds);
    void easeLimits(double dt);
    Placement containerPlacement();
    // The view transform through the limits, as position, scales and rotation (radians).
    void viewPlacement(Placement& placement);

    GameField* field_ = nullptr;
    // Where the field's object list keeps this object in its add order (the list's own
    // bookkeeping, so that adding and finding an object allocates nothing).
    friend class FieldObjectList;
    size_t fieldSlot_ = NoFieldSlot;
    // Its slot in the field's list of objects with frame steps of their own (not
    // keepsBaseFrameSteps).
    size_t steppedSlot_ = NoFieldSlot;
    static constexpr size_t NoFieldSlot = static_cast<size_t>(-1);
    // Its place in the field's add order, which the frame pass keeps.
    uint64_t fieldSeq_ = 0;
    // An anchor (keepsBaseFrameSteps) in the field's list of anchors with work to do.
    bool awake_ = false;
    // Tells the field that an anchor may have work in the frame pass (its limits ease, its
    // dead time counts or it is to go).
    void wakeOnField();
    // In listen order; null where a listener left during a notification.
    std::unique_ptr<std::vector<IFieldObjectListener*>> listeners_;
    int notifying_ = 0;
    kestrel::PropTransform2D* containerTransform_ = nullptr;
    PropTransform2DObject* viewTransform_ = nullptr;
    bool engineHoldsRef_ = false;
    bool visualHoldsRef_ = false;
    kestrel::FXWrap* deadFX_ = nullptr;
    double liveInDeadState_ = 0;
    double currentMaxHeight_ = 0;
    Limits maxOffset_;
    double maxHeight_ = 0;
    // Cleared once the current limits reached the targets, set when the targets change: a
    // settled object's update skips the easing.
    bool limitsEasing_ = false;
    uint64_t limitChanges_ = 0;
    OrderToken* orderToken_ = nullptr;
    std::unique_ptr<std::map<std::string, int32_t>> tags_;
    // Shared only with the finish callbacks, which hold it weakly.
    std::shared_ptr<Playbacks> playbacks_;
    std::vector<kestrel::FXWrap*> fxes_;
    Limits currentMaxOffset_;
};

}  // namespace match3
