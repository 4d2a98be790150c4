/*
 * Registers for state changes and exit on construction and withdraws both on destruction, since
 * both registrations refer to this object.
 */
#include "ane/utils/LifecycleRelay.h"

namespace kestrel {

LifecycleRelay::LifecycleRelay(Phase phase) : phase_(std::move(phase)) {
    stateCallback_ =
        Application::Instance().registerStateCallback([this](const ApplicationState& s) {
            // States are compared by address: an object other than Active itself counts as
            // "pause".
            phase_(&s == &ApplicationState::Active ? "resume" : "pause");
        });
    Application::Instance().addExitingCallback(this);
}

LifecycleRelay::~LifecycleRelay() {
    Application::Instance().unregisterStateCallback(stateCallback_);
    Application::Instance().removeExitingCallback(this);
}

bool LifecycleRelay::onApplicationPreExit() {
    phase_("exit");
    return true;
}

}  // namespace kestrel
