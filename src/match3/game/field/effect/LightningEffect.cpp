/*
 * Plays one flip-book sequence after another, with roll as the single place where the next one is
 * set up. Updates first use up the pause, then step frames until the index passes the end of the
 * sequence, which calls roll again; rendering reads that state and changes none of it.
 */
#include "match3/game/field/effect/LightningEffect.h"

#include <numbers>

#include "display/atlas/SpriteTemplate.h"
#include "display/render/Render2D.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

}  // namespace

LightningEffect::LightningEffect(int32_t type, const Frames& first, const Frames& second)
    : type_(type), first_(first), second_(second) {
    roll();
}

void LightningEffect::roll() {
    if (stopped_)
        ended_ = true;
    rotation_ = 2 * std::numbers::pi * Uniform();
    mirrorX_ = Uniform() > 0.5;
    mirrorY_ = Uniform() > 0.5;
    frame_ = 0;
    // The first roll is even, as seqMod_ is 0. After the second sequence the bar is 0.8, after the
    // first it is 0.2, which favours a switch.
    const bool second = Uniform() > 0.5 + 0.3 * seqMod_;
    seqMod_ = second ? 1 : -1;
    seq_ = second ? &second_ : &first_;
    delay_ = MinDelay + (MaxDelay - MinDelay) * Uniform();
    localTime_ = 0;
}

void LightningEffect::doOwnUpdate(double dt) {
    if (delay_ > 0) {
        delay_ -= dt;
        return;
    }
    localTime_ += dt;
    if (localTime_ >= FrameTime) {
        // Time beyond the frame is dropped, so a long dt advances one frame at most.
        localTime_ = 0;
        ++frame_;
    }
    if (static_cast<size_t>(frame_) >= seq_->size())
        roll();
}

void LightningEffect::doOwnRender(kestrel::Render2D& render) {
    // An empty sequence has no frame to show; the index is checked against it as well.
    if (ended_ || delay_ > 0 || !seq_ || static_cast<size_t>(frame_) >= seq_->size())
        return;
    kestrel::Matrix2D matrix = kestrel::Matrix2D::Scale(mirrorX_ ? 1 : -1, mirrorY_ ? 1 : -1);
    matrix.rotate(rotation_);
    render.pushMatrix(matrix);
    (*seq_)[static_cast<size_t>(frame_)]->render(render);
    render.popMatrix();
}

}  // namespace match3
