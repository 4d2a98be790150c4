#include "match3/model/match/opponent/TimeCounter.h"

#include "match3/model/match/opponent/OpponentSpinner.h"

namespace match3 {

// An update pass collects its nodes before it updates them: a counter detached by an earlier
// update of the pass (its text or its spinner disposed) has no spinner to tell. The spinner is
// held for the call, which may run a callback that disposes this node.
void TimeCounter::doOwnUpdate(double dt) {
    if (!parent())
        return;
    if (const std::shared_ptr<OpponentSpinner> spinner = spinner_)
        spinner->update(dt);
}

void TimeCounter::dispose() {
    if (const std::shared_ptr<OpponentSpinner> spinner = std::move(spinner_))
        spinner->counterGone(this);
    DisplayObject::dispose();
}

TimeCounter::~TimeCounter() {
    if (spinner_)
        spinner_->counterGone(this);
}

}  // namespace match3
