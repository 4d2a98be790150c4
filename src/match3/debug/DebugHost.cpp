#include "match3/debug/DebugHost.h"

namespace match3 {

std::shared_ptr<DebugHost>& DebugHost::Slot() {
    static std::shared_ptr<DebugHost> host;
    return host;
}

DebugHost* DebugHost::Installed() {
    return Slot().get();
}

void DebugHost::Install(std::shared_ptr<DebugHost> host) {
    Slot() = std::move(host);
}

}  // namespace match3
