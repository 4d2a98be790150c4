/*
 * Animates and paints the overlay from three triggers: the art settling, a stage resize and a
 * stage frame. The first copies the picture once; from then on place and placeDots change only
 * offsets in that copy. Both raise the revision, and paint renders the copy afresh at drawable
 * size. Frames before the art settles still advance the angle.
 */
#include "shell/loading/LoaderOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kestrel {

LoaderOverlay::LoaderOverlay(platform::IStage& stage, std::shared_ptr<const LoadingArt> art)
    : stage_(stage), art_(std::move(art)) {
    stage_.addListener(this);
    listening_ = true;
    lastStep_ = stage_.timer();
    if (art_)
        art_->whenSettled(alive_, [this] { takeArt(); });
    step();
}

LoaderOverlay::~LoaderOverlay() {
    dispose();
}

void LoaderOverlay::dispose() {
    // The flag lets the destructor follow an explicit dispose without removing the listener twice.
    if (listening_)
        stage_.removeListener(this);
    listening_ = false;
}

void LoaderOverlay::takeArt() {
    if (artTaken_ || !art_ || !art_->settled())
        return;
    artTaken_ = true;
    picture_ = art_->clip("Interload");
    place();
    placeDots();
}

void LoaderOverlay::step() {
    const int32_t now = stage_.timer();
    // Subtracted as unsigned, so a timer wrapping from 2147483647 to -2147483648 counts as 1 ms.
    const auto elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastStep_));
    lastStep_ = now;
    angle_ += std::clamp(elapsed / 1000.0, 0.0, MaxStep);
    placeDots();
}

void LoaderOverlay::placeDots() {
    if (picture_)
        for (int i = 0; i < DotCount; ++i)
            if (ArtClip* dot = picture_->find("dot_" + std::to_string(i))) {
                // At angle 0, dot 1 stands at pi / 2, which puts it at (0, 80).
                const double at = angle_ + i * std::numbers::pi / 2;
                dot->matrix.tx = std::cos(at) * Radius;
                dot->matrix.ty = std::sin(at) * Radius;
            }
    ++revision_;
}

void LoaderOverlay::place() {
    if (picture_) {
        picture_->matrix.tx = stage_.width() / 2.0;
        picture_->matrix.ty = stage_.height() / 2.0;
    }
    ++revision_;
}

void LoaderOverlay::onStageResize() {
    place();
}

void LoaderOverlay::onStageFrame() {
    step();
}

std::vector<uint8_t> LoaderOverlay::paint(int32_t& pixelWidth, int32_t& pixelHeight) {
    pixelWidth = 0;
    pixelHeight = 0;
    const int32_t w = stage_.width(), h = stage_.height();
    if (!picture_ || w <= 0 || h <= 0)
        return {};
    ArtCanvas canvas(stage_.drawableWidth(), stage_.drawableHeight());
    // The picture is placed in stage points; a stage 800 points wide with 1600 drawable pixels is
    // painted at scale 2.
    picture_->paint(canvas, art_->atlas(),
                    Matrix2D::Scale(static_cast<double>(canvas.width) / w,
                                    static_cast<double>(canvas.height) / h));
    pixelWidth = canvas.width;
    pixelHeight = canvas.height;
    return std::move(canvas.pixels);
}

}  // namespace kestrel
