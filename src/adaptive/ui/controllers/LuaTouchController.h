#pragma once
// Calls the script's function once for every press that begins on the hitbox (one call per
// finger), after the dispatch of that press has finished.

#include "adaptive/ui/controllers/LuaController.h"

namespace kestrel {

class LuaTouchController final : public LuaController {
public:
    LuaTouchController(DisplayObject* hitbox, std::shared_ptr<LuaReference> function);

private:
    void onHitboxEvent(UIEvent& event) override;
};

}  // namespace kestrel
