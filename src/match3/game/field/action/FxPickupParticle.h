#pragma once
// Makes a particle effect on a flying score pickup: the named effect at the pickup's current
// transform, directly in front of the pickup (OrderFront) or behind it (OrderBack), left where
// it was made (AttachAlign) or moving with the pickup (AttachFollow).
// An attach mode the pickup does not know is logged with the effect's name and makes nothing.

#include <cstdint>
#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/PickupHandle.h"

namespace match3 {

class FxPickupParticle final : public FXAction {
public:
    static constexpr const char* LogSender = "field-actions";

    // attach and order as PickupInstance's Attach and Order values.
    static FxPickupParticle* Make(PickupInstance& pickup, std::string name, int32_t attach,
                                  int32_t order) {
        return new FxPickupParticle(PickupHandle(&pickup), std::move(name), attach, order);
    }
    kestrel::FX* clone() override { return new FxPickupParticle(pickup_, name_, attach_, order_); }

    int32_t attach() const { return attach_; }
    int32_t order() const { return order_; }

protected:
    void perform(kestrel::FXRunContext&) override;
    // Forgets the pickup.
    void dispose() override { pickup_ = PickupHandle(); }

private:
    FxPickupParticle(const PickupHandle& pickup, std::string name, int32_t attach, int32_t order)
        : pickup_(pickup), name_(std::move(name)), attach_(attach), order_(order) {}

    PickupHandle pickup_;
    std::string name_;
    int32_t attach_;
    int32_t order_;
};

}  // namespace match3
