// The spinner picture drawn on OpenGL ES 3 over EGL (llvmpipe) with the demo store's numbered
// avatar atlas: in a 64 × 64 box it fills the disc of radius 32 with its cell (cell 11 for the
// draws 0.3 and 0.15: column 2, row 1), and leaves the corners outside the disc as they were.
// GEMVALE_SHOT_DIR, when set, receives the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/resource/ResourceRegistry.h"
#include "display/texture/TextureManager.h"
#include "display/texture/TextureResource.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/KestrelError.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/match/opponent/AvatarSpinnerImage.h"
#include "match3/model/match/opponent/AvatarSpinnerResources.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "platform/egl/EglGpuContext.h"
#include "promise/Promise.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace match3 {
namespace {

// The target is square and the picture's box is the same size, so the disc touches all four edges
// and only the corners lie outside it.
constexpr int32_t Side = 64;

// A file of the demo store by its name in the store's index.
kestrel::ByteArray StoreFile(const std::string& name) {
    // The index holds pairs of hash and path separated by whitespace. The content sits in a folder
    // named by the hash's first two characters, under the rest of the hash, so a hash "ab12" is
    // read from "ab/12".
    const std::string root = std::string(GEMVALE_TEST_DATA) + "/match-store/index/";
    std::ifstream list(root + "list");
    std::string hash, path;
    while (list >> hash >> path)
        if (path == name) {
            std::ifstream file(root + hash.substr(0, 2) + "/" + hash.substr(2), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            return kestrel::ByteArray::fromString(bytes.str());
        }
    // A name the index lacks gives an empty array, not an error, so the caller has to check the
    // length.
    return kestrel::ByteArray();
}

// Runs the picture through real layout, rendering and read-back without the application's frame
// driver, so each step a frame would do is called by hand in order: context, atlas, tree update,
// prerender, render.
TEST(AvatarSpinnerImageGpuTest, TheCellFillsTheDiscAndTheCornersStayClear) {
#if defined(GEMVALE_ASAN)
    GTEST_SKIP() << "an EGL context of its own is not leak-checked";
#endif
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Promises and the colour stack are shared by the whole process, so leftovers of an earlier
    // test are dropped before anything here uses them.
    kestrel::Promise::ResetForTesting();
    kestrel::ColorStack::Instance().clear();
    // Fixes the random numbers before the picture is made, since the cell and the expected hue
    // further down depend on them.
    kestrel::testing::SequenceRandom random({0.3, 0.15});
    kestrel::platform::EglRenderHost host;
    // The host that was installed is kept, to be put back at the end.
    kestrel::platform::IRenderHost* previous = kestrel::platform::IRenderHost::install(&host);
    kestrel::RenderDevice device;
    device.initialize(Side, Side, 0, true);
    try {
        host.deliverDue();
    } catch (const kestrel::KestrelError& e) {
        FAIL() << e.toString();
    }
    kestrel::Promise::ProcessAll();
    ASSERT_TRUE(device.check_context());
    auto render = std::make_unique<kestrel::Render2D>(device);

    kestrel::testsupport::MemoryFileSystem files;
    files.namesAddresses = true;
    files.files["/bundle/avatar_atlas.png"] = StoreFile("bundle/avatar_atlas.png");
    // Stops here when the store has no atlas, instead of at a texture that never loads.
    ASSERT_GT(files.files["/bundle/avatar_atlas.png"].length(), 0u);
    kestrel::ResourceRegistry keeps{
        false, [](const std::string&) { return std::optional<kestrel::Value>(); }};
    auto atlas = std::make_shared<kestrel::TextureResource>(
        device, files, keeps, AvatarSpinnerImage::AtlasName,
        kestrel::Path::FromString("/bundle/avatar_atlas"), 1, false);
    // The load settles through promises, so they are drained before the texture id is checked and
    // the atlas is registered.
    atlas->addLoadRequest();
    kestrel::luatest::Drain();
    ASSERT_NE(atlas->getTexture()->texture_id(), 0);
    kestrel::TextureManager textures;
    textures.addTexture(AvatarSpinnerImage::AtlasName, atlas);

    kestrel::DisplayRef<kestrel::DisplayObject> root =
        kestrel::DisplayObject::Make<kestrel::DisplayObject>();
    kestrel::DisplayRef<AvatarSpinnerImage> picture =
        kestrel::DisplayObject::Make<AvatarSpinnerImage>(
            &textures, std::make_shared<AvatarSpinnerResources>(device), AvatarSize::Normal);
    root->appendChild(picture.get());
    auto block = std::make_shared<kestrel::FixedBlock>(root.get());
    block->setRight(Side);
    block->setBottom(Side);
    picture->assignBlock(block);
    // Layout happens in the update, even with no time passing: half the smaller side of a 64 by 64
    // box gives the radius 32.
    kestrel::DisplayObjectUpdateList::Update(root.get(), 0);
    EXPECT_EQ(picture->cellColumn(), 2);
    EXPECT_EQ(picture->cellRow(), 1);
    EXPECT_EQ(picture->radius(), Side / 2);

    device.begin();
    // Opaque black makes pixels the picture leaves alone easy to tell from the hue and the white
    // digits.
    device.clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
    ASSERT_TRUE(render->begin());
    render->setOrtho2D(0, 0, Side, Side);
    render->prerender(root.get());
    render->render(root.get());
    render->end();
    const kestrel::Bitmap shot = device.present_for_screenshot();
    ASSERT_EQ(shot.width, Side);

    if (const char* dir = std::getenv("GEMVALE_SHOT_DIR")) {
        std::vector<uint8_t> rgba(shot.pixels.size());
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // The shot is in B, G, R, A order and the PNG needs R, G, B, A, so the first and third
            // bytes swap.
            rgba[i] = shot.pixels[i + 2];
            rgba[i + 1] = shot.pixels[i + 1];
            rgba[i + 2] = shot.pixels[i];
            rgba[i + 3] = shot.pixels[i + 3];
        }
        const std::vector<uint8_t> png = testing_support::WritePng(Side, Side, rgba);
        std::ofstream(std::string(dir) + "/avatar-spinner.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    const auto pixel = [&](int32_t x, int32_t y) {
        // Four bytes a pixel, row by row: (6, 32) starts at byte (32 * 64 + 6) * 4 = 8216. Alpha
        // is left out of the result.
        const uint8_t* p = &shot.pixels[static_cast<size_t>(y * Side + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The corners lie outside the disc: the clear's black.
    for (const auto& [x, y] : {std::pair{1, 1}, {62, 1}, {1, 62}, {62, 62}})
        EXPECT_EQ(pixel(x, y), (std::vector<int>{0, 0, 0})) << x << "," << y;
    // Inside, left of the digits: cell 11's hue, 110 degrees (R 83, G 200, B 60), as B, G, R.
    const std::vector<int> tile = pixel(6, 32);
    // The sampled pixel's centre is about 25.5 from the disc's centre, well within 32, so the edge
    // does not affect its colour.
    const std::vector<int> hue = {60, 200, 83};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(tile[k], hue[k], 3) << k;
    // The digits are white.
    int white = 0;
    // This 44 by 28 window lies wholly inside the disc. Only exact white counts, so blended edges
    // of the digits add nothing.
    for (int32_t y = 18; y < 46; ++y)
        for (int32_t x = 10; x < 54; ++x)
            white += pixel(x, y) == std::vector<int>{255, 255, 255};
    EXPECT_GT(white, 40);

    // The picture and tree go first, then the atlas request and the renderer, and the previous
    // host returns last.
    picture->dispose();
    root->dispose();
    atlas->removeLoadRequest();
    render.reset();
    kestrel::platform::IRenderHost::install(previous);
}

}  // namespace
}  // namespace match3
