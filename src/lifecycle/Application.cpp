/*
 * Keeps a pointer to the current state, a counted list of state listeners and two lists of save
 * hooks. A change of state goes to the listeners, while onPreExit and onExit put their question to
 * the hooks and drop those that decline to stay. Both walks run over a copy of their list, so a
 * callback may change the registrations while it is being called. Hooks are held as raw pointers
 * and not owned, so a hook has to be removed before it is destroyed.
 */
#include "lifecycle/Application.h"

#include <algorithm>

namespace kestrel {

Application& Application::Instance() {
    static Application instance;
    return instance;
}

Application::StateCallback Application::registerStateCallback(
    std::function<void(const ApplicationState&)> fn) {
    // The shared pointer is the registration's identity, so the caller needs the returned one to
    // unregister. Passing an equal function again makes a second, separate registration.
    StateCallback callback =
        std::make_shared<const std::function<void(const ApplicationState&)>>(std::move(fn));
    registerStateCallback(callback);
    return callback;
}

void Application::registerStateCallback(StateCallback callback) {
    for (Registration& r : callbacks_) {
        if (r.callback == callback) {
            ++r.count;
            return;
        }
    }
    callbacks_.push_back({std::move(callback), 1});
}

void Application::unregisterStateCallback(const StateCallback& callback) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [&](const Registration& r) { return r.callback == callback; });
    // The count drops only when an entry was found: after two registrations the first call takes
    // it from 2 to 1 and keeps the entry, the second reaches 0 and erases it.
    if (it != callbacks_.end() && --it->count == 0)
        callbacks_.erase(it);
}

void Application::setState(const ApplicationState& state) {
    if (state_ == &state)
        return;
    // Stored before the calls, so a callback that reads getState() sees the new state. Only the
    // address is kept, so the state object must outlive its use here.
    state_ = &state;
    // Callbacks may register or unregister callbacks; this change goes to those registered now.
    std::vector<StateCallback> current;
    current.reserve(callbacks_.size());
    // Copying the shared pointers keeps a callback alive, and still called for this change, even
    // if an earlier one unregisters it.
    for (const Registration& r : callbacks_)
        current.push_back(r.callback);
    for (const StateCallback& callback : current)
        (*callback)(state);
}

namespace {

void AddOnce(std::vector<IPreExitCallback*>& set, IPreExitCallback* callback) {
    if (callback && std::find(set.begin(), set.end(), callback) == set.end())
        set.push_back(callback);
}

void Remove(std::vector<IPreExitCallback*>& set, IPreExitCallback* callback) {
    set.erase(std::remove(set.begin(), set.end(), callback), set.end());
}

// A callback may add or remove callbacks while the set is asked: the ones present at the start
// are asked, and only those still present afterwards and answering false are removed.
void AskAll(std::vector<IPreExitCallback*>& set) {
    std::vector<IPreExitCallback*> current = set;
    for (IPreExitCallback* callback : current) {
        // An earlier callback may have removed this one and destroyed it, so the pointer is looked
        // up before it is used.
        if (std::find(set.begin(), set.end(), callback) == set.end())
            continue;
        if (!callback->onApplicationPreExit())
            Remove(set, callback);
    }
}

}  // namespace

void Application::addPreExitCallback(IPreExitCallback* callback) {
    AddOnce(preExit_, callback);
}

void Application::removePreExitCallback(IPreExitCallback* callback) {
    Remove(preExit_, callback);
}

void Application::addExitingCallback(IPreExitCallback* callback) {
    AddOnce(exiting_, callback);
}

void Application::removeExitingCallback(IPreExitCallback* callback) {
    Remove(exiting_, callback);
}

void Application::onPreExit() {
    AskAll(preExit_);
}

void Application::onExit() {
    AskAll(exiting_);
}

void Application::resetForTesting() {
    state_ = nullptr;
    callbacks_.clear();
    preExit_.clear();
    exiting_.clear();
}

}  // namespace kestrel
