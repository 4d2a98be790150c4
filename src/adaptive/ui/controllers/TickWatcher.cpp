/*
 * Passes frame updates on to a controller's function until either side lets go.
 */
#include "adaptive/ui/controllers/TickWatcher.h"

#include <utility>

namespace kestrel {

void TickWatcher::doOwnUpdate(double dt) {
    if (tick_)
        tick_(dt);
}

void TickWatcher::dispose() {
    tick_ = nullptr;
    // Emptied before the call, so a dispose from within gone cannot call it twice.
    if (std::function<void()> gone = std::exchange(gone_, nullptr))
        gone();
    DisplayObject::dispose();
}

void TickWatcher::detachController() {
    tick_ = nullptr;
    gone_ = nullptr;
}

void TickWatcher::Drop(DisplayRef<TickWatcher>& watcher) {
    if (DisplayRef<TickWatcher> held = std::move(watcher)) {
        // Detached first, so the dispose below does not call gone.
        held->detachController();
        if (!held->disposed())
            held->dispose();
    }
}

}  // namespace kestrel
