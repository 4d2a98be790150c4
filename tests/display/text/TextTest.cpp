/*
 * Checks how a Text becomes a texture and a quad, using a GPU context that records its commands as
 * lines of text. Changing a text marks it invalid, validate lays it out, rasterises and uploads
 * it, and a frame then draws the quad; the tests read the results from the object, from the
 * recorded lines or from the captured log. The fixture shares one context, device and renderer
 * between the texts of a test and resets the process-wide state around each test. The tests at the
 * end cover copying text styles and finding alignments by id.
 */
#include "display/text/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/text/Fonts.h"
#include "display/text/TextStyle.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Promises, the colour stack, the flag reader and the size warning are shared by the whole
        // process, so leftovers of an earlier test would change what this one sees.
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        Text::SetFlagReader([this](const std::string& name) -> std::optional<Value> {
            if (name == "debug-texts" && debugTexts)
                return Value(true);
            return std::nullopt;
        });
        Text::ResetWarningForTesting();
        device.on_context_acquired(gpu);
        // Runs what acquiring the context has queued, so that the device is ready before a test
        // starts.
        Promise::ProcessAll();
        // Drops the lines recorded during setup; count then sees just what the test causes.
        gpu.take();
    }
    void TearDown() override {
        // The reader holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        Text::SetFlagReader(nullptr);
        Text::SetRedrawHighlight(false);
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }

    // Without a text argument the object is made with no text at all, which is not the same call
    // as passing an empty string. All texts made here share the fixture's style object.
    DisplayRef<Text> make(double w, double h, const char* text = nullptr) {
        return DisplayObject::Make<Text>(style, w, h,
                                         text ? std::optional<std::string>(text) : std::nullopt);
    }
    // Counts the recorded lines that begin with the prefix, since the last gpu.take().
    size_t count(const std::string& prefix) {
        size_t n = 0;
        for (const std::string& line : gpu.lines())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // One frame: the pre-pass and the draw of the root, at the device's 800 × 600.
    void frame(DisplayObject* root) {
        device.begin();
        // A failed assertion leaves this helper, not the test that called it; the test goes on
        // with its own checks.
        ASSERT_TRUE(render.begin());
        render.setOrtho2D(0, 0, 800, 600);
        render.prerender(root);
        render.render(root);
        render.end();
        device.flush();
        device.present();
    }
    // Other parts may log warnings too, so the sender decides what counts.
    size_t warnings() const {
        size_t n = 0;
        for (const auto& line : log.at("warning"))
            n += line.sender == "text";
        return n;
    }

    // The order of these members matters: render is built on device, and gpu comes first so that
    // it is destroyed after the device that uses it.
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    Render2D render{device};
    TextStylePtr style = std::make_shared<TextStyle>();
    testing_support::LogCapture log;
    bool debugTexts = false;
};

TEST_F(TextTest, SettingTheSameTextAgainDoesNothing) {
    DisplayRef<Text> text = make(100, 30);
    text->setText(std::string(""));
    text->validate(&device);
    ASSERT_TRUE(text->valid());
    // No text and the empty string count as the same content, so the text stays valid and needs no
    // new rasterisation.
    text->setText(std::nullopt);
    EXPECT_TRUE(text->valid());
    text->setText(std::string("<b>x</b>"));
    EXPECT_FALSE(text->valid());
    text->validate(&device);
    // The same string as markup is a change.
    text->setHTMLText(std::string("<b>x</b>"));
    EXPECT_FALSE(text->valid());
    // The markup has been parsed: the tags are gone from the text, whereas setText above took them
    // literally.
    EXPECT_EQ(text->getText(), "x");
    EXPECT_TRUE(text->textIsHtml());
}

