/*
 * Builds SDL events by hand and checks what SdlStage::Translate makes of them: a StageInput with
 * its kind, position, wheel delta or key, or an empty optional when the stage gets nothing from
 * the event. Translate is static and receives the event, a size of 640 by 480 and a flag that
 * turns per-touch-point input on, so no window is opened and the tests share no state.
 */
#include "platform/sdl/SdlStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::platform {
namespace {

// The default which of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID instead marks the
// press as one that SDL made from a finger.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the whole points of
// mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlStage, EventsBecomeStageInputInWindowPoints) {
    struct Case {
        SDL_Event event;
        StageInputKind kind;
        double x, y;
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    const Case cases[] = {
        {motion, StageInputKind::PointerMove, 30, 40},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), StageInputKind::PointerDown, 5, 6},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6), StageInputKind::PointerUp, 5, 6},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 8), StageInputKind::RightDown, 7, 8},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8), StageInputKind::RightUp, 7, 8},
        {leave, StageInputKind::PointerLeave, std::nan(""), std::nan("")},
    };
    for (const Case& c : cases) {
        std::optional<StageInput> in = SdlStage::Translate(c.event, 640, 480, false);
        ASSERT_TRUE(in) << c.event.type;
        EXPECT_EQ(in->kind, c.kind);
        // NaN is unequal even to itself, so the leave row, which expects no position, can only
        // pass through the isnan half.
        EXPECT_TRUE(in->x == c.x || (std::isnan(in->x) && std::isnan(c.x)));
        EXPECT_TRUE(in->y == c.y || (std::isnan(in->y) && std::isnan(c.y)));
        EXPECT_TRUE(in->onStage);
    }
    EXPECT_FALSE(
        SdlStage::Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1), 640, 480, false));
}

TEST(SdlStage, TouchesArriveAsTouchPointsOnlyInPerTouchPointMode) {
    // The fractions are scaled by the size passed in: 0.5 × 640 = 320 and 0.25 × 480 = 120. Both
    // are exact in binary, so plain equality holds below.
    const SDL_Event down = Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    EXPECT_FALSE(SdlStage::Translate(down, 640, 480, false));
    std::optional<StageInput> in = SdlStage::Translate(down, 640, 480, true);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->kind, StageInputKind::TouchBegin);
    EXPECT_EQ(in->touchPoint, 7);
    EXPECT_EQ(in->x, 320);
    EXPECT_EQ(in->y, 120);
    EXPECT_EQ(SdlStage::Translate(Finger(SDL_FINGERMOTION, 7, 0, 0), 640, 480, true)->kind,
              StageInputKind::TouchMove);
    EXPECT_EQ(SdlStage::Translate(Finger(SDL_FINGERUP, 7, 0, 0), 640, 480, true)->kind,
              StageInputKind::TouchEnd);
    // The pointer events SDL makes from touches are left out once touches come per point.
    const SDL_Event fromTouch =
        Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(SdlStage::Translate(fromTouch, 640, 480, false));
    EXPECT_FALSE(SdlStage::Translate(fromTouch, 640, 480, true));
}

TEST(SdlStage, WheelDeltasArePositiveAwayFromTheUser) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    EXPECT_EQ(SdlStage::Translate(e, 640, 480, false)->delta, 2);
    // A flipped wheel reports its deltas with the opposite sign, so the same preciseY of 2 has to
    // come out as -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(SdlStage::Translate(e, 640, 480, false)->delta, -2);
    EXPECT_EQ(SdlStage::Translate(e, 640, 480, false)->kind, StageInputKind::Wheel);
}

TEST(SdlStage, KeysCarryTheSystemsCodes) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_KP_PLUS;
    std::optional<StageInput> in = SdlStage::Translate(e, 640, 480, false);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->kind, StageInputKind::KeyUp);
    // SDLK_KP_PLUS is a scancode with a high marker bit set, a far larger number than 107, so the
    // key has to be mapped and cannot be passed through.
    EXPECT_EQ(in->key.keyCode, 107);
    EXPECT_FALSE(in->key.down);
}

}  // namespace
}  // namespace kestrel::platform
