#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BundleRig.h"
#include "bundle/audio/AudioBundle.h"
#include "bundle/audio/AudioSample.h"
#include "bundle/resource/AudioBundleResource.h"
#include "bundle/resource/BundleItemKind.h"
#include "display/text/Text.h"
#include "support/AudioBundleWriter.h"

namespace kestrel {
namespace {

using testing::BundleRef;
using testing::ResourceBundleWriter;

class ResourceBundleTest : public bundle_testing::BundleRig {
protected:
    std::vector<std::string> errors(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : log.at("error"))
            if (line.sender == sender)
                out.push_back(line.text);
        return out;
    }
    // Runs a load to its end: the queued read, the promise passes and the parse.
    PromisePtr load(const std::string& path) {
        PromisePtr done = ResourceBundle::Load(context(), Path::FromString(path));
        Frame();
        Frame();
        return done;
    }
};

// A bundle of every kind this build makes: the objects exist, loadable resources are in the
// registry, and the names are where their kinds go.
TEST_F(ResourceBundleTest, RegistersTexturesImagesGroupsAndSounds) {
    ResourceBundleWriter w;
    const BundleRef texture = w.texture("ui/bg.png", true);
    const BundleRef image = w.image("photo");
    const BundleRef audioBundle = w.audioBundle("sfx");
    const BundleRef click = w.sound(1, audioBundle, "click");
    const BundleRef inner = w.group({image});
    // The sound is no loadable resource: a group leaves it out.
    const BundleRef group = w.group({texture, click, inner, audioBundle, texture});
    w.symbol("Bg", texture);
    w.symbol("Photo", image);
    w.symbol("UI", group);
    w.symbol("Click", click);
    w.symbol("Sfx", audioBundle);
    w.symbol("Bg again", texture);
    ResourceBundle::parse(context(), w.content());

    // Textures, images, two groups and the audio bundle; the sample is no loadable resource.
    EXPECT_EQ(registry.size(), 5u);
    const std::shared_ptr<TextureResource> bg = textures.getTexture("Bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->describe(), "texture:ui/bg.png");
    // One item under two names is one object.
    EXPECT_EQ(textures.getTexture("Bg again"), bg);
    ASSERT_TRUE(images.getImage("Photo"));
    EXPECT_EQ(images.getImage("Photo")->describe(), "image:photo");

    const std::shared_ptr<ResourceTag> ui = tags.findTag("UI");
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->name(), "bundle@" + std::to_string(w.offsetOf(group) + 4));
    EXPECT_EQ(ui->userName(), "UI");
    ASSERT_EQ(ui->resources().size(), 4u);
    EXPECT_EQ(ui->resources()[0], bg);
    EXPECT_EQ(ui->resources()[3], bg);
    const auto* nested = dynamic_cast<const ResourceTag*>(ui->resources()[1].get());
    ASSERT_TRUE(nested);
    // A group no symbol names keeps its internal name and stays out of the tag set.
    EXPECT_EQ(nested->userName(), nested->name());
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(nested->resources().at(0), images.getImage("Photo"));
    EXPECT_EQ(ui->resources()[2]->describe().rfind("kestrel::AudioBundle@", 0), 0u);

    const auto sample = std::dynamic_pointer_cast<AudioSample>(audio.findSample("Click"));
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->id(), "click");
    EXPECT_EQ(sample->mode(), AudioSampleMode::Prefetch);
    ASSERT_TRUE(sample->bundle());
    EXPECT_EQ(sample->bundle()->reference(), "sfx");
    // An audio bundle is stored under no name.
    EXPECT_FALSE(audio.findSample("Sfx"));
}

