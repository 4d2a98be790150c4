#pragma once
// The first loading screen: from the start of the application until the game reports that
// preloading is done it shows the loading picture (art "Loading", LoadingArt) on the stage's
// native layer, in front of the scene, with its three dots "dot_1" to "dot_3" stepping every
// 0.35 s (none, one, two, three, three dots) and, outside the desktop runtime, its progress
// bar "progress_bar" whose fill "bar_fill" is scaled across by PreloadProgress's rule. It
// tells the hosting page, when there is one, that it has set itself up ("preload_ready") and
// that the application is complete ("swf_ready", just before the main object starts); a page
// call that fails is warned about (sender "loading") and the start goes on.
//
// The picture is scaled by the larger of the stage's width / 1620 and height / 960 and centred
// on the stage; on a page embedded by a portal other than "yandex" and "poki" (the page
// parameter "embed") the marketing kit (art "MarketingKit") stands unscaled at the middle of the
// stage's bottom edge, and a press on it opens the build's marketing-kit address (none set: no
// kit). After the finished routine the pictures go at the next frame, and the preloader then
// no longer listens to the stage. The picture is made once the art has arrived; missing art is
// warned about by name and nothing is drawn for it. A stage that refuses native objects (the
// web page's canvas) is warned about once, and everything but the picture goes on.
//
// The application is native and complete when the preloader is made, so no bytes of its file
// are counted: the bar grows with the content bytes alone. The pointer shows no hand over the
// marketing kit (the stages have no cursor shapes).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "math/Matrix2D.h"
#include "platform/Desktop.h"
#include "platform/PageBridge.h"
#include "platform/Stage.h"
#include "shell/loading/ArtClip.h"
#include "shell/loading/LoadingArt.h"

namespace kestrel {

struct PreloaderSettings {
    // The hosting page; null outside one.
    platform::PageBridge* page = nullptr;
    // The desktop runtime shows no bar.
    bool desktopRuntime = false;
    // The page parameter "embed"; none when absent.
    std::optional<std::string> embed;
    // The marketing kit's address (a build setting); empty: no kit.
    std::string marketingKitAddress;
    // Opens the kit's address; null: a press is warned about.
    platform::IAddressOpener* opener = nullptr;
};

class Preloader : public platform::IPaintedStageObject, private platform::IStageListener {
public:
    static constexpr double DesignWidth = 1620;
    static constexpr double DesignHeight = 960;
    static constexpr int32_t DotStepMs = 350;
    static constexpr int DotCount = 3;

    // Sets itself up on the stage, which must outlive it.
    Preloader(platform::IStage& stage, std::shared_ptr<const LoadingArt> art,
              PreloaderSettings settings);
    ~Preloader() override;
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // The application is complete: tells the page, before the main object starts.
    void applicationComplete();
    // The progress routine: the content bytes loaded so far.
    void progress(double contentBytes);
    // The finished routine: the pictures go at the next frame.
    void finish();

    // 0 to 4: dot k is shown when it is at least k.
    int dotCounter() const { return dotCounter_; }
    // The bar's fill; none while the bar is hidden.
    std::optional<double> fill() const { return fill_; }
    bool removed() const { return removed_; }
    // The pictures with their placement on the stage (in stage points) as their matrix; null
    // when not shown.
    const ArtClip* picture() const { return picture_ ? &*picture_ : nullptr; }
    const ArtClip* marketingKit() const { return kit_ ? &*kit_ : nullptr; }

    // Painted over the frame in drawable pixels.
    uint64_t revision() const override { return revision_; }
    std::vector<uint8_t> paint(int32_t& pixelWidth, int32_t& pixelHeight) override;

    // Calls the page function "jsapi_" + name, when there is a page; a failure is warned
    // about.
    static void TellPage(platform::PageBridge* page, const std::string& name,
                         const std::string& argsJson = "[]");

private:
    void onStageInput(const platform::StageInput& input) override;
    void onStageResize() override;
    void onStageFrame() override;

    bool showsMarketingKit() const;
    // Makes the pictures once the art has arrived.
    void takeArt();
    // Applies the dots, the bar and the placement to the pictures.
    void apply();
    void place();
    void remove();

    platform::IStage& stage_;
    std::shared_ptr<const LoadingArt> art_;
    PreloaderSettings settings_;
    bool listening_ = false;
    bool onStage_ = false;
    bool artTaken_ = false;
    std::optional<ArtClip> picture_;
    std::optional<ArtClip> kit_;
    // The fill's own placement in the bar, which the fill scales across.
    Matrix2D fillBase_;
    int dotCounter_ = 0;
    int32_t lastStep_ = 0;
    std::optional<double> fill_;
    bool removal_ = false;
    bool removed_ = false;
    uint64_t revision_ = 1;
    // Held while it lives, so that the art's settling reaches it only then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
