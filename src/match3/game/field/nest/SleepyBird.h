#pragma once
// One of the two birds on a nest cover: a small pooled field object drawn above the nest at
// the layer CoverNestItems. It sleeps while its piece of the nest has a level and wakes when a
// hit takes the level away; it goes back to sleep when the level is restored. Awake, it
// breathes (BirdBreath) and now and then lurks, when an idle nudge grants it and the breath
// next wraps. The states and their animations are BirdStates', which it shares with the bird
// chip; the status the nest piece last gave decides what follows an animation.
//
// The bird rides on its nest's container (attachTo); when the nest goes the bird stays where
// it was drawn. Its breath phase and lurk chances come from the platform random source, so
// they change only the look of the board.

#include <cstdint>
#include <string>

#include "match3/game/field/nest/BirdBreath.h"
#include "match3/game/field/nest/BirdStates.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/view/IObjectViewDelegate.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class EffectObject;
class ObjectViewProxy;

class SleepyBird final : public FieldObject,
                         public IFieldObjectListener,
                         public IObjectViewDelegate,
                         private BirdStates::Bird {
public:
    static constexpr int32_t STATE_SLEEPING = BirdStates::STATE_SLEEPING;
    static constexpr int32_t STATE_WAKING_UP = BirdStates::STATE_WAKING_UP;
    static constexpr int32_t STATE_AWAKE = BirdStates::STATE_AWAKE;
    static constexpr int32_t STATE_LURKING = BirdStates::STATE_LURKING;
    static constexpr int32_t STATE_GOING_TO_SLEEP = BirdStates::STATE_GOING_TO_SLEEP;
    // The nest piece's status codes, which the bird wants to follow.
    static constexpr int32_t STATUS_AWAKE = 0;
    static constexpr int32_t STATUS_ASLEEP = 1;

    static constexpr double WakeUpSeconds = BirdStates::WakeUpSeconds;
    static constexpr double ToSleepSeconds = BirdStates::ToSleepSeconds;
    static constexpr double LurkSeconds = BirdStates::LurkSeconds;
    // The base scale of the bird's view.
    static constexpr double ViewScale = BirdStates::ViewScale;
    // Where a state effect sits in the bird's view.
    static constexpr double EffectOffsetY = BirdStates::EffectOffsetY;

    // A bird from the pool with the nest piece's status: asleep (1) or awake (0, breathing
    // from a random phase). Any other status is refused with "bad_bird_status".
    static SleepyBird* Make(int32_t status);

    // The nest piece lost its level: the bird wakes.
    void onLevelDestroyed();
    // The nest piece got its level back: the bird goes to sleep, and a pending lurk is off.
    void onLevelRestored();
    // An idle action: an awake bird that wants to stay awake and has no lurk pending lurks at
    // the next wrap of its breath with the board's lurking chance; the answer is then the
    // board's lurking delay in seconds, otherwise NaN.
    double nudge();
    // Rides on the target's container from now on, or on nothing for null. A bird that rode
    // on an object first takes the place it was drawn at (its container then holds field
    // coordinates). A target that is this bird or rides on it is refused with a logged error;
    // the bird then rides on nothing.
    void attachTo(FieldObject* target);

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject& object, const std::string& tag,
                       const std::string& action) override;
    void onPrimaryViewChanged(FieldObject& object, ObjectView* oldView,
                              ObjectView* newView) override;
    // Draws the awake or the sleeping picture of the field's resources.
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;

    // The breath, then the timer of a state animation.
    void preupdate(double dt) override;
    void prerender() override;
    ObjectView* primaryView() const override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix) override;
    double concatenatedContainerAlpha() override;
    // Detached, the effect no longer watched (it ends by its own rules when the bird's view
    // goes), the base destroy, then the breath layers and the view given up.
    void destroy() override;
    // A second dispose is refused ("double free").
    void dispose() override;
    std::string className() const override { return "match3::SleepyBird"; }

    int32_t state() const { return states_.state(); }
    int32_t targetState() const { return targetState_; }
    // The index into the resources' bird pictures: 0 awake, 1 sleeping.
    int32_t viewState() const { return viewState_; }
    double animationTimer() const { return states_.animationTimer(); }
    bool willLurk() const { return states_.willLurk(); }
    const BirdBreath& breath() const { return states_.breath(); }
    // The effect of the current state animation, or null.
    EffectObject* activeEffect() const { return states_.activeEffect(); }
    FieldObject* target() const { return target_; }
    // Null while the bird is not initialised.
    ObjectViewProxy* view() const { return view_; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<SleepyBird>;
    SleepyBird();
    ~SleepyBird() override = default;

    void initializeBird(int32_t status);
    bool birdWantsSleep() const override { return targetState_ == STATUS_ASLEEP; }
    void showBird(bool visible) override;
    void birdStartsWaking() override { viewState_ = STATUS_AWAKE; }
    void birdStartsSleeping() override { viewState_ = STATUS_ASLEEP; }
    // Whether riding on the object would tie the bird to itself.
    bool ridesOnThis(const FieldObject& object) const;
    // The container transform becomes the place the target shows it at.
    void snapToTarget();

    ObjectViewProxy* view_ = nullptr;
    int32_t targetState_ = STATUS_ASLEEP;
    int32_t viewState_ = STATUS_ASLEEP;
    BirdStates states_;
    FieldObject* target_ = nullptr;
};

}  // namespace match3
