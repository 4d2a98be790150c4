/*
 * Passes the host's context reports on to a list of resources that it points to but does not own.
 * The one request goes to the host installed at that moment, which answers through the two report
 * methods. Each of these updates the device's own state before it walks the resources.
 */
#include "app/RenderDevice.h"

#include <algorithm>

#include "error/KestrelError.h"

namespace kestrel {

void RenderDevice::add_resource(IRenderResource* resource) {
    if (std::find(resources_.begin(), resources_.end(), resource) == resources_.end())
        resources_.push_back(resource);
}

void RenderDevice::remove_resource(IRenderResource* resource) {
    resources_.erase(std::remove(resources_.begin(), resources_.end(), resource), resources_.end());
}

RenderDevice::~RenderDevice() {
    // The stored pointer is followed only while that host is still the installed one.
    if (host_ && platform::IRenderHost::current() == host_)
        host_->withdrawRenderContext(*this);
}

void RenderDevice::requestContext() {
    if (requested_)
        return;
    platform::IRenderHost* host = platform::IRenderHost::current();
    if (!host)
        throw KestrelError("no_render_host", "No render host to ask for a GPU context");
    // Set only once a host is found, so a request that raised can be made again.
    requested_ = true;
    host_ = host;
    host->requestRenderContext(*this);
}

template <class F>
void RenderDevice::tell(F&& f) {
    // Walking a copy lets a resource add or remove entries while it is told.
    std::vector<IRenderResource*> current = resources_;
    for (IRenderResource* resource : current)
        if (std::find(resources_.begin(), resources_.end(), resource) != resources_.end())
            f(*resource);
}

void RenderDevice::onRenderContextAcquired(const std::string& driverInfo) {
    hasContext_ = true;
    driverInfo_ = driverInfo;
    tell([this](IRenderResource& r) { r.on_context_acquired(*this); });
}

void RenderDevice::onRenderContextLost() {
    hasContext_ = false;
    tell([this](IRenderResource& r) { r.on_context_lost(*this); });
}

}  // namespace kestrel
