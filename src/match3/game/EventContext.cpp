/*
 * Pushes and pops both stacks together, so after causes 1 and 4 ending the inner one restores the
 * union from 5 to 1.
 */
#include "match3/game/EventContext.h"

namespace match3 {

void EventContext::reset() {
    contexts_.assign(1, 0);
    unions_.assign(1, 0);
}

void EventContext::begin(int32_t cause) {
    const int32_t open = all();
    contexts_.push_back(cause);
    unions_.push_back(open | cause);
}

void EventContext::end() {
    if (contexts_.size() == 1)
        return;
    contexts_.pop_back();
    unions_.pop_back();
}

}  // namespace match3
