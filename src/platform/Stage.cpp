/*
 * Keeps the stage's listeners, each at most once and in order of addition, and sends input, resize
 * and frame events to them through each(). The stage stores bare pointers, so a listener must be
 * removed before it is destroyed.
 */
#include "platform/Stage.h"

#include <algorithm>

namespace kestrel::platform {

void IStage::addListener(IStageListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void IStage::removeListener(IStageListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <class F>
void IStage::each(const F& f) {
    // Iterating over a copy lets listeners add or remove others during a round: an added one waits
    // for the next round, and the check below skips a removed one.
    const std::vector<IStageListener*> snapshot = listeners_;
    for (IStageListener* listener : snapshot) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
            continue;
        // Without a handler, an exception leaves each() and the remaining listeners miss the
        // event.
        if (!errorHandler_) {
            f(*listener);
            continue;
        }
        try {
            f(*listener);
        } catch (...) {
            errorHandler_(std::current_exception());
        }
    }
}

void IStage::deliverInput(const StageInput& input) {
    each([&](IStageListener& l) { l.onStageInput(input); });
}

void IStage::deliverResize() {
    each([](IStageListener& l) { l.onStageResize(); });
}

void IStage::deliverFrame() {
    each([](IStageListener& l) { l.onStageFrame(); });
}

}  // namespace kestrel::platform
