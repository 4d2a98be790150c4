#include "updater/VersionCheckOnActivate.h"

#include "lifecycle/Application.h"
#include "updater/VersionChecker.h"

namespace kestrel {

void VersionCheckOnActivate::Enable() {
    static const Application::StateCallback onActivate =
        std::make_shared<const std::function<void(const ApplicationState&)>>(
            [](const ApplicationState& state) {
                // The checker logs and retries a failure itself.
                if (&state == &ApplicationState::Active)
                    VersionChecker::PerformCheck(true);
            });
    Application& app = Application::Instance();
    app.unregisterStateCallback(onActivate);
    app.registerStateCallback(onActivate);
}

}  // namespace kestrel
