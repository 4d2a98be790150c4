/*
 * Follows textures and images from their loaders up to the resources and managers that own them. A
 * TextureProvider runs a loader against the render device and holds the resulting id, where 0
 * means no texture; a resource wraps that in load requests and a status, and a manager finds
 * resources by name. The tests drain the promise queue after each step and move the device between
 * lost and acquired contexts, or hold back reads, to reach the states in between. Failed loads end
 * in a log line and an empty result, so log and id are checked together.
 */
#include <gtest/gtest.h>

#include "app/Platform.h"
#include "display/resource/ResourceRegistry.h"
#include "display/texture/BitmapFileTextureLoader.h"
#include "display/texture/BitmapInmemTextureLoader.h"
#include "display/texture/ExternalTextureLoader.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureLoaderFactory.h"
#include "display/texture/TextureManager.h"
#include "display/texture/TextureProvider.h"
#include "display/texture/TextureRig.h"
#include "error/KestrelError.h"
#include "render/RenderDeviceTexture.h"

namespace kestrel {
namespace {

using testsupport::TextureRig;

class TextureTest : public TextureRig {
protected:
    std::shared_ptr<TextureProvider> fileTexture(const std::string& path, bool pot = false) {
        return std::make_shared<TextureProvider>(
            device, std::make_shared<BitmapFileTextureLoader>(fs, Path::FromString(path), 1, pot));
    }
    // Keeps only lines sent by "bitmap-texture", so warnings from other parts do not disturb the
    // exact comparisons.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& line : log.at("warning"))
            if (line.sender == "bitmap-texture")
                out.push_back(line.text);
        return out;
    }
    // Answers every flag with no value, so a registry built with it gets nothing from flags and
    // depends on its constructor argument.
    static ResourceRegistry::FlagReader noFlags() {
        return [](const std::string&) { return std::optional<Value>(); };
    }
};

TEST_F(TextureTest, AFileTextureIsMadeAtTheBitmapsOwnSize) {
    addPng("/bundle/a.png", 5, 3);
    // The pot argument changes the texture type but not the size: 5x3 stays 5x3 in both rounds and
    // is not rounded up to 8x4.
    for (bool pot : {false, true}) {
        auto texture = fileTexture("/bundle/a", pot);
        EXPECT_EQ(outcome(texture->load()), "ok true");
        ASSERT_NE(texture->texture_id(), 0);
        EXPECT_EQ(device.get_texture_width(texture->texture_id()), 5);
        EXPECT_EQ(device.get_texture_height(texture->texture_id()), 3);
        RenderDeviceTexture* record = device.texture_record(texture->texture_id());
        EXPECT_EQ(record->debug_marker, "/bundle/a");  // the loader's path, not the file
        EXPECT_EQ(record->type,
                  pot ? RenderDeviceTexture::TYPE_2D : RenderDeviceTexture::TYPE_RECTANGLE);
        texture->dispose();
    }
}

TEST_F(TextureTest, AnImageLargerThanTheDevicesTexturesFailsWithTheWarningAndGivesZero) {
    // The limit is inclusive: a side of 64 still makes a texture and 65 does not. The message
    // names 64, so the device's limit reaches the decoder in place of its usual one.
    gpu.setMaxTextureSize(64);
    addPng("/bundle/wide.png", 65, 1);
    addPng("/bundle/fits.png", 64, 2);
    auto wide = fileTexture("/bundle/wide.png");
    EXPECT_EQ(outcome(wide->load()), "ok ?");  // false: loaded nothing
    EXPECT_EQ(wide->texture_id(), 0);
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "Failed to load /bundle/wide.png: PNG image of 65x1 has a side "
                              "above 64"}));
    auto fits = fileTexture("/bundle/fits.png");
    fits->load();
    Promise::ProcessAll();
    EXPECT_NE(fits->texture_id(), 0);
}

TEST_F(TextureTest, AMissingFileGivesZeroWithTheWarning) {
    auto texture = fileTexture("/bundle/none");
    texture->load();
    Promise::ProcessAll();
    EXPECT_EQ(texture->texture_id(), 0);
    // The warning names the path as it was asked for, without the extension the loader tried.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Failed to load /bundle/none: not_found"}));
    EXPECT_EQ(texture->state(), ResourceBase::STATE_UNLOADED);
}

