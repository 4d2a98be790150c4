#pragma once
// News of changes of the device's network connection (interfaces, addresses, routes), where
// the platform offers it: outside web pages.

#include <functional>
#include <string>

namespace kestrel::platform {

class INetworkMonitor {
public:
    virtual ~INetworkMonitor() = default;
    // Adds a listener for the rest of the run; it is called on the application thread, once
    // per observed change (changes that arrive together count as one). Returns an empty text,
    // or why no change will ever be reported.
    virtual std::string subscribe(std::function<void()> onChange) = 0;
};

}  // namespace kestrel::platform
