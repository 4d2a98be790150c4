#pragma once
// A drag that starts only once the finger has moved MoveThreshold scene units from its press:
// "on_begin" with that movement's event, then "on_move", and "on_end" or "on_cancel". The
// press and every later event of its touch are claimed, and once the move has started the
// hitbox's children are not hit-tested, so the nodes inside lose the touch. One touch at a
// time; a press released before the threshold makes no call.

#include <cstdint>

#include "adaptive/ui/controllers/LuaController.h"

namespace kestrel {

class LuaMoveController final : public LuaController {
public:
    static constexpr double MoveThreshold = 4;

    LuaMoveController(DisplayObject* hitbox, std::shared_ptr<LuaReference> table);

    bool started() const { return started_; }

private:
    void onHitboxEvent(UIEvent& event) override;
    void onRootEvent(UIEvent& event) override;
    void onDispose() override;
    void endGesture();

    int32_t captured_ = -1;
    double grabX_ = 0;
    double grabY_ = 0;
    bool started_ = false;
    bool childrenOff_ = false;
};

}  // namespace kestrel
