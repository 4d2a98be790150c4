#pragma once
// The host's GPU context as the render device asks for it: the device requests a context
// once, and the host reports when one is acquired (with the driver's description) and when it
// is lost. Reports come between frames, never inside the request.

#include <string>

namespace kestrel::platform {

class IRenderContextEvents {
public:
    virtual ~IRenderContextEvents() = default;
    virtual void onRenderContextAcquired(const std::string& driverInfo) = 0;
    virtual void onRenderContextLost() = 0;
};

class IRenderHost {
public:
    virtual ~IRenderHost() = default;
    virtual void requestRenderContext(IRenderContextEvents& events) = 0;
    // The requester is going: the host forgets it if it is the one it reports to, so that no
    // report reaches it afterwards.
    virtual void withdrawRenderContext(IRenderContextEvents& events) = 0;

    // The installed host; none until a host runtime installs one.
    static IRenderHost* current();
    // Installs a host (null removes it); returns the previous one.
    static IRenderHost* install(IRenderHost* host);
};

}  // namespace kestrel::platform