// A text field's instances take its format's properties and its own text, box, line breaks and
// wrap, also as the children of a compound; the format is registered under its own name.
TEST_F(ResourceBundleTest, TextFieldsAndTextFormatsAreMadeLinkedAndRegistered) {
    ResourceBundleWriter w;
    const BundleRef format = w.textFormat("Sans Bold", 18.5f, 0x123456);
    const BundleRef label = w.textField(format, "Hello \xC3\xA9", 120.25f, 30, true, false);
    const BundleRef note = w.textField(format, "", 10, 12, false, true);
    testing::BundleWriterChild named = testing::Child(note);
    named.name = "note";
    w.symbol("ui.panel", w.compound({testing::Child(label), named}));
    w.symbol("ui.label", label);
    w.symbol("ui.title", format);
    ResourceBundle::parse(context(), w.content());

    EXPECT_EQ(registry.size(), 0u);
    const TextFormatPtr title = display.findTextFormat("ui.title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, "Sans Bold");
    EXPECT_EQ(title->size, 18.5);
    EXPECT_EQ(title->color, 0x123456u);
    EXPECT_EQ(title->align, "center");
    // Only the font, size, colour and alignment are set; the rest is left to the defaults.
    platform::TextFormat expected;
    expected.font = "Sans Bold";
    expected.size = 18.5;
    expected.color = 0x123456;
    expected.align = "center";
    EXPECT_EQ(*title, expected);
    EXPECT_FALSE(display.findTextFormat("Text.Default"));

    DisplayObjectRef first = display.create("ui.label");
    DisplayObjectRef second = display.create("ui.label");
    auto* text = dynamic_cast<Text*>(first.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "Hello \xC3\xA9");
    EXPECT_EQ(text->width(), 120.25);
    EXPECT_EQ(text->height(), 30);
    EXPECT_TRUE(text->style()->multiline);
    EXPECT_FALSE(text->style()->wordWrap);
    // The style holds the registered format object itself, not a copy of it.
    EXPECT_EQ(text->style()->format, title);
    EXPECT_EQ(dynamic_cast<Text&>(*second).style(), text->style());

    DisplayObjectRef panel = display.create("ui.panel");
    auto* inLabel = dynamic_cast<Text*>(panel->firstChild());
    ASSERT_NE(inLabel, nullptr);
    EXPECT_EQ(inLabel->style(), text->style());
    auto* inNote = dynamic_cast<Text*>(inLabel->nextSibling());
    ASSERT_NE(inNote, nullptr);
    EXPECT_EQ(inNote->name(), "note");
    EXPECT_EQ(inNote->getText(), "");
    EXPECT_EQ(inNote->height(), 12);
    EXPECT_FALSE(inNote->style()->multiline);
    EXPECT_TRUE(inNote->style()->wordWrap);
    EXPECT_EQ(inNote->style()->format, title);
    EXPECT_NE(inNote->style(), text->style());
    for (DisplayObjectRef* object : {&first, &second, &panel})
        (*object)->dispose();
}

TEST_F(ResourceBundleTest, AFormatNamedTextDefaultBecomesTheDefaultFormat) {
    const TextFormatPtr defaults = display.getDefaultTextFormat();
    ResourceBundleWriter w;
    const BundleRef format = w.textFormat("Serif", 14, 0xFF0000);
    w.symbol("Text.Default", format);
    ResourceBundle::parse(context(), w.content());
    EXPECT_EQ(display.getDefaultTextFormat(), defaults);
    EXPECT_EQ(defaults->font, "Serif");
    EXPECT_EQ(defaults->size, 14);
    EXPECT_EQ(defaults->color, 0xFF0000u);
    EXPECT_EQ(defaults->align, "center");
    EXPECT_NE(display.findTextFormat("Text.Default"), defaults);
}

TEST_F(ResourceBundleTest, ASecondBundleWithATakenGroupNameFailsAtThatName) {
    ResourceBundleWriter first;
    first.symbol("UI", first.group({}));
    ResourceBundle::parse(context(), first.content());

    ResourceBundleWriter second;
    second.symbol("Bg", second.texture("bg"));
    second.symbol("UI", second.group({}));
    second.symbol("Photo", second.image("photo"));
    EXPECT_EQ(parseError(second), "bundle.duplicate_tag: Duplicate tag name 'UI'");
    // The names bound before it stay; the later ones were never reached.
    EXPECT_TRUE(textures.getTexture("Bg"));
    EXPECT_FALSE(images.getImage("Photo"));
    EXPECT_EQ(tags.findTag("UI")->userName(), "UI");
    // Nothing is rolled back: the second bundle's resources stay registered.
    EXPECT_EQ(registry.size(), 4u);
}

TEST_F(ResourceBundleTest, AnImageNameIsRegisteredOnce) {
    ResourceBundleWriter w;
    w.symbol("Photo", w.image("a"));
    w.symbol("Photo", w.image("b"));
    EXPECT_EQ(parseError(w), "duplicate_image_name: Duplicate image name Photo");
    EXPECT_EQ(images.getImage("Photo")->reference, "a");
}

TEST_F(ResourceBundleTest, LoadReadsInflatesAndParsesTheFile) {
    ResourceBundleWriter w;
    w.symbol("Bg", w.texture("bg"));
    fs.files["/bundle/ui.res"] = w.file();
    PromisePtr done = ResourceBundle::Load(context(), Path::FromString("/bundle/ui.res"));
    // Nothing happens before the queue's next drain.
    EXPECT_FALSE(textures.getTexture("Bg"));
    Frame();
    Frame();
    EXPECT_EQ(done->status(), Promise::StatusFulfilled);
    EXPECT_TRUE(textures.getTexture("Bg"));
    EXPECT_TRUE(errors("bundle").empty());
}

TEST_F(ResourceBundleTest, AFailedLoadLogsOnceAndStillResolves) {
    ResourceBundleWriter dxt;
    dxt.symbol("Bg", dxt.texture("bg", false, "dxt5"));
    fs.files["/bundle/dxt.res"] = dxt.file();
    fs.files["/bundle/raw.res"] = dxt.content();
    ResourceBundleWriter big;
    big.symbol("Photo", big.image(std::string(60000, 'x')));
    fs.files["/bundle/big.res"] = big.file();

    const struct {
        const char* path;
        size_t cap;
        std::string error;
    } cases[] = {
        {"/bundle/missing.res", Zlib::DefaultInflateCap, "Bundle loading failed: not_found"},
        {"/bundle/dxt.res", Zlib::DefaultInflateCap,
         "Bundle loading failed: bundle.invalid_texture_format: Invalid texture format dxt5 for "
         "texture bg\n"},
        {"/bundle/raw.res", Zlib::DefaultInflateCap,
         "Bundle loading failed: Error: zlib: invalid distance too far back at input byte 4\n"},
        {"/bundle/big.res", 50000,
         "Bundle loading failed: Error: zlib: data inflates beyond the limit of 50000 bytes\n"},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        ResourceBundleContext ctx = context();
        ctx.inflateCap = c.cap;
        PromisePtr done = ResourceBundle::Load(ctx, Path::FromString(c.path));
        Frame();
        Frame();
        EXPECT_EQ(done->status(), Promise::StatusFulfilled) << c.path;
        EXPECT_EQ(errors("bundle"), std::vector<std::string>{c.error}) << c.path;
    }
    EXPECT_EQ(registry.size(), 0u);
}

// The web build's MP3 decoding is tested with the audio bundles themselves.
#ifndef __EMSCRIPTEN__
TEST_F(ResourceBundleTest, AnAudioBundleLoadsThroughItsGroupAndUnloadsByPolicy) {
    ResourceBundleWriter w;
    const BundleRef sfx = w.audioBundle("sfx");
    const BundleRef click = w.sound(0, sfx, "click");
    w.symbol("Sfx", w.group({sfx}));
    w.symbol("Click", click);
    w.symbol("Boom", w.sound(2, sfx, "boom"));
    ResourceBundle::parse(context(), w.content());
    const ByteArray tone = audio_testing::FixtureBytes("tone440.mp3");
    fs.files["/bundle/sfx.mp3.audio"] =
        testing::AudioBundleBytes({{"click", tone}, {"other", tone}}, 3);

    const std::shared_ptr<ResourceTag> tag = tags.findTag("Sfx");
    const auto sample = std::dynamic_pointer_cast<AudioSample>(audio.findSample("Click"));
    const auto boom = std::dynamic_pointer_cast<AudioSample>(audio.findSample("Boom"));
    ASSERT_TRUE(tag && sample && boom);
    tag->addLoadRequest();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(tag->getStatus(), LoadableResourceStatus::Ready());
    const LoadableResourcePtr& bundle = tag->resources().at(0);
    EXPECT_EQ(bundle->getStatus(), LoadableResourceStatus::Ready());
    EXPECT_TRUE(sample->getSound());
    EXPECT_FALSE(boom->getSound());

    // This registry does not unload: the sounds and the status stay.
    tag->removeLoadRequest();
    EXPECT_TRUE(sample->getSound());
    EXPECT_EQ(bundle->getStatus(), LoadableResourceStatus::Ready());

    // One that unloads takes them, and the bundle is released.
    ResourceRegistry unloading{true};
    auto resource = std::make_shared<AudioBundleResource>(fs, unloading, "sfx");
    auto mine = std::make_shared<AudioSample>("click", AudioSampleMode::Sync);
    mine->bind(resource->bundle());
    resource->addLoadRequest();
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_EQ(resource->getStatus(), LoadableResourceStatus::Ready());
    EXPECT_TRUE(mine->getSound());
    resource->removeLoadRequest();
    EXPECT_FALSE(mine->getSound());
    EXPECT_EQ(resource->getStatus(), LoadableResourceStatus::Released());
    // The next request reads and decodes the file again.
    resource->addLoadRequest();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(resource->getStatus(), LoadableResourceStatus::Ready());
    EXPECT_TRUE(mine->getSound());
    // A reset drops a load still on its way: the status stays as it was.
    resource->removeLoadRequest();
    resource->addLoadRequest();
    resource->reset();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(resource->getStatus(), LoadableResourceStatus::Released());
    EXPECT_FALSE(mine->getSound());
}
#endif

}  // namespace
}  // namespace kestrel
