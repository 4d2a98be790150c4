#pragma once
// The render device as far as start-up needs it: the resources told when the host's GPU
// context is acquired or lost, and the one request for a context. Drawing comes with the
// renderer; until then the device holds the context's driver description only.

#include <string>
#include <vector>

#include "platform/RenderContext.h"

namespace kestrel {

class RenderDevice;

class IRenderResource {
public:
    virtual ~IRenderResource() = default;
    virtual void on_context_acquired(RenderDevice& device) = 0;
    virtual void on_context_lost(RenderDevice& device) = 0;
};

class RenderDevice : public platform::IRenderContextEvents {
public:
    RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    // Withdraws its request from the host it asked, which may outlive it.
    ~RenderDevice() override;

    // Adding a resource twice keeps one entry.
    void add_resource(IRenderResource* resource);
    void remove_resource(IRenderResource* resource);
    size_t resourceCount() const { return resources_.size(); }

    // Asks the installed render host for a context; raises KestrelError "no_render_host" when
    // none is installed. A second request while one is pending or held does nothing.
    void requestContext();
    bool hasContext() const { return hasContext_; }
    const std::string& driverInfo() const { return driverInfo_; }

    // The resources present when the report arrives are told in the order added (one removed
    // meanwhile is skipped); a resource that raises stops the report and the error leaves it.
    void onRenderContextAcquired(const std::string& driverInfo) override;
    void onRenderContextLost() override;

private:
    template <class F>
    void tell(F&& f);

    std::vector<IRenderResource*> resources_;
    platform::IRenderHost* host_ = nullptr;  // the host asked, once requested
    bool requested_ = false;
    bool hasContext_ = false;
    std::string driverInfo_;
};

}  // namespace kestrel
