#pragma once
// Checks the version again (forced) each time the application comes to the foreground.

namespace kestrel {

class VersionCheckOnActivate {
public:
    // From now on every change of the application's state to active performs a forced check;
    // enabling again keeps one registration.
    static void Enable();
};

}  // namespace kestrel
