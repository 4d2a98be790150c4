/*
 * Holds the current state and tells the registered callbacks when it changes. A callback is
 * identified by its shared pointer and counted.
 */
#include "app/Application.h"

#include <algorithm>

namespace kestrel {

Application& Application::Instance() {
    static Application instance;
    return instance;
}

Application::StateCallback Application::registerStateCallback(
    std::function<void(const ApplicationState&)> fn) {
    // Wraps the function in a new pointer each time, so the returned handle is the only way to
    // unregister it.
    StateCallback callback =
        std::make_shared<const std::function<void(const ApplicationState&)>>(std::move(fn));
    registerStateCallback(callback);
    return callback;
}

void Application::registerStateCallback(StateCallback callback) {
    for (Registration& r : callbacks_) {
        if (r.callback == callback) {
            // A callback registered twice runs once per change but needs two unregister calls.
            ++r.count;
            return;
        }
    }
    callbacks_.push_back({std::move(callback), 1});
}

void Application::unregisterStateCallback(const StateCallback& callback) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [&](const Registration& r) { return r.callback == callback; });
    if (it != callbacks_.end() && --it->count == 0)
        callbacks_.erase(it);
}

void Application::setState(const ApplicationState& state) {
    // Compared by address, so setting the same state object again notifies nobody.
    if (state_ == &state)
        return;
    state_ = &state;
    // Callbacks may register or unregister callbacks; this change goes to those registered now.
    std::vector<StateCallback> current;
    // The copied pointers also keep a callback alive if an earlier one unregisters it; it still
    // runs for this change.
    current.reserve(callbacks_.size());
    for (const Registration& r : callbacks_)
        current.push_back(r.callback);
    for (const StateCallback& callback : current)
        (*callback)(state);
}

void Application::resetForTesting() {
    state_ = nullptr;
    callbacks_.clear();
}

}  // namespace kestrel
