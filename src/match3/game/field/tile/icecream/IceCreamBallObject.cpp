/*
 * Draws and animates one ball through two self views, id 0 for the shadow and id 1 for the ball,
 * each moved by its own part transform. Make fixes the colour and place, and the place then
 * decides the sort layers, the shake effects and the fly-out side. IceCreamPieceObject calls shake
 * on hits and runDestroy when the ball is taken. Pictures are looked up from the field's resources
 * at each draw, so a ball without a field draws nothing.
 */
#include "match3/game/field/tile/icecream/IceCreamBallObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/icecream/IceCreamBaseObject.h"
#include "match3/game/field/tile/icecream/IceCreamResources.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Every hit shakes every ball: the names, by place (row * 2 + column), are made once.
const std::string HitBall[4] = {"IceCream_hit_ball_4", "IceCream_hit_ball_3", "IceCream_hit_ball_2",
                                "IceCream_hit_ball_1"};
const std::string HitBallShadow[4] = {"IceCream_hit_ball_shadow_4", "IceCream_hit_ball_shadow_3",
                                      "IceCream_hit_ball_shadow_2", "IceCream_hit_ball_shadow_1"};

}  // namespace

IceCreamBallObject* IceCreamBallObject::Make(GameField&, const Color* color, int32_t row,
                                             int32_t col) {
    // Refused before anything is taken from the pool, so a throw leaves no half-made ball behind.
    // The place also indexes the four-entry name tables in shake().
    if (row < 0 || row > 1 || col < 0 || col > 1)
        throw kestrel::Error("an ice cream has no ball place " + std::to_string(row) + ", " +
                             std::to_string(col));
    IceCreamBallObject* ball = kestrel::FreeList<IceCreamBallObject>::Shared().Take();
    ball->disposed_ = false;
    ball->initializeBaseObject();
    ball->color_ = color;
    ball->row_ = row;
    ball->col_ = col;
    // The ids tie three methods together: renderSelf draws the shadow for 0 and the ball
    // otherwise, and notifyTag raises view 1.
    ball->createSelfView(0, row == 0 ? SortLayer::CoverIceCreamBallBackShadow
                                     : SortLayer::CoverIceCreamBallFrontShadow);
    ball->createSelfView(
        1, row == 0 ? SortLayer::CoverIceCreamBallBack : SortLayer::CoverIceCreamBallFront);
    return ball;
}

void IceCreamBallObject::shake() {
    // Row 1, column 0 gives place 2, which plays "IceCream_hit_ball_2" and its shadow twin.
    const size_t place = static_cast<size_t>(row_ * 2 + col_);
    runFXWithTargetTransform(HitBall[place], baseTransform);
    runFXWithTargetTransform(HitBallShadow[place], shadowTransform);
}

// A ball in column 0 plays "IceCream_flyout_ball_left" on its container and
// "IceCream_flyout_ball_left_shadow" on the shadow transform. The discard effect is the one set as
// dead effect, and removal is tied to it. A ball without a colour passes the name of Colorless.
void IceCreamBallObject::runDestroy() {
    const char* side = col_ == 0 ? "left" : "right";
    runFXWithContainer(std::string("IceCream_flyout_ball_") + side);
    runFXWithTargetTransform(std::string("IceCream_flyout_ball_") + side + "_shadow",
                             shadowTransform);
    runFXWithContainer("IceCream_flyout_ball_base");
    setDeadFX(runFXWithContainerAndString(
        "IceCream_flyout_ball_discard",
        std::string(color_ != nullptr ? color_->getName() : Color::Colorless.getName())));
    markForRemovalAfterFX();
}

std::string IceCreamBallObject::getPickupName() const {
    return col_ == 0 ? "IceCream_left" : "IceCream_right";
}

// Asks for a new picture where renderSelf uses the shared one, so the pickup can change its copy
// without touching other balls. Without a field the result is empty.
kestrel::DisplayObjectRef IceCreamBallObject::createPickupView() const {
    GameField* f = field();
    return f != nullptr ? f->resources.iceCreamResources().newBallOf(color_)
                        : kestrel::DisplayObjectRef();
}

void IceCreamBallObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag != "ball" || action != "elevate")
        return;
    // Only the ball's view is raised; the shadow stays in the layer of its row.
    if (ObjectView* view = getViewByIndex(1))
        view->setSortLayer(SortLayer::CoverIceCreamBallElevated);
}

void IceCreamBallObject::renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    IceCreamResources& pictures = field->resources.iceCreamResources();
    // The shadow fades with its transform's alpha. The ball is drawn with a factor of 1, so an
    // effect that animates alpha on baseTransform does not fade it.
    if (id == 0)
        DrawIceCreamPart(render, pictures.ballShadow.get(), &shadowTransform, ShadowOffsetX,
                         ShadowOffsetY, IceCreamPartAlpha(shadowTransform));
    else
        DrawIceCreamPart(render, pictures.ballOf(color_), &baseTransform, 0, 0, 1);
}

void IceCreamBallObject::dispose() {
    if (!kestrel::FreeList<IceCreamBallObject>::isLive(this) || disposed_)
        throw kestrel::Error("double free");
    // Set before destroy(), so a second dispose() during the teardown throws instead of returning
    // the ball to the pool twice.
    disposed_ = true;
    destroy();
    color_ = nullptr;
    kestrel::FreeList<IceCreamBallObject>::Shared().Give(this);
}

}  // namespace match3