TEST_F(TextureTest, ATextureArrivingAfterDisposeIsDestroyedAtOnce) {
    addPng("/bundle/a.png", 2, 2);
    fs.deferred = true;
    auto texture = fileTexture("/bundle/a.png");
    texture->load();
    Promise::ProcessAll();
    // The read is still held back here, so the provider is disposed before any bitmap exists. What
    // the delivery brings afterwards has no owner and must not stay on the device.
    texture->dispose();
    fs.deliver();
    Promise::ProcessAll();
    EXPECT_EQ(texture->texture_id(), 0);
    // The id it was given is free again: the next texture takes it.
    int32_t next = device.create_texture_rectangle(1, 1, RenderDevice::TEXTURE_FORMAT_BGRA, false);
    // Two live textures cannot share an id, so getting 1 shows that no earlier texture still holds
    // it.
    EXPECT_EQ(next, 1);
}

TEST_F(TextureTest, ALoadFinishingWithoutAContextGivesZeroAndLoadsAgainLater) {
    addPng("/bundle/a.png", 2, 2);
    fs.deferred = true;
    auto texture = fileTexture("/bundle/a.png");
    texture->load();
    Promise::ProcessAll();
    // The context goes while the bytes are on their way, so the delivered bitmap finds no device
    // to make a texture on.
    device.on_context_lost();
    fs.deliver();
    Promise::ProcessAll();
    EXPECT_EQ(texture->texture_id(), 0);
    // Reads must answer directly again before the context returns: acquiring it starts the reload
    // without another load() call, and the single drain below has to finish it.
    fs.deferred = false;
    device.on_context_acquired(gpu);
    Promise::ProcessAll();
    EXPECT_NE(texture->texture_id(), 0);
}

TEST_F(TextureTest, TheInMemoryLoaderKeepsItsBitmapForEveryContext) {
    Bitmap bitmap{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}};
    auto loader = std::make_shared<BitmapInmemTextureLoader>("blank", bitmap);
    auto texture = std::make_shared<TextureProvider>(device, loader);
    texture->load();
    Promise::ProcessAll();
    ASSERT_NE(texture->texture_id(), 0);
    EXPECT_EQ(device.texture_record(texture->texture_id())->debug_marker, "blank");
    device.on_context_lost();
    // Checked without a drain: losing the context makes the id 0 immediately, since the old one
    // means nothing to the next context.
    EXPECT_EQ(texture->texture_id(), 0);
    device.on_context_acquired(gpu);
    Promise::ProcessAll();
    EXPECT_NE(texture->texture_id(), 0);
    // 2 * 1 pixels of four bytes are 8 bytes. They are still there after two textures were made,
    // because the loader has no file to read them from again.
    EXPECT_EQ(loader->bitmap().pixels.size(), 8u);
    // An inactive device gives 0.
    RenderDevice idle;
    EXPECT_EQ(outcome(loader->load(idle)), "ok 0");
}

TEST_F(TextureTest, FormatsOtherThanBgraAreRefusedAndTheFactoryFollowsThePlatformFlag) {
    try {
        BitmapFileTextureLoader(fs, Path::FromString("/a.png"), 2, false);
        // Reached only if the constructor accepted format 2; the refusal comes on construction,
        // before any load.
        ADD_FAILURE();
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.why(), "invalid format");
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<BitmapFileTextureLoader>(
        TextureLoaderFactory::Create(fs, Path::FromString("/bundle/a"), 1, false)));
    // The flag is static and shared by every test in the process, so it is set back to false
    // below.
    Platform::UseExternalImageLoader = true;
    EXPECT_TRUE(std::dynamic_pointer_cast<ExternalTextureLoader>(
        TextureLoaderFactory::Create(fs, Path::FromString("/bundle/a"), 1, false)));
    Platform::UseExternalImageLoader = false;
}

