/*
 * Keeps a native text field in step with the wanted text, style and box, and turns it into a
 * textured quad. The setters for these change the field and clear valid_; prerender also clears it
 * for a new prescale or a missing texture, then calls validate. There layOut chooses the scales
 * and the quad, and rasterise draws the field into a bitmap, uploads it and sets valid_.
 * doOwnRender then only draws the finished quad. Rasterising borrows the field at other scales and
 * sizes, so it puts scale 1 and the target size back afterwards.
 */
#include "display/text/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "config/DeveloperData.h"
#include "display/render/Render2D.h"
#include "display/scene/Scene.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "platform/text/PixelMath.h"
#include "render/RenderDevice.h"

namespace kestrel {

using platform::SaturatingCeil;
using platform::SaturatingInt;

namespace {

bool constructed = false;
bool sizeWarned = false;
bool redrawHighlight = false;
int32_t fitCount = 0;
Text::FlagReader flagReader;

// Null, false, 0, NaN and the empty string count as off; other values count as on, so the string
// "0" is on.
bool Truthy(const Value& value) {
    if (value.isBool())
        return value.asBool();
    if (value.isNumber())
        return value.asNumber() != 0 && !std::isnan(value.asNumber());
    if (value.isString())
        return !value.asString().empty();
    return !value.isNullish();
}

// An installed flagReader replaces DeveloperData entirely; a flag with no value is off.
bool FlagSet(const std::string& name) {
    std::optional<Value> value =
        flagReader ? flagReader(name) : DeveloperData::Instance().read(name);
    return value && Truthy(*value);
}

}  // namespace

Text::Text(TextStylePtr style, double width, double height, std::optional<std::string> defaultText)
    : text_(std::move(defaultText)),
      field_(std::make_unique<platform::TextField>()),
      style_(std::move(style)),
      targetWidth_(width),
      targetHeight_(height) {
    if (!style_)
        style_ = std::make_shared<TextStyle>();
    // The variable drives one switch shared by all texts, so only the first text constructed
    // registers it.
    if (!constructed) {
        constructed = true;
        DeveloperData::Instance().registerVariable(
            {"text-redraw", [](const Value& value) { redrawHighlight = Truthy(value); }});
    }
    field_->setWidth(width);
    field_->setHeight(height);
    applyStyleToField();
    if (text_)
        field_->setText(*text_);
    verticalAlign_ = style_->vAlign ? style_->vAlign : &VerticalAlign::Center;
}

// The device was given a pointer to this object and must not keep it. After dispose or a lost
// context device_ is null and there is nothing to take back.
Text::~Text() {
    if (device_)
        device_->remove_resource(this);
}

// The style's format is dereferenced, so it must not be null.
void Text::applyStyleToField() {
    field_->setWordWrap(style_->wordWrap);
    field_->setMultiline(style_->multiline);
    field_->setDefaultTextFormat(*style_->format);
}

void Text::setContent(const std::optional<std::string>& value, bool html) {
    if (disposed() || !field_)
        return;
    const std::string given = value.value_or("");
    // Setting the same text in the same markup mode costs no new raster. text_ stays null until a
    // text is given, so even a first empty text passes this test.
    if (text_ && *text_ == given && textHtml_ == html)
        return;
    text_ = given;
    textHtml_ = html;
    field_->setDefaultTextFormat(*style_->format);
    if (html)
        field_->setHtmlText(given);
    else
        field_->setText(given);
    valid_ = false;
}

void Text::setText(const std::optional<std::string>& value) {
    setContent(value, false);
}

void Text::setHTMLText(const std::optional<std::string>& value) {
    setContent(value, true);
}

std::string Text::getText() const {
    return field_ ? field_->text() : std::string();
}

std::string Text::getHTMLText() const {
    return field_ ? field_->htmlText() : std::string();
}

void Text::setStyle(TextStylePtr style) {
    style_ = style ? std::move(style) : std::make_shared<TextStyle>();
    if (field_)
        applyStyleToField();
    // The new style's alignment, or Center if it has none, replaces one set earlier through
    // setVerticalAlign.
    verticalAlign_ = style_->vAlign ? style_->vAlign : &VerticalAlign::Center;
    valid_ = false;
}

double Text::width() const {
    return field_ ? field_->width() : targetWidth_;
}

double Text::height() const {
    return field_ ? field_->height() : targetHeight_;
}

void Text::setWidth(double value) {
    targetWidth_ = value;
    if (field_)
        field_->setWidth(value);
    valid_ = false;
}

void Text::setHeight(double value) {
    targetHeight_ = value;
    if (field_)
        field_->setHeight(value);
    valid_ = false;
}

void Text::resize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void Text::setAutoScale(bool value) {
    if (value != autoScale_)
        valid_ = false;
    autoScale_ = value;
}

void Text::setDirection(const TextDirection& value) {
    direction_ = &value;
    platform::TextFieldUtils::SetDirection(value.id());
    valid_ = false;
}

// Sets the field to the box's size in unscaled units, so its wrapping is measured as it would be
// at this scale. The 4 is a margin added to the text's extent: at scale 0.5 a text 196 wide takes
// (196 + 4) * 0.5 = 100 pixels and just fits a width of 100.
bool Text::Fits(platform::TextField& field, double scale, double width, double height) {
    ++fitCount;
    field.setScale(scale);
    field.setWidth(width / scale);
    field.setHeight(height / scale);
    return (field.textWidth() + 4) * scale <= width && (field.textHeight() + 4) * scale <= height;
}

double Text::CalculateDownscale(platform::TextField& field, double width, double height,
                                double max) {
    const double savedWidth = field.width(), savedHeight = field.height();
    if (Fits(field, max, width, height))
        return max;
    double low = 0.01, high = max;
    // Keeps low as the last scale that fitted and high as one that did not. From 0.01 to 1 the gap
    // of 0.99 falls below 0.001 after 10 halvings, so a search costs 11 fit tests with the first
    // one. low starts untested, so 0.01 comes back even when nothing fits.
    while (high - low > 0.001) {
        const double middle = (low + high) * 0.5;
        if (Fits(field, middle, width, height))
            low = middle;
        else
            high = middle;
    }
    field.setScale(1);
    field.setWidth(savedWidth);
    field.setHeight(savedHeight);
    return low;
}

// Works with three scales: p is pixels per local unit, s the scale given to the field, and k = s /
// p the shrinking alone. A box of 100 × 20 at p = 2 gives pw = 200 and ph = 40; if the search
// returns s = 1.5, then k = 0.75 and the field becomes 200 / 1.5 ≈ 133.3 wide.
Text::Layout Text::layOut() {
    Layout l{};
    l.p = prescale();
    // p is a divisor below, so a prescale of zero, NaN or infinity is replaced by 1.
    if (std::isnan(l.p) || l.p == 0 || std::isinf(l.p))
        l.p = 1;
    l.pw = SaturatingCeil(targetWidth_ * l.p);
    l.ph = SaturatingCeil(targetHeight_ * l.p);
    const auto invalid = [](int32_t v) { return v == 0 || v >= InvalidSize || v <= -InvalidSize; };
    if ((invalid(l.pw) || invalid(l.ph)) && !sizeWarned) {
        sizeWarned = true;
        Log.warning("text",
                    "Text field has invalid size: $(width)x$(height) (prescale $(prescale))",
                    Record{{"width", l.pw}, {"height", l.ph}, {"prescale", l.p}});
    }
    field_->setScale(1);
    const int32_t before = fitCount;
    if (autoScale_) {
        l.s = CalculateDownscale(*field_, l.pw, l.ph, l.p);
        l.k = l.s / l.p;
    } else {
        l.s = l.p;
        l.k = 1;
    }
    layoutCount_ = fitCount - before;
    field_->setWidth(l.pw / l.s);
    field_->setHeight(l.ph / l.s);
    field_->setScale(l.s);
    x1_ = 0;
    y1_ = 0;
    // Derived from the rounded pixel size, not the target, so bitmap pixels keep their scale: a
    // width of 100.3 at p = 2 gives pw = 201 and x2_ = 100.5. The minimum of 1 matches the
    // smallest bitmap rasterise makes.
    x2_ = std::max(l.pw, 1) / l.p;
    y2_ = std::max(l.ph, 1) / l.p;
    return l;
}

void Text::validate(RenderDevice* device) {
    if (valid_ || disposed() || !field_)
        return;
    const Layout layout = layOut();
    // Without an active device valid_ stays false, so a later call still rasterises.
    if (device && device->is_active())
        rasterise(*device, layout);
}

void Text::rasterise(RenderDevice& device, const Layout& l) {
    // The unscaled filters are kept and put back after drawing; otherwise each raster would
    // multiply the blurs by p again.
    const std::vector<platform::DropShadowFilter> filters = field_->filters();
    std::vector<platform::DropShadowFilter> scaled = filters;
    for (platform::DropShadowFilter& f : scaled) {
        f.blurX *= l.p;
        f.blurY *= l.p;
    }

    // The bitmap no larger than the device takes; the text is drawn smaller into it.
    const double maxSide = std::max(1, device.context()->maxTextureSize());
    const double bw = std::max(l.pw, 1), bh = std::max(l.ph, 1);
    // With a largest side of 4096, a 5000 × 100 box gives r = 0.8192 and a bitmap of 4096 × 82.
    // The clamps below catch a product that rounding pushes just over the limit.
    const double r = std::min({1.0, maxSide / bw, maxSide / bh});
    Bitmap bitmap;
    bitmap.width = std::clamp(SaturatingCeil(bw * r), 1, SaturatingInt(maxSide));
    bitmap.height = std::clamp(SaturatingCeil(bh * r), 1, SaturatingInt(maxSide));
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height * 4, 0);
    if (l.k != 1 && FlagSet("debug-texts")) {
        // Tints the bitmap of a text whose k is not 1, more strongly the further k is from 1: k =
        // 0.75 gives 64 * 0.25 + 16 = 32. In BGRA order the bytes set are blue, red and alpha.
        const uint8_t a =
            static_cast<uint8_t>(std::min(255, SaturatingInt(64 * std::abs(1 - l.k) + 16)));
        for (size_t i = 0; i < bitmap.pixels.size(); i += 4) {
            bitmap.pixels[i] = a;
            bitmap.pixels[i + 2] = a;
            bitmap.pixels[i + 3] = a;
        }
    }
    field_->setFilters(std::move(scaled));
    field_->setScale(l.s * r);
    field_->draw(bitmap.pixels.data(), bitmap.width, bitmap.height);

