#pragma once
// The stage of the desktop window. Its points are the window's, where SDL reports the
// pointer; its drawable size is the window's OpenGL drawable in pixels, so the two give the
// factors from pointer positions to back-buffer pixels on high-density displays. The host
// hands it every SDL event (handle) and ticks its frames at its rate. The pointer has a
// cursor; touch points are there when SDL sees a touch device, and arrive per touch point
// only once asked for (the pointer events SDL makes from touches are then left out). The
// desktop has no native widgets: the loaders of this build show nothing, and of the objects
// placed on its native layer only those that paint themselves (IPaintedStageObject) are taken;
// drawLayers puts their pictures over the finished frame, the one placed last on top, and
// repaints one only when its revision or the drawable's size changed. Its text-entry overlay
// is drawn by the project (SdlTextEntry), above the layers, and sees each event first.

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "platform/Stage.h"
#include "platform/sdl/SdlOverlayQuad.h"
#include "platform/sdl/SdlTextEntry.h"

namespace kestrel::platform {

class SdlStage : public IStage {
public:
    SdlStage(SDL_Window* window, IClock& clock);

    int32_t width() const override;
    int32_t height() const override;
    int32_t drawableWidth() const override;
    int32_t drawableHeight() const override;
    double frameRate() const override { return frameRate_; }
    void setFrameRate(double rate) override { frameRate_ = rate; }
    int32_t timer() const override;
    bool hasCursor() const override { return true; }
    bool hasTouch() const override { return SDL_GetNumTouchDevices() > 0; }
    bool buffersTouch() const override { return false; }
    void usePerTouchPointInput() override { perTouchPoint_ = true; }
    void addNative(INativeStageObject& object) override;
    void removeNative(INativeStageObject& object) override;
    ITextEntryOverlay* textEntryOverlay() override { return &textEntry_; }
    SdlTextEntry& textEntry() { return textEntry_; }

    // Draws the painted layers into the window's framebuffer, leaving the GL state as it was.
    void drawLayers();
    // How often a layer has been painted since it was placed: its picture is kept between
    // frames.
    int64_t paintCount(const IPaintedStageObject& object) const;

    // Delivers what the event means to the stage's listeners.
    void handle(const SDL_Event& event);
    void frame() { deliverFrame(); }

    // The stage input an SDL event gives, for a window of that size in points; none for an
    // event the stage does not deliver (a resize is not input).
    static std::optional<StageInput> Translate(const SDL_Event& event, int32_t width,
                                               int32_t height, bool perTouchPoint);

private:
    SDL_Window* window_;
    IClock& clock_;
    int64_t start_;
    double frameRate_ = DefaultFrameRate;
    bool perTouchPoint_ = false;
    struct Layer {
        IPaintedStageObject* object = nullptr;
        // What the texture shows: painted at that revision for that drawable size.
        bool painted = false;
        uint64_t revision = 0;
        int32_t drawableWidth = 0, drawableHeight = 0;
        int64_t paints = 0;
        std::unique_ptr<SdlOverlayQuad> quad;
    };
    std::vector<Layer> layers_;
    SdlTextEntry textEntry_;
};

}  // namespace kestrel::platform
