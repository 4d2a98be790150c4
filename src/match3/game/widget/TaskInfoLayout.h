#pragma once
// Where each slot of a list of goal icons stands: a layout answers the position of slot
// `order` (0-based, the icon's place in the active list) of a list of `total` icons and the
// icon's scale.

#include <cstdint>
#include <memory>

#include "math/Point2D.h"

namespace kestrel {
class LuaReference;
}

namespace match3 {

class ITaskInfoLayout {
public:
    virtual ~ITaskInfoLayout() = default;
    // Writes the position into `out` and answers the scale.
    virtual double getPosition(int32_t order, int32_t total, kestrel::Point2D& out) = 0;
    // Releases what the layout holds.
    virtual void dispose() = 0;
};

// The scripts' layout function, called with (slot, total) in protected mode for three
// results: x, y and the scale (a missing result counts as 0). A failing call is logged by the
// Lua bridge ("lua task info layout") and places the icon at (0, 0) at scale 1.
class LuaTaskInfoLayout final : public ITaskInfoLayout {
public:
    static constexpr const char* Context = "lua task info layout";

    explicit LuaTaskInfoLayout(std::shared_ptr<kestrel::LuaReference> function);
    ~LuaTaskInfoLayout() override;
    double getPosition(int32_t order, int32_t total, kestrel::Point2D& out) override;
    // Releases the function reference; later calls answer (0, 0) at scale 1.
    void dispose() override;

private:
    std::shared_ptr<kestrel::LuaReference> function_;
};

// Every slot at (0, 0), scale 1: the layout of previews and padlock badges.
class NullTaskInfoLayout final : public ITaskInfoLayout {
public:
    static NullTaskInfoLayout Instance;

    double getPosition(int32_t, int32_t, kestrel::Point2D& out) override {
        out.setXY(0, 0);
        return 1;
    }
    void dispose() override {}
};

}  // namespace match3
