#pragma once
// A drag from the first contact: "on_begin" at the press (claimed), then "on_move", "on_drag"
// when another node comes under the finger, and "on_drop" or "on_cancel" at its end. One touch
// at a time; the hitbox's children stay hit-testable.

#include <cstdint>

#include "adaptive/ui/controllers/LuaController.h"

namespace kestrel {

class LuaDragController final : public LuaController {
public:
    LuaDragController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table);

private:
    void onHitboxEvent(UIEvent& event) override;
    void onRootEvent(UIEvent& event) override;

    int32_t captured_ = -1;
};

}  // namespace kestrel
