#pragma once
// Passes the application's activation, deactivation and exit on to a context wrapper as the
// phase texts "resume", "pause" and "exit", for as long as the relay lives.

#include <functional>

#include "lifecycle/Application.h"

namespace kestrel {

class LifecycleRelay : private IPreExitCallback {
public:
    using Phase = std::function<void(const char* phase)>;

    explicit LifecycleRelay(Phase phase);
    ~LifecycleRelay() override;
    LifecycleRelay(const LifecycleRelay&) = delete;
    LifecycleRelay& operator=(const LifecycleRelay&) = delete;

private:
    bool onApplicationPreExit() override;

    Phase phase_;
    Application::StateCallback stateCallback_;
};

}  // namespace kestrel
