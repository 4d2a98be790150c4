// Texts drawn by the text engine against the pictures checked in under tests/data/text/: each
// field is rasterised into premultiplied BGRA and compared with its PNG decoded the same way,
// every channel within 8 and at most 0.1 % of the pixels off by more than 2. The pictures are
// straight-alpha PNGs, so any viewer shows them.
//
// Regenerate: GEMVALE_UPDATE_IMAGES=1 build/platform_tests --gtest_filter='TextGoldenImage*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ImageDecoder.h"
#include "platform/text/TextField.h"
#include "support/PngWriter.h"

namespace kestrel::platform {
namespace {

// GEMVALE_TEST_DATA has to come from the build as a string; both recording and comparing use this
// folder, so an update run overwrites the very files that later runs read.
const std::string ImageFolder = std::string(GEMVALE_TEST_DATA) + "/text/";

// Only the exact value "1" switches to recording. Unset, empty, "0" or "true" all leave the tests
// comparing.
bool updating() {
    const char* flag = std::getenv("GEMVALE_UPDATE_IMAGES");
    return flag && std::string(flag) == "1";
}

// Rows lie one after another without padding, so bgra holds width * height * 4 bytes and pixel (x,
// y) starts at (y * width + x) * 4.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;  // premultiplied
};

// The size is rounded up so that a partly covered last row or column is kept: a field of 200 x 34
// at scale 0.45 is 90 x 15.3 and gives a picture of 90 x 16.
Picture Render(TextField& field) {
    Picture p;
    p.width = static_cast<int32_t>(std::ceil(field.width() * field.scale()));
    p.height = static_cast<int32_t>(std::ceil(field.height() * field.scale()));
    // The bitmap must start out transparent, because draw blends over what is already there.
    p.bgra.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
    field.draw(p.bgra.data(), p.width, p.height);
    return p;
}

// Undoes the premultiplication with rounding: alpha 128 and a premultiplied channel of 64 give (64
// * 255 + 64) / 128 = 128.
std::vector<uint8_t> EncodePng(const Picture& p) {
    std::vector<uint8_t> rgba(p.bgra.size());
    for (size_t i = 0; i < p.bgra.size(); i += 4) {
        const int a = p.bgra[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Turns BGRA into RGBA: c = 0 reads red at offset 2, c = 2 reads blue at offset 0.
            const int premultiplied = p.bgra[i + 2 - c];
            // Alpha 0 would divide by zero and has no colour to recover, so it gives 0. The cap at
            // 255 keeps a channel larger than its alpha from wrapping around in the cast to a
            // byte.
            rgba[i + c] =
                a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (premultiplied * 255 + a / 2) / a));
        }
        rgba[i + 3] = static_cast<uint8_t>(a);
    }
    return testing_support::WritePng(static_cast<uint32_t>(p.width),
                                     static_cast<uint32_t>(p.height), rgba,
                                     static_cast<uint32_t>(p.width));
}

// Compare reads the result channel by channel next to a Picture, so both must have the same
// layout.
DecodedImage DecodePng(const std::vector<uint8_t>& png) {
    return ImageDecoder::Decode(png.data(), png.size(), ImageLimits{});
}

// Empty when the picture matches the recorded one within the tolerance, otherwise why not.
std::string Compare(const Picture& actual, const DecodedImage& recorded) {
    // This has to come first: the loop below indexes the recorded pixels by the size of the actual
    // picture.
    if (actual.width != recorded.width || actual.height != recorded.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               ", recorded " + std::to_string(recorded.width) + "x" +
               std::to_string(recorded.height);
    size_t offBy2 = 0, offBy8 = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.bgra.size(); i += 4) {
        // The largest difference of the four channels stands for the pixel, so a pixel is counted
        // once however many channels are off. One that is off by more than 8 is in both counts.
        int diff = 0;
        for (int c = 0; c < 4; ++c)
            diff = std::max(diff, std::abs(int(actual.bgra[i + c]) - int(recorded.pixels[i + c])));
        offBy2 += diff > 2;
        offBy8 += diff > 8;
        worst = std::max(worst, diff);
    }
    const size_t pixels = actual.bgra.size() / 4;
    // One pixel in a thousand, in whole numbers: the 260 x 110 picture has 28600 pixels and may
    // have 28 off by more than 2, a 60 x 24 one has 1440 and may have 1.
    if (offBy8 == 0 && offBy2 * 1000 <= pixels)
        return "";
    return std::to_string(offBy2) + " of " + std::to_string(pixels) +
           " pixels off by more than 2, " + std::to_string(offBy8) + " by more than 8, at most " +
           std::to_string(worst);
}

