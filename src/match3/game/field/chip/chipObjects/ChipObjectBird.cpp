#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"

#include "error/Error.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ChipObjectBird>& Pool() {
    return kestrel::FreeList<ChipObjectBird>::Shared();
}

}  // namespace

ChipObjectBird::ChipObjectBird()
    : states_(*this, *this, *this, "ChipObjectBird: an animation needs the bird on a field") {
    takesPreupdate_ = true;
}

ChipObjectBird* ChipObjectBird::Make(const EngineChipBird& chip) {
    return Take(&chip, chip.state);
}

ChipObjectBird* ChipObjectBird::MakeShowing(int32_t state) {
    return Take(nullptr, state);
}

ChipObjectBird* ChipObjectBird::Take(const EngineChipBird* chip, int32_t state) {
    // Level data may hold any state; the engine knows only asleep (1) and awake (0).
    const int32_t level = state == EngineChipBird::STATE_SLEEPY ? 1 : 0;
    ChipViewBird* view = ChipViewBird::Make(level);
    ChipObjectBird* bird = Pool().Take();
    if (!bird->disposed_) {
        view->dispose();
        throw kestrel::Error("double dispose");
    }
    bird->disposed_ = false;
    // Only read: the bird asks the engine bird's state and never changes it.
    bird->chip_ = const_cast<EngineChipBird*>(chip);
    bird->knownState_ = level;
    bird->initialize(*view);
    bird->states_.start(level == 1);
    return bird;
}

ChipViewBird* ChipObjectBird::birdView() const {
    return dynamic_cast<ChipViewBird*>(view());
}

int32_t ChipObjectBird::engineState() const {
    if (const EngineChipBird* bird = chip_.get())
        return bird->state == EngineChipBird::STATE_SLEEPY ? 1 : 0;
    return knownState_;
}

void ChipObjectBird::showBird(bool visible) {
    view()->setVisible(visible);
}

void ChipObjectBird::birdStartsWaking() {
    if (ChipViewBird* shown = birdView())
        shown->decreaseLevel(0);
}

void ChipObjectBird::birdStartsSleeping() {
    if (ChipViewBird* shown = birdView())
        shown->restoreLevel(1);
}

void ChipObjectBird::onLevelDestroyed() {
    knownState_ = 0;
    states_.onLevelDestroyed();
    if (ChipViewBird* shown = birdView())
        shown->decreaseLevel(engineState());
}

void ChipObjectBird::onLevelRestored() {
    knownState_ = 1;
    states_.onLevelRestored();
}

double ChipObjectBird::nudge() {
    return states_.nudge();
}

void ChipObjectBird::preupdate(double dt) {
    states_.preupdate(dt);
}

void ChipObjectBird::onDisposed(FieldObject& object) {
    if (!states_.forgetEffect(object))
        ChipObject::onDisposed(object);
}

void ChipObjectBird::destroy() {
    // The effect rides on the bird's view and ends with it; a pooled bird must not hear of it.
    states_.unwatchEffect();
    ChipObject::destroy();
    // The transform's reset detached the breath layers; only now may they go.
    states_.release();
    chip_.reset();
}

void ChipObjectBird::dispose() {
    if (!kestrel::FreeList<ChipObjectBird>::isLive(this) || disposed_)
        throw kestrel::Error("double dispose");
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
