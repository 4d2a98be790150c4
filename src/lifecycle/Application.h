#pragma once
// The process-wide application object: its activity state and the callbacks told of every
// change of it, and the save hooks run when the application may be about to close. Hosts
// (through PluginApplication or AIRApplication, and tests) change the state with setState.

#include <functional>
#include <memory>
#include <vector>

#include "lifecycle/ApplicationState.h"

namespace kestrel {

// Saves what must survive a possible end of the application; answers true to stay registered.
class IPreExitCallback {
public:
    virtual ~IPreExitCallback() = default;
    virtual bool onApplicationPreExit() = 0;
};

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

    // The pre-exit and the exiting sets; adding a callback twice keeps one entry.
    void addPreExitCallback(IPreExitCallback* callback);
    void removePreExitCallback(IPreExitCallback* callback);
    void addExitingCallback(IPreExitCallback* callback);
    void removeExitingCallback(IPreExitCallback* callback);
    // Asks every callback of the set, in the order added; each that answers false leaves it.
    void onPreExit();
    void onExit();
    size_t preExitCount() const { return preExit_.size(); }
    size_t exitingCount() const { return exiting_.size(); }

    // Distinct callbacks registered.
    size_t stateCallbackCount() const { return callbacks_.size(); }
    // Tests only: back to no state and no callbacks of any kind.
    void resetForTesting();

private:
    const ApplicationState* state_ = nullptr;
    struct Registration {
        StateCallback callback;
        int count;
    };
    std::vector<Registration> callbacks_;
    std::vector<IPreExitCallback*> preExit_;
    std::vector<IPreExitCallback*> exiting_;
};

}  // namespace kestrel
