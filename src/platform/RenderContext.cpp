/*
 * Holds the installed render host and the announcing logic shared by hosts that make their own
 * contexts. A request only records the receiver and clears delivered_; a later deliverDue() makes
 * the context and announces it, unless held. A loss clears delivered_ again, so the same path
 * serves the replacement.
 */
#include "platform/RenderContext.h"

namespace kestrel::platform {
namespace {
IRenderHost* installed = nullptr;
}

IRenderHost* IRenderHost::current() {
    return installed;
}

IRenderHost* IRenderHost::install(IRenderHost* host) {
    IRenderHost* previous = installed;
    installed = host;
    return previous;
}

AnnouncingRenderHost::AnnouncingRenderHost() = default;
AnnouncingRenderHost::~AnnouncingRenderHost() = default;

void AnnouncingRenderHost::requestRenderContext(IRenderContextEvents& events) {
    receiver_ = &events;
    delivered_ = false;
}

void AnnouncingRenderHost::withdrawRenderContext(IRenderContextEvents& events) {
    if (receiver_ == &events) {
        receiver_ = nullptr;
        delivered_ = false;
    }
}

void AnnouncingRenderHost::deliverDue() {
    // Catches a context disposed without lose(), as by debugReset; the receiver then gets a new
    // context with no loss report first.
    if (context_ && context_->driverInfo() == IGpuContext::DisposedDriver)
        delivered_ = false;
    if (!receiver_ || held_ || delivered_)
        return;
    // Set before the callbacks, so a request made inside one clears it again and is served by the
    // next call.
    delivered_ = true;
    std::unique_ptr<IGpuContext> fresh;
    try {
        fresh = make();
    } catch (const GpuError& e) {
        receiver_->onRenderContextError(e.what());
        return;
    }
    // The previous context stays alive until the receiver has moved to the new one.
    IGpuContext& context = *fresh;
    std::swap(fresh, context_);
    receiver_->onRenderContextAcquired(context);
}

void AnnouncingRenderHost::lose() {
    if (!receiver_ || !delivered_)
        return;
    delivered_ = false;
    if (context_)
        markLost(*context_);
    receiver_->onRenderContextLost();
}

}  // namespace kestrel::platform
