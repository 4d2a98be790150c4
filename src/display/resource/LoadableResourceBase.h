#pragma once
// The counting and notifying half of every loadable resource: the first request loads, the
// last release unloads, and status changes reach the listeners in subscription order.
//
// A release without an outstanding request is a caller's fault: it is logged and the count
// stays at 0, so the next request still loads (a count left below 0 would keep the resource
// from ever loading again).

#include <cstdint>
#include <vector>

#include "display/resource/ILoadableResource.h"

namespace kestrel {

class LoadableResourceBase : public ILoadableResource {
public:
    LoadableResourceBase();
    ~LoadableResourceBase() override = default;

    // The class name, an at sign and the serial number, unless a subclass says otherwise.
    std::string describe() const override;
    void addLoadRequest() override;
    void removeLoadRequest() override;
    const LoadableResourceStatus* getStatus() const override { return status_; }
    void subscribe(ILoadableResourceListener* listener) override;
    void unsubscribe(ILoadableResourceListener* listener) override;
    // Raises "not implemented" unless a subclass overrides it.
    void reset() override;

    int32_t uid() const { return uid_; }
    int32_t requests() const { return requests_; }

protected:
    // The first request; raises "not implemented" unless a subclass overrides it.
    virtual void load();
    // The last release.
    virtual void unload() {}
    virtual std::string className() const { return "kestrel::LoadableResourceBase"; }
    void changeStatus(const LoadableResourceStatus* status);
    bool isLoadRequested() const { return requests_ > 0; }

private:
    bool isSubscribed(const ILoadableResourceListener* listener) const;

    int32_t requests_ = 0;
    const LoadableResourceStatus* status_ = nullptr;
    int32_t uid_;
    std::vector<ILoadableResourceListener*> listeners_;
    // Steps at every unsubscribe, so a notification knows whether its copy may hold a
    // listener that has gone since.
    uint32_t unsubscribes_ = 0;
};

}  // namespace kestrel
