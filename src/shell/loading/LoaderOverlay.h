#pragma once
// The loading overlay the scene container shows while a lost GPU context is restored: the
// overlay picture (art "Interload", LoadingArt) with its origin at the stage's centre (again
// after each resize) and its four dots "dot_0" to "dot_3" circling that origin at radius 80, a
// quarter turn apart, at one radian a second; a frame longer than 0.1 s turns it by 0.1 only.
// It is a painted object of the stage's native layer, which the container places and takes
// off; it listens to the stage's frames and resizes from its making until dispose. Missing art
// is warned about by name (LoadingArt) and nothing is drawn.

#include <cstdint>
#include <memory>
#include <optional>

#include "display/scene/Loader.h"
#include "platform/Stage.h"
#include "shell/loading/ArtClip.h"
#include "shell/loading/LoadingArt.h"

namespace kestrel {

class LoaderOverlay : public ILoader,
                      public platform::IPaintedStageObject,
                      private platform::IStageListener {
public:
    static constexpr double Radius = 80;
    static constexpr double MaxStep = 0.1;
    static constexpr int DotCount = 4;

    // Runs one animation step at once; the stage must outlive it.
    LoaderOverlay(platform::IStage& stage, std::shared_ptr<const LoadingArt> art);
    ~LoaderOverlay() override;

    platform::INativeStageObject* getSprite() override { return this; }
    // Stops listening to the stage.
    void dispose() override;

    // The angle of dot 0, in radians.
    double angle() const { return angle_; }
    // The picture with its placement on the stage (in stage points) as its matrix; null
    // while there is none.
    const ArtClip* picture() const { return picture_ ? &*picture_ : nullptr; }

    uint64_t revision() const override { return revision_; }
    std::vector<uint8_t> paint(int32_t& pixelWidth, int32_t& pixelHeight) override;

private:
    void onStageInput(const platform::StageInput&) override {}
    void onStageResize() override;
    void onStageFrame() override;

    void takeArt();
    void step();
    void placeDots();
    void place();

    platform::IStage& stage_;
    std::shared_ptr<const LoadingArt> art_;
    bool listening_ = false;
    bool artTaken_ = false;
    std::optional<ArtClip> picture_;
    double angle_ = 0;
    int32_t lastStep_ = 0;
    uint64_t revision_ = 1;
    // Held while it lives, so that the art's settling reaches it only then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
