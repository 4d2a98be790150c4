#pragma once
// A flickering bolt: short flip-book sequences of sprite frames, each started after a random
// pause under a random rotation and mirroring, chosen from two sequences that switch with
// chance 0.8 on every roll. After stop the sequence in progress plays to its end; the next roll
// ends the lightning, which then draws nothing and is no longer alive. A sequence without
// frames draws nothing and rolls on its first frame step.
//
// The frame lists belong to the field resources and must outlive the lightning. The random
// numbers come from the platform's uniform source, not from the engine's generator.

#include <cstdint>
#include <memory>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class SpriteTemplate;
}

namespace match3 {

class LightningEffect final : public kestrel::DisplayObject {
public:
    using Frames = std::vector<std::shared_ptr<const kestrel::SpriteTemplate>>;

    static constexpr double FrameTime = 1.0 / 30;
    static constexpr double MinDelay = 0;
    static constexpr double MaxDelay = 0.2;

    void stop() { stopped_ = true; }
    bool is_alive() const { return !ended_; }

    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void doOwnRender(kestrel::Render2D& render) override;

    int32_t type() const { return type_; }
    // The sequence being played: 0 the first, 1 the second.
    int32_t sequence() const { return seqMod_ > 0 ? 1 : 0; }
    int32_t frame() const { return frame_; }
    double delay() const { return delay_; }
    double rotation() const { return rotation_; }
    bool mirrorX() const { return mirrorX_; }
    bool mirrorY() const { return mirrorY_; }

protected:
    friend class kestrel::DisplayObject;
    // Keeps the kind's two frame lists and rolls the first sequence.
    LightningEffect(int32_t type, const Frames& first, const Frames& second);

private:
    void roll();

    int32_t type_;
    const Frames& first_;
    const Frames& second_;
    const Frames* seq_ = nullptr;
    int32_t seqMod_ = 0;
    int32_t frame_ = 0;
    double rotation_ = 0;
    bool mirrorX_ = true;
    bool mirrorY_ = true;
    double localTime_ = 0;
    double delay_ = 0;
    bool stopped_ = false;
    bool ended_ = false;
};

}  // namespace match3
