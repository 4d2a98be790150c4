/*
 * Keeps the state of the loading screen (dot counter, bar fill, removal request) apart from the
 * pictures, which may arrive later or not at all. Frames and progress change that state and call
 * apply, which writes it into the clips and goes on to place; a resize needs place alone. Each of
 * these raises the revision, and paint draws the clips as they then stand. finish only leaves a
 * request, which the next frame carries out.
 */
#include "shell/loading/Preloader.h"

#include <algorithm>

#include "app/PreloadProgress.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace kestrel {

namespace {

constexpr const char* LoadingSender = "loading";

std::string PreloaderDotName(int k) {
    return "dot_" + std::to_string(k);
}

}  // namespace

Preloader::Preloader(platform::IStage& stage, std::shared_ptr<const LoadingArt> art,
                     PreloaderSettings settings)
    : stage_(stage), art_(std::move(art)), settings_(std::move(settings)) {
    stage_.addListener(this);
    listening_ = true;
    lastStep_ = stage_.timer();
    // If the stage refuses the object, onStage_ stays false, so no later path tries to remove it,
    // and the constructor goes on.
    try {
        stage_.addNative(*this);
        onStage_ = true;
    } catch (...) {
        Log.warning(LoadingSender, "The preloader's picture cannot be shown: $(error)",
                    Record{{"error", CurrentErrorText()}});
    }
    // With settled art this runs takeArt at once, within the constructor.
    if (art_)
        art_->whenSettled(alive_, [this] { takeArt(); });
    TellPage(settings_.page, "preload_ready");
}

Preloader::~Preloader() {
    // Both flags are false after remove, so nothing is taken off the stage twice.
    if (onStage_)
        stage_.removeNative(*this);
    if (listening_)
        stage_.removeListener(this);
}

void Preloader::applicationComplete() {
    TellPage(settings_.page, "swf_ready");
}

void Preloader::progress(double contentBytes) {
    // An empty result hides the bar in apply, which is not the same as a fill of 0.
    fill_ = PreloadProgress::Fill(contentBytes, 0, settings_.desktopRuntime);
    apply();
}

void Preloader::finish() {
    removal_ = true;
}

void Preloader::TellPage(platform::PageBridge* page, const std::string& name,
                         const std::string& argsJson) {
    if (!page)
        return;
    // Every exception stops here, so a failing page call cannot break off the constructor or
    // applicationComplete.
    try {
        page->call(name, argsJson);
    } catch (...) {
        Log.warning(LoadingSender, "The page call jsapi_$(name) failed: $(error)",
                    Record{{"name", name}, {"error", CurrentErrorText()}});
    }
}

bool Preloader::showsMarketingKit() const {
    return settings_.embed && *settings_.embed != "yandex" && *settings_.embed != "poki" &&
           !settings_.marketingKitAddress.empty();
}

void Preloader::takeArt() {
    // Art that settles after remove must not bring the pictures back.
    if (artTaken_ || removed_ || !art_ || !art_->settled())
        return;
    artTaken_ = true;
    picture_ = art_->clip("Loading");
    if (picture_) {
        // Saved before the first apply, which overwrites this matrix.
        if (const ArtClip* fill = picture_->find("bar_fill"))
            fillBase_ = fill->matrix;
        for (const char* part : {"progress_bar", "bar_fill", "dot_1", "dot_2", "dot_3"})
            if (!picture_->find(part))
                Log.warning(LoadingSender, "The loading picture 'Loading' has no part '$(part)'",
                            Record{{"part", part}});
    }
    // Asked for only when it is to be shown; otherwise art without a kit would be warned about
    // needlessly.
    if (showsMarketingKit())
        kit_ = art_->clip("MarketingKit");
    apply();
}

