#pragma once
// A button: "normal", "hover" or "active" as the touches over it and the presses that began on
// it say, each change told to the script at once, and "fire" after the release that ends the
// last press over the button. Presses are shared with enclosing handlers (not claimed).

#include <cstdint>
#include <vector>

#include "adaptive/ui/controllers/LuaController.h"

namespace kestrel {

class LuaButtonController final : public LuaController {
public:
    static constexpr const char* StateNormal = "normal";
    static constexpr const char* StateHover = "hover";
    static constexpr const char* StateActive = "active";

    LuaButtonController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table);

    // The current state, null before the first evaluation.
    const char* state() const { return state_; }

private:
    void onHitboxEvent(UIEvent& event) override;
    void onRootEvent(UIEvent& event) override;
    void evaluate();

    std::vector<int32_t> captured_;
    std::vector<int32_t> over_;
    const char* state_ = nullptr;
};

}  // namespace kestrel