    // Alignment moves the whole quad, not the text inside the bitmap. With a height of 40, a text
    // height of 16 and k = 1, free is 20, so Center moves the quad down by 10 and Bottom by 20. A
    // text taller than the box gives a negative value and moves up. layOut resets y1_ and y2_
    // first, so the shifts do not add up.
    const double free = targetHeight_ - (field_->textHeight() + 4) * l.k;
    if (verticalAlign_ == &VerticalAlign::Center) {
        y1_ += free / 2;
        y2_ += free / 2;
    } else if (verticalAlign_ == &VerticalAlign::Bottom) {
        y1_ += free;
        y2_ += free;
    }
    field_->setScale(1);
    field_->setWidth(targetWidth_);
    field_->setHeight(targetHeight_);
    field_->setFilters(filters);
    redrawTime_ = 0;

    // Registers once per device context; on_context_lost clears device_, so the next raster
    // registers again.
    if (!device_) {
        device_ = &device;
        device.add_resource(this);
    }
    // A texture of the same size is reused and only its pixels are uploaded again.
    if (textureId_ && (textureWidth_ != bitmap.width || textureHeight_ != bitmap.height))
        releaseTexture();
    if (!textureId_) {
        textureId_ = device.create_texture_rectangle(bitmap.width, bitmap.height,
                                                     RenderDevice::TEXTURE_FORMAT_BGRA, false);
        textureWidth_ = bitmap.width;
        textureHeight_ = bitmap.height;
    }
    device.upload_texture(textureId_, bitmap, 0);
    device.set_texture_debug_marker(textureId_, "text:" + text_.value_or(""));
    u1_ = 0;
    v1_ = 0;
    u2_ = static_cast<double>(bitmap.width) / textureWidth_;
    v2_ = static_cast<double>(bitmap.height) / textureHeight_;
    // Marked only once the texture holds the picture: a failed upload tries again.
    valid_ = true;
    cachedPrescale_ = prescale();
}

