#pragma once
// Recognises swipes: a touch that began on the hitbox and has moved SwipeThreshold units
// (hitbox-local) along one axis while drifting less than DiagonalThreshold along the other
// fires "left", "right", "up" or "down" at that movement. Each touch has one chance: reaching
// the threshold ends its record, recognised or not. Presses claimed along x are ignored, and
// the controller claims nothing.

#include <cstdint>
#include <map>

#include "adaptive/ui/controllers/LuaController.h"

namespace kestrel {

class LuaSwipeController final : public LuaController {
public:
    static constexpr double SwipeThreshold = 60;
    static constexpr double DiagonalThreshold = 40;

    LuaSwipeController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table);

    size_t recorded() const { return records_.size(); }

private:
    struct Record {
        double dx = 0;
        double dy = 0;
        double x = 0;
        double y = 0;
    };

    void onHitboxEvent(UIEvent& event) override;
    void onRootEvent(UIEvent& event) override;
    void discard(int32_t id);

    std::map<int32_t, Record> records_;
};

}  // namespace kestrel
