#include "platform/NetworkMonitor.h"

#ifdef __linux__
#include "platform/linux/NetlinkNetworkMonitor.h"
#endif

namespace kestrel::platform {

// The native default: the netlink monitor on Linux, none elsewhere.
INetworkMonitor* NetworkMonitor::Default() {
#ifdef __linux__
    // Never destroyed: its poll timer may outlive every other static.
    static auto* monitor = new NetlinkNetworkMonitor();
    return monitor;
#else
    return nullptr;
#endif
}

}  // namespace kestrel::platform