void Preloader::apply() {
    if (picture_) {
        for (int k = 1; k <= DotCount; ++k)
            if (ArtClip* dot = picture_->find(PreloaderDotName(k)))
                dot->visible = dotCounter_ >= k;
        if (ArtClip* bar = picture_->find("progress_bar"))
            bar->visible = fill_.has_value();
        if (ArtClip* fill = picture_->find("bar_fill")) {
            // Starts again from the saved matrix, since factors would otherwise pile up: fills of
            // 0.5 and then 0.6 would leave the bar at 0.3.
            fill->matrix = fillBase_;
            const double across = fill_.value_or(0);
            fill->matrix.a *= across;
            fill->matrix.c *= across;
        }
    }
    place();
}

void Preloader::place() {
    const double w = stage_.width(), h = stage_.height();
    if (picture_) {
        // The larger ratio covers the whole stage and lets the rest overhang: at 1920 x 960 the
        // ratios are about 1.185 and 1, so the design becomes 1920 wide and about 1138 high.
        const double scale = std::max(w / DesignWidth, h / DesignHeight);
        picture_->matrix = Matrix2D(scale, 0, w / 2, 0, scale, h / 2);
    }
    if (kit_)
        kit_->matrix = Matrix2D(1, 0, w / 2, 0, 1, h);
    ++revision_;
}

void Preloader::remove() {
    picture_.reset();
    kit_.reset();
    removed_ = true;
    if (onStage_) {
        stage_.removeNative(*this);
        onStage_ = false;
    }
    stage_.removeListener(this);
    listening_ = false;
    ++revision_;
}

std::vector<uint8_t> Preloader::paint(int32_t& pixelWidth, int32_t& pixelHeight) {
    pixelWidth = 0;
    pixelHeight = 0;
    const int32_t w = stage_.width(), h = stage_.height();
    if ((!picture_ && !kit_) || w <= 0 || h <= 0 || !art_)
        return {};
    ArtCanvas canvas(stage_.drawableWidth(), stage_.drawableHeight());
    // Stage points to drawable pixels.
    const Matrix2D toPixels = Matrix2D::Scale(static_cast<double>(canvas.width) / w,
                                              static_cast<double>(canvas.height) / h);
    if (picture_)
        picture_->paint(canvas, art_->atlas(), toPixels);
    // Painted second, so the kit lies over the picture.
    if (kit_)
        kit_->paint(canvas, art_->atlas(), toPixels);
    pixelWidth = canvas.width;
    pixelHeight = canvas.height;
    return std::move(canvas.pixels);
}

// The kit's matrix is already in stage points, so the hit test adds Identity and not the pixel
// scale that paint uses.
void Preloader::onStageInput(const platform::StageInput& input) {
    if (!kit_ || !input.onStage ||
        (input.kind != platform::StageInputKind::PointerDown &&
         input.kind != platform::StageInputKind::TouchBegin) ||
        !kit_->contains(input.x, input.y, Matrix2D::Identity))
        return;
    if (!settings_.opener) {
        Log.warning(LoadingSender,
                    "The marketing kit cannot be opened: this host opens no addresses");
        return;
    }
    try {
        settings_.opener->open(settings_.marketingKitAddress);
    } catch (...) {
        Log.warning(LoadingSender, "The marketing kit cannot be opened: $(error)",
                    Record{{"error", CurrentErrorText()}});
    }
}

void Preloader::onStageResize() {
    place();
}

void Preloader::onStageFrame() {
    const int32_t now = stage_.timer();
    // The timer wraps as a 32-bit number; so does the difference.
    const auto since =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastStep_));
    // Restarting from now drops the remainder: a frame of 1000 ms moves the dots one step, not
    // two.
    if (since >= DotStepMs) {
        lastStep_ = now;
        // Counters 3 and 4 both show three dots, so the full row stays for two steps before the
        // count returns to 0.
        dotCounter_ = (dotCounter_ + 1) % 5;
        apply();
    }
    // Done last, because it drops the pictures that apply has just used.
    if (removal_)
        remove();
}

}  // namespace kestrel