void Text::prerender(Render2D& render) {
    if (!textureId_ || prescale() != cachedPrescale_)
        valid_ = false;
    validate(&render.device());
}

void Text::doOwnRender(Render2D& render) {
    if (!valid_ || !textureId_)
        return;
    double x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
    const Matrix2D& m = render.getCurrentMatrix();
    // Snapping edges to whole pixels makes sense only without rotation, skew or uneven scale, and
    // it divides by the scale, which must be finite and not zero. For v = 10.3, scale 2 and offset
    // 0.25 the edge is moved to 10.375, which lands on pixel 21.
    if (m.a == m.d && m.b == 0 && m.c == 0 && m.a != 0 && std::isfinite(m.a)) {
        const auto snap = [](double v, double scale, double t) {
            return (std::floor(v * scale + t + 0.5) - t) / scale;
        };
        x1 = snap(x1, m.a, m.tx);
        x2 = snap(x2, m.a, m.tx);
        y1 = snap(y1, m.d, m.ty);
        y2 = snap(y2, m.d, m.ty);
    }
    render.setTexture(0, textureId_);
    render.drawQuad(x1, y1, x2, y2, u1_, v1_, u2_, v2_);
    // Fades over 100 draws after each raster, which resets redrawTime_: at 25 the fourth factor is
    // 0.75. The third is 1 for the first two draws only, marking a fresh raster.
    if (redrawHighlight && redrawTime_ < HighlightFrames) {
        render.pushColor(1, 0, redrawTime_ < 2 ? 1 : 0,
                         1 - static_cast<double>(redrawTime_) / HighlightFrames, 1);
        render.setTexture(0, render.empty_texture());
        render.drawQuad(x1, y1, x2, y2, u1_, v1_, u2_, v2_);
        render.popColor();
    }
    ++redrawTime_;
}

