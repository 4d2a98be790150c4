#pragma once
// The installed network monitor: by default the platform's own (on Linux a netlink route
// socket), none inside a web page or where the platform offers no network information.

#include "platform/INetworkMonitor.h"

namespace kestrel::platform {

class NetworkMonitor {
public:
    // The installed monitor, or null when there is none.
    static INetworkMonitor* current();
    // Installs a monitor (null restores the default); returns the previous one.
    static INetworkMonitor* install(INetworkMonitor* monitor);

private:
    static INetworkMonitor* Default();
    static INetworkMonitor*& Installed();
};

}  // namespace kestrel::platform