TEST_F(TextTest, AnEmptyBoxGivesOnePixelAndOneWarningPerProcess) {
    DisplayRef<Text> a = make(0, 0, "x");
    a->validate(&device);
    EXPECT_EQ(a->textureWidth(), 1);
    EXPECT_EQ(a->textureHeight(), 1);
    ASSERT_EQ(warnings(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "Text field has invalid size: 0x0 (prescale 1)");
    // Another box without area adds no second line, because the warning is remembered for the
    // whole process and not per text.
    DisplayRef<Text> b = make(0, 5, "y");
    b->validate(&device);
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(TextTest, HugeBoxesAreClampedToTheLargestTexture) {
    gpu.setMaxTextureSize(256);
    struct Case {
        double width, height, prescale;
        int32_t bitmapWidth, bitmapHeight;
        // The quad's size in local units. It follows from the size before the clamp to the largest
        // texture, so a clamped bitmap is stretched over the full box.
        double quadRight, quadBottom;
    };
    const double nan = std::nan("");
    // Clamping keeps the proportions and rounds up to at least one pixel. 300x20 at prescale 2
    // wants 600x40; the factor 256 / 600 makes that 256 by 17.07, hence 18. 1000x500 becomes
    // 256x128. A NaN or negative width counts as one pixel. At prescale 1e300 the wanted size
    // stops at 2147483647, and the quad is that divided by the prescale.
    const Case cases[] = {
        {2000000, 10, 1, 256, 1, 2000000, 10},
        {1000, 500, 1, 256, 128, 1000, 500},
        {300, 20, 2, 256, 18, 300, 20},
        {nan, 10, 1, 1, 10, 1, 10},
        {10, 10, 1e300, 256, 256, 2147483647 / 1e300, 2147483647 / 1e300},
        {-50, 10, 1, 1, 10, 1, 10},
        // An infinite prescale counts as 1, like NaN and 0.
        {10, 10, HUGE_VAL, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
        // The prescale is set on the parent, so the text has to take it from its ancestors.
        root->setOwnPrescale(c.prescale);
        DisplayRef<Text> text = make(c.width, c.height, "A text that is drawn smaller");
        root->appendChild(text.get());
        text->validate(&device);
        EXPECT_EQ(text->textureWidth(), c.bitmapWidth) << c.width;
        EXPECT_EQ(text->textureHeight(), c.bitmapHeight) << c.width;
        EXPECT_DOUBLE_EQ(text->x2(), c.quadRight) << c.width;
        // The difference is compared and not y2 alone, because vertical placement may shift the
        // whole quad.
        EXPECT_NEAR(text->y2() - text->y1(), c.quadBottom, 1e-9) << c.width;
    }
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(TextTest, TheFitSearchLaysOutOncePlusTheBisection) {
    // 1 + 10 layouts at prescale 1, 1 + 11 at prescale 2.
    for (double prescale : {1.0, 2.0}) {
        DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
        root->setOwnPrescale(prescale);
        DisplayRef<Text> text = make(40, 20, "This text is far too long for its box");
        root->appendChild(text.get());
        text->validate(&device);
        // The span from the floor 0.01 to scale 1 is 0.99; ten halvings leave 0.99 / 1024, just
        // below 0.001. From scale 2 the span is 1.99 and an eleventh halving is needed to get as
        // low. The extra one is the first layout, which tries the full scale.
        EXPECT_EQ(text->lastLayoutCount(), prescale == 1 ? 11 : 12);
        // Shrinking the text does not shrink the bitmap, which keeps the size of the box times the
        // prescale.
        EXPECT_EQ(text->textureWidth(), 40 * prescale);
    }
    DisplayRef<Text> fits = make(200, 40, "Fits");
    fits->validate(&device);
    // A text that fits at full scale is done after the first layout.
    EXPECT_EQ(fits->lastLayoutCount(), 1);
}

TEST_F(TextTest, DownscaleIsTheFullScaleOrTheBisectedOneOrTheFloor) {
    platform::TextField field;
    field.setText("Hello");
    // The last argument is the scale to start from, and it comes back unchanged when the text
    // fits.
    EXPECT_EQ(Text::CalculateDownscale(field, 200, 100, 2), 2);
    const double s = Text::CalculateDownscale(field, 20, 100, 1);
    EXPECT_GT(s, 0.3);
    EXPECT_LT(s, 0.7);
    EXPECT_TRUE(Text::Fits(field, s, 20, 100));
    // A scale slightly above the result must already be too large; this bounds the error of the
    // search.
    EXPECT_FALSE(Text::Fits(field, s + 0.002, 20, 100));
    // Nothing fits a box without area, so the search ends at its lower limit instead of at 0.
    EXPECT_EQ(Text::CalculateDownscale(field, 0, 0, 1), 0.01);
    // The search tries its scales on the caller's field and has to put the old scale back.
    EXPECT_EQ(field.scale(), 1);
}

TEST_F(TextTest, VerticalPlacementMovesTheQuadAtTheNextRasterisation) {
    DisplayRef<Text> text = make(200, 100, "Middle");
    // Without automatic scaling the text is laid out at its own size, so its height can be
    // compared with that of a plain field.
    text->setAutoScale(false);
    text->validate(&device);
    // Measured from a separate field, so the expected positions follow the font in use instead of
    // fixed numbers.
    const double textHeight = [&] {
        platform::TextField field;
        field.setText("Middle");
        return field.textHeight();
    }();
    // What the box of 100 leaves over after the text's height plus 4. Centring puts half of it
    // above the quad, bottom alignment all of it.
    const double free = 100 - (textHeight + 4);
    EXPECT_DOUBLE_EQ(text->y1(), free / 2);
    text->setVerticalAlign(VerticalAlign::Bottom);
    // A new alignment alone leaves the quad in place. It would otherwise move while the texture
    // still shows the old rasterisation.
    EXPECT_DOUBLE_EQ(text->y1(), free / 2);
    text->invalidate();
    text->validate(&device);
    EXPECT_DOUBLE_EQ(text->y1(), free);
    text->setVerticalAlign(VerticalAlign::Top);
    text->invalidate();
    text->validate(&device);
    EXPECT_DOUBLE_EQ(text->y1(), 0);
    EXPECT_DOUBLE_EQ(text->y2(), 100);
    // Taller than its box and centred: the quad moves up.
    DisplayRef<Text> tall = make(200, 5, "Tall");
    tall->setAutoScale(false);
    tall->validate(&device);
    EXPECT_LT(tall->y1(), 0);
}

TEST_F(TextTest, AnUnchangedTextIsRasterisedOnceInAThousandFrames) {
    DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
    DisplayRef<Text> text = make(100, 20, "Still");
    root->appendChild(text.get());
    for (int i = 0; i < 1000; ++i)
        frame(root.get());
    EXPECT_EQ(count("uploadTexture"), 1u);
    EXPECT_EQ(count("createTexture"), 1u);
    // The count includes the frame that rasterised the text, so it equals the number of frames
    // drawn.
    EXPECT_EQ(text->redrawTime(), 1000);
    // The same size again reuses the texture; a new size makes a new one.
    text->setText(std::string("Moved"));
    frame(root.get());
    EXPECT_EQ(count("uploadTexture"), 2u);
    EXPECT_EQ(count("createTexture"), 1u);
    text->resize(120, 20);
    frame(root.get());
    EXPECT_EQ(count("createTexture"), 2u);
    // The old texture is released when its replacement is made, so one text holds one texture.
    EXPECT_EQ(count("deleteTexture"), 1u);
    // A new prescale rasterises again.
    root->setOwnPrescale(2);
    frame(root.get());
    // The width of 120 at the root's new prescale of 2. Nobody invalidated the text; drawing it
    // noticed the change.
    EXPECT_EQ(text->textureWidth(), 240);
}

TEST_F(TextTest, RedrawHighlightFadesOverAHundredFrames) {
    Text::SetRedrawHighlight(true);
    DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
    DisplayRef<Text> text = make(100, 20, "Flash");
    root->appendChild(text.get());
    // While highlighted the text's quad and the tinted quad over it are two draws.
    std::vector<size_t> draws;
    // Frames 0 to 99 are highlighted; the two after them show that the tint has ended and does not
    // return.
    for (int i = 0; i < 102; ++i) {
        // Empties the record, so that each entry of draws holds the commands of a single frame.
        gpu.take();
        frame(root.get());
        draws.push_back(count("draw "));
    }
    EXPECT_EQ(draws[0], 2u);
    EXPECT_EQ(draws[99], 2u);
    EXPECT_EQ(draws[100], 1u);
    EXPECT_EQ(draws[101], 1u);
}

TEST_F(TextTest, TextsComeBackAfterAContextLoss) {
    DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
    DisplayRef<Text> text = make(100, 20, "Back");
    root->appendChild(text.get());
    frame(root.get());
    const size_t resources = device.resourceCount();
    ASSERT_NE(text->textureId(), 0);
    device.on_context_lost();
    EXPECT_EQ(text->textureId(), 0);
    // Just the text's texture leaves the device's list. The other resources stay registered, to be
    // made again on the next context.
    EXPECT_EQ(device.resourceCount(), resources - 1);
    platform::RecordingGpuContext fresh;
    device.on_context_acquired(fresh);
    // The work queued by the new context has to run before the first frame is drawn on it.
    Promise::ProcessAll();
    frame(root.get());
    EXPECT_NE(text->textureId(), 0);
    EXPECT_EQ(device.resourceCount(), resources);
    // Looks at the new context's own record, since an upload on the lost one would not help.
    bool uploaded = false;
    for (const std::string& line : fresh.lines())
        uploaded = uploaded || line.rfind("uploadTexture", 0) == 0;
    EXPECT_TRUE(uploaded);
    // The context is a local of this test and dies before the device, which must let go of it
    // first.
    device.on_context_lost();
}

TEST_F(TextTest, CornersSnapToWholePixelsOnlyUnderUniformScale) {
    DisplayRef<Text> text = make(100, 21, "Snap");
    text->setAutoScale(false);
    text->validate(&device);
    struct Case {
        Matrix2D matrix;
        bool snapped;
    };
    // Before snapping, the second case puts its left and right edges at 0.25 and 150.25. The third
    // matrix is sheared and the fourth scales x by 1 but y by 2; there the corners keep their
    // fractions, as rounding would distort the quad.
    for (const Case& c : {Case{Matrix2D(1, 0, 10.3, 0, 1, 20.6), true},
                          Case{Matrix2D(1.5, 0, 0.25, 0, 1.5, 0.4), true},
                          Case{Matrix2D(1, 0.2, 10.3, 0.1, 1, 20.6), false},
                          Case{Matrix2D(1, 0, 10.3, 0, 2, 20.6), false}}) {
        device.begin();
        ASSERT_TRUE(render.begin());
        render.setOrtho2D(0, 0, 800, 600);
        render.loadMatrix(c.matrix);
        text->doOwnRender(render);
        // The quad is read from the vertex buffer while it is still pending, before render.end()
        // and the flush. Its four vertices lie 20 bytes apart, each beginning with x and y as
        // 32-bit floats.
        const int32_t at = device.streaming.vertex_ptr;
        bool whole = true;
        for (int v = 0; v < 4; ++v)
            for (int k = 0; k < 2; ++k) {
                // The tolerance of 1e-3 leaves room for the rounding of 32-bit floats.
                const double value = device.buffer.loadF32(at + v * 20 + k * 4);
                whole = whole && std::abs(value - std::round(value)) < 1e-3;
            }
        EXPECT_EQ(whole, c.snapped) << c.matrix.a << " " << c.matrix.b;
        render.end();
        device.flush();
        device.present();
    }
}

TEST_F(TextTest, BoundsAreTheLaidOutTextInLocalUnits) {
    DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
    root->setOwnPrescale(2);
    DisplayRef<Text> text = make(300, 50, "Bounds");
    root->appendChild(text.get());
    platform::TextField field;
    field.setText("Bounds");
    AABB bounds;
    text->getTextBounds(bounds);
    // The prescale of 2 must not show here: bounds are in the text's own units, like those of an
    // unscaled field.
    EXPECT_DOUBLE_EQ(bounds.right(), field.textWidth());
    EXPECT_DOUBLE_EQ(bounds.bottom(), field.textHeight());
    EXPECT_EQ(text->width(), 300);
    // Measuring does not rasterise, so bounds can be asked for before the text has a texture.
    EXPECT_FALSE(text->valid());
    AABB own;
    // The object's own bounds are its box of 300x50, however little of it the text fills.
    text->updateOwnAABB(own);
    EXPECT_EQ(own.right(), 300);
    EXPECT_EQ(own.bottom(), 50);
}

TEST_F(TextTest, ShadowBlursFollowThePrescaleOnlyWhileDrawing) {
    DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
    root->setOwnPrescale(3);
    DisplayRef<Text> text = make(100, 30, "Shade");
    root->appendChild(text.get());
    platform::DropShadowFilter shadow;
    shadow.blurX = 2;
    shadow.blurY = 5;
    text->getNativeTextField()->setFilters({shadow});
    text->invalidate();
    text->validate(&device);
    ASSERT_EQ(text->getNativeTextField()->filters().size(), 1u);
    // Drawing at prescale 3 needs larger blurs, but afterwards the field holds 2 and 5 again, with
    // scale 1 and its old width. Values left scaled would be multiplied once more at each redraw.
    EXPECT_EQ(text->getNativeTextField()->filters()[0].blurX, 2);
    EXPECT_EQ(text->getNativeTextField()->filters()[0].blurY, 5);
    EXPECT_EQ(text->getNativeTextField()->scale(), 1);
    EXPECT_EQ(text->getNativeTextField()->width(), 100);
}

TEST_F(TextTest, DebugTextsTintDownscaledTexts) {
    debugTexts = true;
    DisplayRef<Text> text = make(10, 10, "Far too long to fit here");
    text->validate(&device);
    // The loop keeps the last matching line. The record is not emptied in between, so the second
    // loop steps over this text's upload and ends at the plain one's.
    std::string upload;
    for (const std::string& line : gpu.lines())
        if (line.rfind("uploadTexture", 0) == 0)
            upload = line;
    debugTexts = false;
    DisplayRef<Text> plain = make(10, 10, "Far too long to fit here");
    plain->validate(&device);
    std::string second;
    for (const std::string& line : gpu.lines())
        if (line.rfind("uploadTexture", 0) == 0)
            second = line;
    // "uploadTexture" has 13 letters, so a search from 15 finds the space after the first
    // argument. Comparing from there on keeps texture names out of it; both texts are otherwise
    // alike, so what differs comes from the tint.
    EXPECT_NE(upload.substr(upload.find(' ', 15)), second.substr(second.find(' ', 15)));
}

TEST_F(TextTest, AFailedUploadLeavesTheTextToRasteriseAgain) {
    DisplayRef<Text> text = make(50, 20, "Again");
    gpu.lose();
    EXPECT_ANY_THROW(text->validate(&device));
    // The text may count as valid only once its upload has succeeded. Otherwise it would never be
    // drawn again after the error.
    EXPECT_FALSE(text->valid());
}

TEST_F(TextTest, DisposeReleasesTheTextureAndIgnoresLaterTexts) {
    DisplayRef<Text> text = make(50, 20, "Gone");
    text->validate(&device);
    const size_t resources = device.resourceCount();
    text->dispose();
    EXPECT_EQ(device.resourceCount(), resources - 1);
    EXPECT_EQ(count("deleteTexture"), 1u);
    // Setters called after dispose must not bring the text or its field back.
    text->setText(std::string("ignored"));
    text->setHTMLText(std::string("ignored"));
    EXPECT_EQ(text->getText(), "");
    EXPECT_EQ(text->getNativeTextField(), nullptr);
}

TEST_F(TextTest, StyleAndDirection) {
    auto bold = std::make_shared<TextStyle>();
    bold->format->bold = true;
    bold->vAlign = &VerticalAlign::Top;
    bold->wordWrap = false;
    DisplayRef<Text> text = make(50, 20, "x");
    text->validate(&device);
    text->setStyle(bold);
    EXPECT_FALSE(text->valid());
    // Alignments are shared constants, so comparing addresses is enough.
    EXPECT_EQ(&text->verticalAlign(), &VerticalAlign::Top);
    // Word wrap reaches the field at once, without waiting for the next rasterisation.
    EXPECT_FALSE(text->getNativeTextField()->wordWrap());
    // Text already set keeps its format; a new one takes the style's.
    EXPECT_FALSE(text->getNativeTextField()->content().formats[0].bold.value_or(false));
    text->setText(std::string("y"));
    EXPECT_TRUE(text->getNativeTextField()->content().formats[0].bold.value_or(false));
    text->validate(&device);
    text->setDirection(TextDirection::RTL);
    EXPECT_FALSE(text->valid());
    EXPECT_EQ(text->direction().id(), "RTL");
    platform::TextField copy;
    text->copyTextFieldProperties(copy);
    EXPECT_EQ(copy.text(), "y");
    EXPECT_EQ(copy.width(), 50);
    EXPECT_FALSE(copy.wordWrap());
}

TEST(TextStyleTest, CopyFormatToCopiesTheEighteenProperties) {
    platform::TextFormat from;
    from.align = "right";
    from.blockIndent = 1;
    from.bold = true;
    from.bullet = true;
    from.color = 0x123456;
    from.font = Fonts::boldSansEmbedded;
    from.indent = 2;
    from.italic = true;
    from.kerning = true;
    from.leading = 3;
    from.leftMargin = 4;
    from.letterSpacing = 5;
    from.rightMargin = 6;
    from.size = 7;
    from.tabStops = std::vector<double>{8, 9};
    from.target = "_blank";
    from.underline = true;
    from.url = "https://example.invalid/";
    platform::TextFormat to;
    // Gives the target a value of its own, so the copy has something to replace.
    to.size = 99;
    TextStyle::CopyFormatTo(from, to);
    EXPECT_EQ(to, from);
    // Unset properties are copied as well: an empty format clears the target instead of leaving
    // its old values.
    TextStyle::CopyFormatTo(platform::TextFormat{}, to);
    EXPECT_EQ(to, platform::TextFormat{});

    TextStyle parent;
    *parent.format = from;
    parent.vAlign = &VerticalAlign::Bottom;
    parent.multiline = false;
    TextStyle child;
    child.copyFrom(parent);
    EXPECT_EQ(*child.format, from);
    // The child's format is its own object, filled from the parent's.
    EXPECT_NE(child.format, parent.format);
    EXPECT_EQ(child.vAlign, &VerticalAlign::Bottom);
    EXPECT_FALSE(child.multiline);
}

TEST(TextStyleTest, VerticalAlignValuesAreFoundByTheirIds) {
    EXPECT_EQ(VerticalAlign::Find("center"), &VerticalAlign::Center);
    EXPECT_EQ(VerticalAlign::Find("top"), &VerticalAlign::Top);
    EXPECT_EQ(VerticalAlign::Find("bottom"), &VerticalAlign::Bottom);
    // Ids are compared with their case, and an unknown one gives a null pointer, not a default.
    EXPECT_EQ(VerticalAlign::Find("Center"), nullptr);
    EXPECT_EQ(VerticalAlign::Find(""), nullptr);
}

}  // namespace
}  // namespace kestrel
