#include "fx/props/AnimationContainer.h"

#include "fx/props/ObjectAnimator.h"

namespace kestrel {

AnimationContainer::AnimationContainer() : animator_(ObjectAnimator::Make(this)) {}

// A container freed without a dispose still gives its animator back.
AnimationContainer::~AnimationContainer() {
    releaseAnimator();
}

void AnimationContainer::prerender(Render2D&) {
    if (animator_)
        animator_->prerender();
}

void AnimationContainer::dispose() {
    if (!disposed())
        releaseAnimator();
    DisplayObject::dispose();
}

void AnimationContainer::releaseAnimator() {
    if (ObjectAnimator* animator = animator_) {
        animator_ = nullptr;
        animator->dispose();
    }
}

}  // namespace kestrel