void Text::getTextBounds(AABB& bounds) {
    if (!field_) {
        bounds.setFrom(0, 0, 0, 0);
        return;
    }
    // layOut overwrites the quad and drops its alignment shift, so the drawn quad is saved and put
    // back; valid_ is left alone.
    const double x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
    const Layout l = layOut();
    x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
    // Field units times s are pixels, and dividing by p gives local units: a text width of 80 at s
    // = 1.5 and p = 2 gives 60.
    bounds.setFrom(0, 0, field_->textWidth() * l.s / l.p, field_->textHeight() * l.s / l.p);
    field_->setWidth(targetWidth_);
    field_->setHeight(targetHeight_);
    field_->setScale(1);
}

void Text::updateOwnAABB(AABB& box) {
    box.extendPoint(0, 0);
    box.extendPoint(targetWidth_, targetHeight_);
}

Scene* Text::scene() {
    return disposed() ? nullptr : dynamic_cast<Scene*>(root());
}

void Text::startEditing(const std::string& label, std::shared_ptr<ITextEditCallback> callback) {
    if (!callback)
        throw Error("Text editing needs a callback");
    if (Scene* shown = scene())
        shown->startEditing(*this, label, std::move(callback));
    else
        callback->onEditCanceled();
}

// Copies the plain text even when it was set as HTML, so the markup is not carried over.
void Text::copyTextFieldProperties(platform::TextField& field) const {
    if (!field_)
        return;
    field.setWidth(field_->width());
    field.setHeight(field_->height());
    field.setDefaultTextFormat(field_->defaultTextFormat());
    field.setText(field_->text());
    field.setWordWrap(field_->wordWrap());
    field.setMultiline(field_->multiline());
}

void Text::copyTextFieldSize(platform::TextField& field) const {
    field.setScale(1);
    field.setWidth(width());
    field.setHeight(height());
}

// Nothing to wait for: prerender sees the missing texture and makes a new one.
PromisePtr Text::on_context_acquired(RenderDevice&) {
    return nullptr;
}

void Text::on_context_lost(RenderDevice& device) {
    // Must come before device_ is cleared, since destroying the texture needs the device.
    releaseTexture();
    device.remove_resource(this);
    device_ = nullptr;
}

void Text::releaseTexture() {
    if (textureId_ && device_)
        device_->destroy_texture(textureId_);
    // The zero id makes prerender rasterise again and rasterise create a new texture.
    textureId_ = 0;
    textureWidth_ = 0;
    textureHeight_ = 0;
}

void Text::dispose() {
    releaseTexture();
    if (device_) {
        device_->remove_resource(this);
        device_ = nullptr;
    }
    // From here on the getters and setters take their branches for a missing field.
    field_.reset();
    ResizableObject::dispose();
}

void Text::SetRedrawHighlight(bool on) {
    redrawHighlight = on;
}

void Text::SetFlagReader(FlagReader reader) {
    flagReader = std::move(reader);
}

void Text::ResetWarningForTesting() {
    sizeWarned = false;
}

}  // namespace kestrel
