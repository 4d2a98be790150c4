#pragma once
// The process-wide application object: its activity state and the callbacks told of every
// change of it. Hosts (and tests) change the state with setState.

#include <functional>
#include <memory>
#include <vector>

#include "app/ApplicationState.h"

namespace kestrel {

class Application {
public:
    using StateCallback = std::shared_ptr<const std::function<void(const ApplicationState&)>>;

    static Application& Instance();

    // The current state; nullptr before the first change of state.
    const ApplicationState* getState() const { return state_; }

    // Registrations are counted: a callback registered twice is still called once per change,
    // and needs two unregister calls.
    StateCallback registerStateCallback(std::function<void(const ApplicationState&)> fn);
    void registerStateCallback(StateCallback callback);
    // Removes one registration of the callback; an unknown one does nothing.
    void unregisterStateCallback(const StateCallback& callback);

    // Changes the state and calls every registered callback with it; setting the state already
    // held calls nothing.
    void setState(const ApplicationState& state);

    // Distinct callbacks registered.
    size_t stateCallbackCount() const { return callbacks_.size(); }
    // Tests only: back to no state and no callbacks.
    void resetForTesting();

private:
    const ApplicationState* state_ = nullptr;
    struct Registration {
        StateCallback callback;
        int count;
    };
    std::vector<Registration> callbacks_;
};

}  // namespace kestrel
