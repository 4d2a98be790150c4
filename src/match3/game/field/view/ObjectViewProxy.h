#pragma once
// A pooled view that hands its drawing to a delegate. One free list holds every proxy of the
// process (both fields), grown by one proxy at a time; its generations let a holder tell a
// proxy that went back to the pool. Disposing a proxy twice is refused.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class IObjectViewDelegate;

class ObjectViewProxy final : public ObjectView {
public:
    // A proxy from the pool, initialised, drawn by the delegate at the layer.
    static ObjectViewProxy* Make(IObjectViewDelegate* delegate, int32_t layer);
    // How often the proxy was taken from the pool and given back.
    static uint32_t GenerationOf(const ObjectViewProxy* proxy);

    IObjectViewDelegate* delegate() const { return delegate_; }
    // A number the delegate tells its proxies apart by; kept when the proxy is reused.
    int32_t customID() const { return customID_; }
    void setCustomID(int32_t id) { customID_ = id; }

    // Destroys the proxy, forgets the delegate and returns the proxy to the pool.
    void dispose() override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;

private:
    friend class kestrel::FreeList<ObjectViewProxy>;
    ObjectViewProxy() = default;
    ~ObjectViewProxy() override = default;

    IObjectViewDelegate* delegate_ = nullptr;
    int32_t customID_ = 0;
};

}  // namespace match3
