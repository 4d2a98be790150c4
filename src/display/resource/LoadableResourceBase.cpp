/*
 * Counts load requests and passes status changes on to listeners. The first request calls load,
 * which raises unless a derived class overrides it, and removing the last one calls unload.
 * changeStatus is where a new status is stored and announced.
 */
#include "display/resource/LoadableResourceBase.h"

#include <algorithm>

#include "error/KestrelError.h"
#include "log/Logger.h"

namespace kestrel {

namespace {
// Unsigned, so counting past the largest value wraps to 0 instead of being undefined.
uint32_t NextUid = 0;
}

LoadableResourceBase::LoadableResourceBase() : uid_(static_cast<int32_t>(NextUid++)) {}

std::string LoadableResourceBase::describe() const {
    return className() + "@" + std::to_string(uid_);
}

void LoadableResourceBase::addLoadRequest() {
    if (++requests_ == 1)
        load();
}

void LoadableResourceBase::removeLoadRequest() {
    // An extra removal is logged and otherwise ignored, so the count stays at 0 and unload is not
    // called again.
    if (requests_ == 0) {
        Log.error("resource", "Resource $(res) is freed more times than queried",
                  Record{{"res", describe()}});
        return;
    }
    if (--requests_ == 0)
        unload();
}

void LoadableResourceBase::subscribe(ILoadableResourceListener* listener) {
    listeners_.push_back(listener);
}

void LoadableResourceBase::unsubscribe(ILoadableResourceListener* listener) {
    // Removes one entry, so a listener subscribed twice stays subscribed once.
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end())
        return;
    listeners_.erase(found);
    ++unsubscribes_;
}

void LoadableResourceBase::reset() {
    throw KestrelError("not_implemented", "not implemented");
}

void LoadableResourceBase::load() {
    throw KestrelError("not_implemented", "not implemented");
}

bool LoadableResourceBase::isSubscribed(const ILoadableResourceListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void LoadableResourceBase::changeStatus(const LoadableResourceStatus* status) {
    if (status == status_)
        return;
    const LoadableResourceStatus* old = status_;
    // Stored before the listeners run, so the new status is already in place inside
    // onStatusChanged.
    status_ = status;
    // Listeners subscribed during the notification hear the next change; one unsubscribed by
    // an earlier listener of this change is not called, since it may be gone already.
    std::vector<ILoadableResourceListener*> copy = listeners_;
    uint32_t unsubscribes = unsubscribes_;
    for (ILoadableResourceListener* listener : copy) {
        // The counter saves the search through listeners_ for as long as nothing has been
        // unsubscribed during this change.
        if (unsubscribes != unsubscribes_ && !isSubscribed(listener))
            continue;
        listener->onStatusChanged(*this, old, status);
    }
}

}  // namespace kestrel
