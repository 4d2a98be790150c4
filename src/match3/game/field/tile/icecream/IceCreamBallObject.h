#pragma once
// One coloured ball of an ice cream block, in its place (row 0 at the back, row 1 at the
// front) between the base's depth layers: a shadow view and a ball view, each under its own
// part transform. Taken out, it flies off and ends with its discard effect unless a score
// pickup switches it. The tag "ball" with the action "elevate" lifts the ball's picture to
// CoverIceCreamBallElevated. Pooled; the part transforms keep their values across reuse.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "fx/props/PropTransform2D.h"
#include "match3/game/field/object/SelfRenderObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Color;

class IceCreamBallObject final : public SelfRenderObject {
public:
    static constexpr double ShadowOffsetX = 1;
    static constexpr double ShadowOffsetY = 2;

    // A place outside rows and columns 0 and 1 is refused.
    static IceCreamBallObject* Make(GameField& field, const Color* color, int32_t row, int32_t col);

    // The effects numbered 4 - place (place 0 uses 4, place 3 uses 1).
    void shake();
    // The fly-out by its column; it ends with "IceCream_flyout_ball_discard".
    void runDestroy();
    // "IceCream_left" or "IceCream_right" by the column.
    std::string getPickupName() const;
    // A new picture of the ball's colour; none for a colour without one.
    kestrel::DisplayObjectRef createPickupView() const;
    void notifyTag(const std::string& tag, const std::string& action) override;
    void dispose() override;
    std::string className() const override { return "match3::IceCreamBallObject"; }

    const Color* color() const { return color_; }
    int32_t row() const { return row_; }
    int32_t col() const { return col_; }

    kestrel::PropTransform2D baseTransform, shadowTransform;

protected:
    void renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) override;

private:
    friend class kestrel::FreeList<IceCreamBallObject>;
    IceCreamBallObject() = default;
    ~IceCreamBallObject() override = default;

    const Color* color_ = nullptr;
    int32_t row_ = 0;
    int32_t col_ = 0;
    bool disposed_ = false;
};

}  // namespace match3
