#pragma once
// The states the two kinds of bird share, the sleepy bird of a nest and the bird chip:
// sleeping, waking up (1.5 s, "BirdWakingUp"), awake and breathing (BirdBreath), lurking at the
// end of a breathing cycle once an idle nudge planned it (2 s, "BirdLurking"), and going to
// sleep (0.7 s, "BirdToSleep"). Each animation hides the bird's view and plays an effect object
// riding on it, drawn right after it; only the next animation cuts an effect short. When an
// animation ends, whether the bird should sleep decides what follows:
//   waking up         asleep: falls asleep       awake: breathes, shown
//   lurking           asleep: falls asleep       awake: breathes, shown (the lurk plan ends)
//   going to sleep    asleep: sleeps, shown      awake: wakes up
// The bird owns one as a member: it answers whether it should sleep, shows or hides its view,
// hears when a wake or a sleep starts (to change its picture), and passes on the effect's
// disposal and its own destroy.

#include <cstdint>

#include "match3/game/field/nest/BirdBreath.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"

namespace match3 {

class EffectObject;
class FieldObject;
class IFieldObjectListener;

class BirdStates {
public:
    static constexpr int32_t STATE_SLEEPING = 0;
    static constexpr int32_t STATE_WAKING_UP = 1;
    static constexpr int32_t STATE_AWAKE = 2;
    static constexpr int32_t STATE_LURKING = 3;
    static constexpr int32_t STATE_GOING_TO_SLEEP = 4;

    static constexpr double WakeUpSeconds = 1.5;
    static constexpr double ToSleepSeconds = 0.7;
    static constexpr double LurkSeconds = 2;
    // The base scale of the bird's view.
    static constexpr double ViewScale = 0.9;
    // Where an animation's effect sits in the bird's view.
    static constexpr double EffectOffsetY = 7;

    class Bird {
    public:
        virtual bool birdWantsSleep() const = 0;
        virtual void showBird(bool visible) = 0;
        // Called as the animation of the wake or of the sleep starts.
        virtual void birdStartsWaking() = 0;
        virtual void birdStartsSleeping() = 0;

    protected:
        ~Bird() = default;
    };

    // The bird's object (which the effects ride on and report to its listener), its answers,
    // and the error text of an animation started off a field.
    BirdStates(FieldObject& object, IFieldObjectListener& listener, Bird& bird,
               const char* offFieldMessage)
        : object_(object), listener_(listener), bird_(bird), offFieldMessage_(offFieldMessage) {}

    // A fresh start on the object's view: breathing from a random phase (so birds made
    // together do not breathe in step), the view at ViewScale, asleep or awake and breathing.
    void start(bool asleep);
    // The level was taken: a sleeping or falling-asleep bird wakes up.
    void onLevelDestroyed();
    // The level came back: the lurk plan is dropped and an awake, waking or lurking bird falls
    // asleep.
    void onLevelRestored();
    // An awake bird that wants to stay awake, has no lurk planned and is on a field plans one
    // with the board's lurking chance and answers the board's lurking delay; otherwise NaN.
    double nudge();
    // The breath, then the timer of a running animation.
    void preupdate(double dt);
    // Whether the object was the running effect, which is then forgotten.
    bool forgetEffect(const FieldObject& object);
    // Before the object's base destroy: the effect ends with the view it rides on, and a
    // pooled bird must not hear of it.
    void unwatchEffect();
    // After the base destroy, whose transform reset detached the breath layers.
    void release() { breath_.release(); }

    int32_t state() const { return state_; }
    double animationTimer() const { return animationTimer_; }
    bool willLurk() const { return willLurk_; }
    const BirdBreath& breath() const { return breath_; }
    EffectObject* activeEffect() const { return activeEffect_; }

private:
    using Template = FieldResourceCatalogue::Template;
    // Made first, so a template that cannot be shown leaves the bird as it was; refused off a
    // field.
    void startAnimation(Template FieldResourceCatalogue::*effect, int32_t state, double seconds);
    void startWakingUp();
    void startGoingToSleep();
    void startLurking();
    void becomeAwake();
    void animationEnded();
    void dropEffect();

    FieldObject& object_;
    IFieldObjectListener& listener_;
    Bird& bird_;
    const char* offFieldMessage_;
    int32_t state_ = STATE_SLEEPING;
    double animationTimer_ = 0;
    bool willLurk_ = false;
    BirdBreath breath_;
    EffectObject* activeEffect_ = nullptr;
};

}  // namespace match3
