#pragma once
// A button: "normal", "hover" or "active" as the touches over it and the presses that began on
// it say, each change told to the script at once, and "fire" after the release that ends the
// last press over the button. Presses are shared with enclosing handlers (not claimed).

#include <cstdint>
#include <string_view>
#include <vector>

#include "adaptive/ui/controllers/LuaController.h"

namespace kestrel {

class LuaButtonController final : public LuaController {
public:
    static constexpr std::string_view StateNormal = "normal";
    static constexpr std::string_view StateHover = "hover";
    static constexpr std::string_view StateActive = "active";

    LuaButtonController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table);

    // The current state, empty before the first evaluation.
    std::string_view state() const { return state_; }

private:
    void onHitboxEvent(UIEvent& event) override;
    void onRootEvent(UIEvent& event) override;
    void evaluate();

    std::vector<int32_t> captured_;
    std::vector<int32_t> over_;
    std::string_view state_;
};

}  // namespace kestrel
