#pragma once
// The display object that shows text: a native text field of the text engine, laid out for
// the pixel density the object is shown at (its prescale), rasterised into a bitmap, uploaded
// into a rectangle texture of its own and drawn as one quad. It rasterises again only after a
// change (text, markup mode, style, box, direction, downscaling, prescale, a lost texture, or
// invalidate after the caller changed the native field), at most once a frame in the
// renderer's pre-pass. With automatic downscaling a text that does not fit its box is shrunk
// by a bisection over the scale.
//
// A mend of the sizing: a box whose pixel size is 0 or at least 1,000,000 is warned about
// once per process, and then a bitmap of that size would take terabytes. The bitmap is
// clamped to the device's largest texture side (the text is drawn smaller into it and the
// quad keeps its box); font sizes and shadow blurs are clamped by the engine, and every
// float-to-integer conversion saturates (platform/text/PixelMath).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "display/text/TextStyle.h"
#include "display/text/VerticalAlign.h"
#include "display/text/edit/ITextEditCallback.h"
#include "display/tree/ResizableObject.h"
#include "math/AABB.h"
#include "platform/text/TextField.h"
#include "render/IRenderResource.h"
#include "text/Locale.h"

namespace kestrel {

class RenderDevice;
class Scene;

class Text : public ResizableObject, public IRenderResource {
public:
    using FlagReader = std::function<std::optional<Value>(const std::string&)>;
    static constexpr double InvalidSize = 1000000;
    static constexpr int32_t HighlightFrames = 100;

    // Null counts as the empty text.
    void setText(const std::optional<std::string>& value);
    void setHTMLText(const std::optional<std::string>& value);
    std::string getText() const;
    std::string getHTMLText() const;
    const std::optional<std::string>& lastText() const { return text_; }
    bool textIsHtml() const { return textHtml_; }

    const TextStylePtr& style() const { return style_; }
    void setStyle(TextStylePtr style);

    double width() const;
    double height() const;
    void setWidth(double value);
    void setHeight(double value);
    void resize(double width, double height) override;

    const VerticalAlign& verticalAlign() const { return *verticalAlign_; }
    void setVerticalAlign(const VerticalAlign& value) { verticalAlign_ = &value; }
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool value);
    const TextDirection& direction() const { return *direction_; }
    void setDirection(const TextDirection& value);

    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }
    platform::TextField* getNativeTextField() { return field_.get(); }

    // Rasterises when needed; without a device (or one without a context) only lays out.
    void validate(RenderDevice* device);
    void prerender(Render2D& render) override;
    void doOwnRender(Render2D& render) override;
    // The laid-out text's extent in local units, from (0, 0).
    void getTextBounds(AABB& bounds);
    void updateOwnAABB(AABB& box) override;
    bool doOwnHitTest(double, double) override { return true; }

    // The scene the text is shown in, or none.
    Scene* scene();
    // Asks the text's scene to start editing it; a text in no scene is cancelled at once.
    // Raises an error without a callback.
    void startEditing(const std::string& label, std::shared_ptr<ITextEditCallback> callback);

    void copyTextFieldProperties(platform::TextField& field) const;
    void copyTextFieldSize(platform::TextField& field) const;

    PromisePtr on_context_acquired(RenderDevice& device) override;
    void on_context_lost(RenderDevice& device) override;
    void dispose() override;

    // The largest scale up to max at which the field's text fits width × height pixels;
    // 0.01 when none does. Leaves the field's scale and size changed.
    static double CalculateDownscale(platform::TextField& field, double width, double height,
                                     double max = 1);
    static bool Fits(platform::TextField& field, double scale, double width, double height);

    // The quad and its texture, for drawing and tests.
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    int32_t textureId() const { return textureId_; }
    int32_t textureWidth() const { return textureWidth_; }
    int32_t textureHeight() const { return textureHeight_; }
    double cachedPrescale() const { return cachedPrescale_; }
    int32_t redrawTime() const { return redrawTime_; }
    // Layouts made by the last validation (fit tests included), for tests of the search.
    int32_t lastLayoutCount() const { return layoutCount_; }

    // Redraw highlighting, switched by the developer flag "text-redraw".
    static void SetRedrawHighlight(bool on);
    // How the flag "debug-texts" is read; null restores the process's developer flags.
    static void SetFlagReader(FlagReader reader);
    static void ResetWarningForTesting();

protected:
    explicit Text(TextStylePtr style, double width = 1, double height = 1,
                  std::optional<std::string> defaultText = std::nullopt);
    ~Text() override;
    friend class DisplayObject;

private:
    struct Layout {
        double p, s, k;
        int32_t pw, ph;
    };
    Layout layOut();
    void rasterise(RenderDevice& device, const Layout& layout);
    void applyStyleToField();
    void setContent(const std::optional<std::string>& value, bool html);
    void releaseTexture();

    std::optional<std::string> text_;
    bool textHtml_ = false;
    std::unique_ptr<platform::TextField> field_;
    TextStylePtr style_;
    double targetWidth_, targetHeight_;
    bool valid_ = false;
    int32_t textureId_ = 0, textureWidth_ = 0, textureHeight_ = 0;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    double u1_ = 0, v1_ = 0, u2_ = 1, v2_ = 1;
    double cachedPrescale_ = 0;
    bool autoScale_ = true;
    const VerticalAlign* verticalAlign_ = &VerticalAlign::Center;
    const TextDirection* direction_ = &TextDirection::LTR;
    int32_t redrawTime_ = 0;
    int32_t layoutCount_ = 0;
    RenderDevice* device_ = nullptr;
};

}  // namespace kestrel