TEST_F(TextureTest, TextureResourcesAreReadyAfterTheirLoadAndUnloadOnlyWhereAllowed) {
    addPng("/bundle/a.png", 2, 2);
    struct Case {
        bool unloadable;
        const char* path;
        bool loaded;
        const LoadableResourceStatus* afterRelease;
    };
    // Ready means the load is over, not that it worked: the missing file in the third case is
    // Ready too, with texture id 0. Status values are compared by pointer, so each one is a single
    // shared object.
    for (const Case& c : {Case{false, "/bundle/a", true, LoadableResourceStatus::Ready()},
                          Case{true, "/bundle/a", true, LoadableResourceStatus::Released()},
                          Case{false, "/bundle/none", false, LoadableResourceStatus::Ready()}}) {
        // Declared before the resource that refers to it, so it is destroyed after it.
        ResourceRegistry registry(c.unloadable, noFlags());
        TextureResource resource(device, fs, registry, "GameField.A", Path::FromString(c.path), 1,
                                 false);
        EXPECT_EQ(resource.describe(), "texture:GameField.A");
        resource.addLoadRequest();
        // Asking for the load only queues it; there is no status until the drain below.
        EXPECT_EQ(resource.getStatus(), nullptr);
        Promise::ProcessAll();
        EXPECT_EQ(resource.getStatus(), LoadableResourceStatus::Ready());
        EXPECT_EQ(resource.getTexture()->texture_id() != 0, c.loaded);
        resource.removeLoadRequest();
        EXPECT_EQ(resource.getStatus(), c.afterRelease);
        // The id survives the release only if it was loaded and the registry does not unload: case
        // one keeps it, case two drops it to 0, and case three never had one.
        EXPECT_EQ(resource.getTexture()->texture_id() != 0, c.loaded && !c.unloadable);
        resource.reset();
        EXPECT_EQ(resource.getTexture(), nullptr);
    }
}

TEST_F(TextureTest, ImagesLoadOnceAndAreReadyEitherWay) {
    addPng("/bundle/ui/icon.png", 4, 2);
    ImageResource image(fs);
    // The reference is relative and bare; it leads to /bundle/ui/icon.png.
    image.reference = "ui/icon";
    image.addLoadRequest();
    Promise::ProcessAll();
    EXPECT_EQ(image.getStatus(), LoadableResourceStatus::Ready());
    ASSERT_NE(image.getBitmap(), nullptr);
    EXPECT_EQ(image.getBitmap()->width, 4);
    auto traces = log.at("trace");
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back().text, "Image ui/icon loaded as a 4x2 PNG");
    // Releases keep the bitmap; a later request loads nothing.
    image.removeLoadRequest();
    // With the files gone, a second read could only fail, so the bitmap still being there shows
    // that the new request used what was kept.
    fs.files.clear();
    image.addLoadRequest();
    Promise::ProcessAll();
    EXPECT_NE(image.getBitmap(), nullptr);
    image.reset();
    EXPECT_EQ(image.getBitmap(), nullptr);

    ImageResource missing(fs);
    missing.reference = "none";
    missing.addLoadRequest();
    Promise::ProcessAll();
    EXPECT_EQ(missing.getStatus(), LoadableResourceStatus::Ready());
    EXPECT_EQ(missing.getBitmap(), nullptr);
    // One error for the whole test: reading ui/icon again after the files were cleared would have
    // logged a second.
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].text, "Failed to load image none: not_found");
}

TEST_F(TextureTest, ManagersRegisterByName) {
    ImageManager images;
    images.registerImage("ui.icon", std::make_shared<ImageResource>(fs));
    try {
        // A second image under a taken name throws, and the first stays registered, as the last
        // check of the test shows.
        images.registerImage("ui.icon", std::make_shared<ImageResource>(fs));
        ADD_FAILURE();
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(), "duplicate_image_name: Duplicate image name ui.icon");
    }
    ResourceRegistry registry(false, noFlags());
    TextureManager textures;
    auto first = std::make_shared<TextureResource>(device, fs, registry, "a",
                                                   Path::FromString("/bundle/a"), 1, false);
    auto second = std::make_shared<TextureResource>(device, fs, registry, "b",
                                                    Path::FromString("/bundle/b"), 1, false);
    textures.addTexture("GameField.OmniLink", first);
    // Textures differ from images here: the same name again replaces the earlier entry without an
    // error.
    textures.addTexture("GameField.OmniLink", second);
    EXPECT_EQ(textures.getTexture("GameField.OmniLink"), second);
    textures.reset();
    EXPECT_EQ(textures.getTexture("GameField.OmniLink"), nullptr);
    // reset() reaches the resource as well as the name table: the test still holds second, yet it
    // has no texture.
    EXPECT_EQ(second->getTexture(), nullptr);
    EXPECT_NE(images.getImage("ui.icon"), nullptr);
}

}  // namespace
}  // namespace kestrel