// The name is the file name without its ending and must be unique among the tests, or recording
// one picture would replace another. The ASSERTs in here leave only this function; the calling
// test goes on to its next picture.
void Check(const std::string& name, TextField& field) {
    const Picture actual = Render(field);
    const std::string path = ImageFolder + name + ".png";
    if (updating()) {
        const std::vector<uint8_t> png = EncodePng(actual);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        ASSERT_TRUE(out.good()) << path;
        // A recording run ends here without comparing, so it says nothing about whether the text
        // looks right.
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A missing picture is a failure and is not recorded on the fly, so a new test needs an update
    // run first.
    ASSERT_TRUE(in) << "no recorded picture " << path;
    // With parentheses in place of the braces this would declare a function.
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    // Comparing the message with an empty string puts the reason into the test's output.
    EXPECT_EQ(Compare(actual, DecodePng(png)), "") << name;
}

// The default format is set before the markup, which lies over it. The three channels of the
// colour differ by more than the tolerance, so red and blue swapped would show.
TextField Field(double width, double height, const std::string& markup, bool wrap = true) {
    TextField field;
    field.setWidth(width);
    field.setHeight(height);
    field.setWordWrap(wrap);
    TextFormat format;
    format.color = 0x203050;
    field.setDefaultTextFormat(format);
    field.setHtmlText(markup);
    return field;
}

// Straight alpha loses at most one step of a premultiplied channel, well inside the tolerance;
// a text moved by one pixel, or a different glyph, is far outside it.
TEST(TextGoldenImageTest, ThePngRoundTripPassesAndAChangedTextFails) {
    TextField field = Field(60, 24, "Gem");
    const Picture p = Render(field);
    const DecodedImage back = DecodePng(EncodePng(p));
    ASSERT_EQ(back.pixels.size(), p.bgra.size());
    for (size_t i = 0; i < p.bgra.size(); ++i)
        ASSERT_LE(std::abs(int(back.pixels[i]) - int(p.bgra[i])), 1) << i;
    EXPECT_EQ(Compare(p, back), "");

    TextField other = Field(60, 24, "Gen");
    EXPECT_NE(Compare(Render(other), back), "");
    TextField moved = Field(60, 24, "Gem");
    TextFormat indented = moved.defaultTextFormat();
    indented.indent = 1;
    moved.setDefaultTextFormat(indented);
    // The text is set after the indent, in the same order as in Field.
    moved.setText("Gem");
    EXPECT_NE(Compare(Render(moved), back), "");
    // The actual size is named first and the recorded one second; no pixel is compared.
    TextField narrower = Field(59, 24, "Gem");
    EXPECT_EQ(Compare(Render(narrower), back), "size 59x24, recorded 60x24");
}

TEST(TextGoldenImageTest, Sizes) {
    TextField field = Field(260, 110,
                            "<font size='8'>Gemvale at 8</font><br><font size='12'>Gemvale at "
                            "12</font><br><font size='18'>Gemvale at 18</font><br><font "
                            "size='30'>Gemvale at 30</font>");
    Check("sizes", field);
}

TEST(TextGoldenImageTest, WrapAtSpacesHyphensAndIdeographs) {
    // The last word is wider than the field and offers no place to break, so it has to be split
    // inside.
    TextField field =
        Field(120, 150,
              "A sentence wraps at its spaces, after well-known hyphens and "
              "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8"
              "\xAD\xE6\x96\x87 between ideographs; Supercalifragilisticexpialidocious is cut.");
    Check("wrap", field);
}

TEST(TextGoldenImageTest, Alignment) {
    TextField field =
        Field(170, 100,
              "<p align='left'>Left</p><p align='center'>Center</p><p align='right'>Right</p><p "
              "align='justify'>Justified text spreads its words over the whole line</p>");
    Check("alignment", field);
}

TEST(TextGoldenImageTest, DownscaledAndUpscaled) {
    const char* markup = "<font size='20'>Downscaled <b>text</b></font>";
    TextField down = Field(200, 34, markup, false);
    down.setScale(0.45);
    Check("downscale", down);
    // At scale 2 the 100 x 20 field becomes a picture of 200 x 40, while its width and height stay
    // in unscaled units.
    TextField up = Field(100, 20, "Prescale <i>two</i>", false);
    up.setScale(2);
    Check("prescale-2", up);
}

TEST(TextGoldenImageTest, DropShadows) {
    TextField field = Field(180, 50, "<font size='30' color='#FFC040'><b>Shadow</b></font>");
    // A filter with nothing set, so this picture changes whenever a default of DropShadowFilter
    // does.
    field.setFilters({DropShadowFilter{}});
    Check("shadow", field);
    DropShadowFilter inner;
    inner.inner = true;
    inner.distance = 2;
    inner.blurX = inner.blurY = 2;
    inner.color = 0x802000;
    // Angle 0 and distance 6 move this shadow six pixels to the right and none down, and without
    // blur its edge stays as sharp as the text.
    DropShadowFilter red;
    red.angle = 0;
    red.distance = 6;
    red.blurX = red.blurY = 0;
    red.color = 0xFF0000;
    red.alpha = 0.5;
    field.setFilters({inner, red});
    Check("shadow-inner-and-sharp", field);
}

TEST(TextGoldenImageTest, Markup) {
    TextField field =
        Field(240, 70,
              "<b>bold</b> <i>italic</i> <u>underlined</u> <b><i>both</i></b><br><font "
              "color='#2080FF'>blue</font> <font face='Sans Bold' size='20'>face</font> "
              "&amp; &lt;entities&gt; <unknown>ignored</unknown>");
    Check("markup", field);
}

TEST(TextGoldenImageTest, ShapedRightToLeftLines) {
    // Wrapping is off, so the br tag makes the only line break.
    TextField field = Field(
        200, 50,
        "<font size='16'>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D<br>"
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9"
        "\x84\xD9\x85</font>",
        false);
    Check("rtl", field);
}

}  // namespace
}  // namespace kestrel::platform
