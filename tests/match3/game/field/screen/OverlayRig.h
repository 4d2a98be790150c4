#pragma once
// A match screen in small: the player's field widget playing the 9 x 9 play level
// (tests/tools/field_play_level.py) and a highlight overlay over it, both on one layout block
// of the stage's size under one root, with the overlay attached to the widget. Frames advance
// the tree and draw it (or the overlay alone) through the scene's renderer. Free of the test
// framework, so the benchmarks use it too.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/PlayFiles.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/Bitmap.h"
#include "render/RenderDevice.h"
#include "support/FieldHarness.h"

namespace match3::testsupport {

class OverlayRig {
public:
    static constexpr const char* PlayLevel = GEMVALE_TEST_DATA "/levels/field-play.match3";

    explicit OverlayRig(FieldHarness::Gpu gpu = FieldHarness::Gpu::Headless, int32_t width = 720,
                        int32_t height = 720)
        : harness(gpu), width_(width), height_(height) {
        harness.setStageSize(width, height);
        harness.load();
        harness.screen().setConstantsSource(&constants_);
        harness.screen().prepare();
        widget = kestrel::DisplayObject::Make<GameFieldWidget>(harness.context(), harness.screen(),
                                                               GameFieldCallback(), true);
        block_ = std::make_shared<kestrel::FixedBlock>(root.get());
        block_->setRight(width);
        block_->setBottom(height);
        root->appendChild(widget.get());
        widget->assignBlock(block_);
        overlay = kestrel::DisplayObject::Make<GameScreenOverlay>();
        root->appendChild(overlay.get());
        overlay->assignBlock(block_);
        widget->attachOverlay(overlay.get());
    }
    ~OverlayRig() { root->dispose(); }
    OverlayRig(const OverlayRig&) = delete;
    OverlayRig& operator=(const OverlayRig&) = delete;

    // Plays the level and runs the game until the board waits for a move.
    void play() {
        level_.level = PlayFiles::ReadLevel(PlayLevel);
        level_.seed = 7;
        widget->playLevel(level_, false, EnginePresetRegistry::Default(), environment_,
                          Match3PlayConfig::Default);
        widget->setPlaying(true);
        frame(0);
        for (int i = 0; i < 600 && widget->presenter().state() != GameField::StateReadyForMove; ++i)
            step(1.0 / 60);
    }
    // A game step and a pass of the tree.
    void step(double dt) {
        widget->updateGame(dt);
        frame(dt);
    }
    void frame(double dt) {
        kestrel::DisplayObjectUpdateList::Update(root.get(), dt);
        root->precomputeTree();
    }

    static FieldRegion Region(const std::vector<std::pair<int32_t, int32_t>>& cells) {
        FieldRegion region;
        for (const auto& [row, column] : cells)
            region.add(row, column);
        return region;
    }

    kestrel::RenderDevice& device() { return harness.context().render_device(); }
    kestrel::platform::RecordingGpuContext& gpu() { return *harness.host().render().context(); }

    // The GPU commands of one frame drawing `node` (the whole tree when null).
    std::vector<std::string> commands(kestrel::DisplayObject* node = nullptr) {
        gpu().take();
        device().begin();
        paint(node ? node : root.get());
        device().present();
        return gpu().take();
    }
    // A frame of the whole tree over an opaque black clear, read back (EGL).
    kestrel::Bitmap picture() {
        device().begin();
        paint(root.get());
        return device().present_for_screenshot();
    }
    void paint(kestrel::DisplayObject* node) {
        kestrel::Render2D& render = harness.scene().renderer();
        if (!render.begin())
            throw std::runtime_error("the overlay rig's renderer did not begin a frame");
        render.setOrtho2D(0, 0, width_, height_);
        render.prerender(node);
        device().clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
        render.render(node);
        render.end();
    }

    FieldHarness harness;
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    kestrel::DisplayRef<GameFieldWidget> widget;
    kestrel::DisplayRef<GameScreenOverlay> overlay;

private:
    class Constants final : public IEngineConstantsSource {
    public:
        std::shared_ptr<const EngineConstants> engine_constants() override {
            return PlayFiles::ReadConstants(FieldHarness::ConstantsFile);
        }
    };

    Constants constants_;
    int32_t width_, height_;
    std::shared_ptr<kestrel::FixedBlock> block_;
    LevelInstance level_;
    Match3Environment environment_;
};

}  // namespace match3::testsupport
