/*
 * Keeps one process-wide monitor pointer; install() hands back the raw slot, so a null result
 * means the default was in use, and passing it back restores that.
 */
#include "platform/NetworkMonitor.h"

namespace kestrel::platform {

INetworkMonitor*& NetworkMonitor::Installed() {
    static INetworkMonitor* installed = nullptr;
    return installed;
}

INetworkMonitor* NetworkMonitor::current() {
    INetworkMonitor* installed = Installed();
    return installed ? installed : Default();
}

INetworkMonitor* NetworkMonitor::install(INetworkMonitor* monitor) {
    INetworkMonitor* previous = Installed();
    Installed() = monitor;
    return previous;
}

}  // namespace kestrel::platform
