#include "platform/PageBridge.h"

namespace kestrel::platform {

// Native builds run outside any page.
PageBridge* PageBridge::Instance() {
    return nullptr;
}

}  // namespace kestrel::platform
