#include "platform/NetworkMonitor.h"

namespace kestrel::platform {

// A page offers no network information: no default monitor.
INetworkMonitor* NetworkMonitor::Default() {
    return nullptr;
}

}  // namespace kestrel::platform
