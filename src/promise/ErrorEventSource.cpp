/*
 * Holds listeners as shared pointers compared by identity, so removal needs the pointer
 * addListener() returned or was given, not an equal function.
 */
#include "promise/ErrorEventSource.h"

#include <algorithm>

namespace kestrel {

ErrorEventSource::Listener ErrorEventSource::addListener(std::function<void(const Error&)> fn) {
    Listener listener = std::make_shared<const std::function<void(const Error&)>>(std::move(fn));
    addListener(listener);
    return listener;
}

void ErrorEventSource::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void ErrorEventSource::removeListener(const Listener& listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end())
        listeners_.erase(it);
}

void ErrorEventSource::emit(const Error& error) {
    if (listeners_.empty())
        throw error;
    // A listener may add or remove listeners; this event goes to those registered now.
    std::vector<Listener> current = listeners_;
    // The copy shares ownership, so a listener removed during the event is still called; one that
    // throws ends the loop, and later ones miss this event.
    for (const Listener& listener : current)
        (*listener)(error);
}

}  // namespace kestrel
