#pragma once
// Replaces the picture of a flying score pickup by a new instance of the named effect symbol.

#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/PickupHandle.h"

namespace match3 {

class FxPickupReplaceEffect final : public FXAction {
public:
    static FxPickupReplaceEffect* Make(PickupInstance& pickup, std::string name) {
        return new FxPickupReplaceEffect(PickupHandle(&pickup), std::move(name));
    }
    kestrel::FX* clone() override { return new FxPickupReplaceEffect(pickup_, name_); }

protected:
    void perform(kestrel::FXRunContext&) override;
    // Forgets the pickup.
    void dispose() override { pickup_ = PickupHandle(); }

private:
    FxPickupReplaceEffect(const PickupHandle& pickup, std::string name)
        : pickup_(pickup), name_(std::move(name)) {}

    PickupHandle pickup_;
    std::string name_;
};

}  // namespace match3
