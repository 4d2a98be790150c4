/*
 * Calls the stored listeners in order, up to the count at entry.
 */
#include "platform/headless/FakeNetworkMonitor.h"

namespace kestrel::platform {

void FakeNetworkMonitor::change() {
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i)
        listeners_[i]();
}

}  // namespace kestrel::platform
