/*
 * Tests the avatar registry through its public calls: how ids of the form scheme:reference are
 * compared, grouped and matched to a provider, in what order the built-in ids are offered, and how
 * a picture gets from a file into a promise or a texture. The fixture's registry reads from an
 * in-memory file system and takes its random bytes from a fixed seed, so runs repeat exactly. The
 * shuffle and context-loss tests build their own registries, since they need other seeds or a
 * device with a GPU context. A test puts its pictures in place before the call that loads them.
 */
#include "match3/model/user/avatar/Avatars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "async/Async.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "platform/headless/RecordingGpuContext.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace match3 {
namespace {

// A random source whose bytes come from a seed; its uniform numbers are not to be drawn.
class SeededShuffleRandom : public kestrel::platform::IRandomSource {
public:
    explicit SeededShuffleRandom(uint32_t seed) : seed_(seed) {}
    double uniform() override {
        // Counted so that a test can show that no uniform number was drawn.
        ++uniformDraws;
        return 0.5;
    }
    // The seed goes into the first four bytes, lowest byte first, and the rest stay zero: seed
    // 0x0102 with count 6 gives 02 01 00 00 00 00. The seed does not advance, so equal calls give
    // equal bytes.
    std::vector<uint8_t> secureBytes(size_t count) override {
        std::vector<uint8_t> out(count, 0);
        // Stopping at 4 keeps the shift below 32, the width of the seed, where it would be
        // undefined; the check against count keeps short requests inside the buffer.
        for (size_t k = 0; k < count && k < 4; ++k)
            out[k] = static_cast<uint8_t>(seed_ >> (8 * k));
        return out;
    }
    int uniformDraws = 0;

private:
    uint32_t seed_;
};

class AvatarsTest : public ::testing::Test {
protected:
    SeededShuffleRandom random{1};
    kestrel::testsupport::MemoryFileSystem files;
    kestrel::RenderDevice device;
    // Declared last so that it is built after the random source, files and device, and destroyed
    // before them. The lambda hands out the address of the files member, so pictures a test adds
    // later are found too.
    std::unique_ptr<Avatars> avatars =
        Avatars::WithProviders(random, device, [this] { return &files; });
};

TEST_F(AvatarsTest, SameSourceGroupsAndBuiltinIds) {
    // For the vk rows the user id between the first and second colon decides and the link after it
    // does not: 42 with a.jpg equals 42 with b.jpg, but differs from 43 with the same a.jpg. The
    // scheme counts as well, so vk:42 and ok:42 differ.
    const struct {
        const char* id1;
        const char* id2;
        bool same;
    } sources[] = {
        {"fb:100200", "fb:100200", true},
        {"fb:100200", "fb:100201", false},
        {"vk:42:https://pics.example/a.jpg", "vk:42:https://pics.example/b.jpg", true},
        {"vk:42:https://pics.example/a.jpg", "vk:43:https://pics.example/a.jpg", false},
        {"vk:42:https://pics.example/a.jpg", "ok:42:https://pics.example/a.jpg", false},
        {"vk:https", "vk:http", true},  // both without a user id before a colon
        {"gemvale:p1", "gemvale:p2", false},
        {"gemvale:p1", "gemvale:p1", true},
        {"user:avatars/u1.png", "user:avatars/u1.png", true},
    };
    for (const auto& c : sources)
        EXPECT_EQ(avatars->isSameSource(c.id1, c.id2), c.same) << c.id1 << " / " << c.id2;

    // Built-in ids each form a group of their own, while the other schemes here put all their ids
    // in one group, written with a star.
    const struct {
        const char* id;
        const char* group;
    } groups[] = {
        {"gemvale:p3", "gemvale:p3"},
        {"gemvale:default", "gemvale:default"},
        {"vk:42:https://pics.example/a.jpg", "vk:*"},
        {"vk:7", "vk:*"},
        {"fb:100200", "fb:*"},
        {"user:avatars/u1.png", "user:*"},
    };
    for (const auto& c : groups) {
        const std::string_view id = c.id;
        const size_t colon = id.find(':');
        EXPECT_EQ(avatars->getProvider(id.substr(0, colon))
                      .toGroup(id.substr(0, colon), id.substr(colon + 1)),
                  c.group)
            << c.id;
    }

    EXPECT_TRUE(Avatars::isBuiltin(Avatars::Default));
    EXPECT_TRUE(Avatars::isBuiltin("gemvale:p17"));
    // The scheme decides, not the name after it: a bare "default" has no scheme and ":default" has
    // an empty one, so neither counts as built-in.
    EXPECT_FALSE(Avatars::isBuiltin("default"));
    EXPECT_FALSE(Avatars::isBuiltin(":default"));
    EXPECT_FALSE(Avatars::isBuiltin("fb:1"));
}

TEST_F(AvatarsTest, OnlyFacebookYandexAndGoogleNeedALinkAndAnUnknownSchemeWarns) {
    testing_support::LogCapture log;
    const struct {
        const char* id;
        bool needs;
    } cases[] = {
        {"fb:1", true},       {"yandex:a:https://x.example/p", true},
        {"google:a:b", true}, {"vk:a:b", false},
        {"ok:a:b", false},    {"my:a:b", false},
        {"y8:a:b", false},    {"gamepush:a:b", false},
        {"user:a", false},    {"gemvale:p1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(avatars->doesNeedLink(c.id), c.needs) << c.id;
    // Checked before the unknown scheme is tried, so the single warning counted below can only
    // come from that call.
    EXPECT_TRUE(log.at("warning").empty());

    // An unknown scheme gets the answer false and a warning rather than an exception.
    EXPECT_FALSE(avatars->doesNeedLink("twitter:5"));
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "avatar");
    EXPECT_EQ(warnings[0].text, "No provider for scheme twitter");
}

// One cycle through all 17 places means that no id stays where it started. An ordinary shuffle
// would also allow fixed places and shorter cycles.
TEST(AvatarsShuffleTest, EverySeedGivesOneCycleOfTheSeventeenIds) {
    std::vector<std::string> start;
    for (int i = 1; i <= 17; ++i)
        start.push_back("gemvale:p" + std::to_string(i));
    std::set<std::vector<std::string>> orders;
    kestrel::RenderDevice device;
    for (uint32_t seed = 0; seed < 1000; ++seed) {
        SeededShuffleRandom random(seed);
        Avatars avatars(random, device);
        const std::vector<std::string>& list = avatars.getSelectableList();
        // Both calls must return the same vector object, so callers see one settled order and not
        // a new shuffle each time.
        EXPECT_EQ(&list, &avatars.getSelectableList());
        ASSERT_EQ(list.size(), 17u);
        // Sorted as text, p10 comes before p2; both sides are sorted the same way, so only the set
        // of ids is compared.
        std::vector<std::string> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected = start;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected) << "seed " << seed;
        // Following the permutation from the first place visits all 17 before coming back.
        size_t at = 0;
        size_t steps = 0;
        do {
            // The id at the current place names the next place: if list[0] is gemvale:p5, the walk
            // goes on at index 4. The sorted comparison above guarantees that the id is found.
            at = static_cast<size_t>(std::find(start.begin(), start.end(), list[at]) -
                                     start.begin());
            ++steps;
        } while (at != 0 && steps <= 17);
        // An id left in the first place would end the walk after 1 step, and a shorter cycle
        // through it would also stop before 17.
        EXPECT_EQ(steps, 17u) << "seed " << seed;
        // The set keeps distinct orders only, so its final size shows how many of the 1000 seeds
        // led to different lists.
        orders.insert(list);
    }
    // The order depends on the draws.
    EXPECT_GT(orders.size(), 990u);
}

TEST(AvatarsShuffleTest, TheShuffleLeavesTheUniformNumbersToOthers) {
    SeededShuffleRandom random(3);
    kestrel::RenderDevice device;
    Avatars avatars(random, device);
    // A draw here would shift the sequence for whoever else uses the same source.
    EXPECT_EQ(random.uniformDraws, 0);
}

TEST_F(AvatarsTest, LoadBitmapOfAnUnknownSchemeWarnsAndIsNotAvailable) {
    testing_support::LogCapture log;
    const kestrel::PromisePtr promise = avatars->loadBitmap("twitter:p1");
    // The promise is already settled on return; no frame has to pass first.
    ASSERT_EQ(promise->status(), kestrel::Promise::StatusRejected);
    EXPECT_EQ(promise->result().asString(), "not available");
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "No provider for scheme twitter");
    // The built-in provider looked for the reference as a picture name.
    promise->suppress();
}

TEST_F(AvatarsTest, LoadBitmapOfABuiltinPictureResolvesWithTheUncutPicture) {
    // The bytes are a PNG of 3 * 2 * 4 = 24 pixel bytes under a .jpg name, so loading has to go by
    // content and not by extension.
    files.files["/userpic/normal/p3.jpg"] =
        kestrel::ByteArray(testing_support::WritePng(3, 2, std::vector<uint8_t>(3 * 2 * 4, 255)));
    const kestrel::PromisePtr promise = avatars->loadBitmap("gemvale:p3");
    ASSERT_EQ(promise->status(), kestrel::Promise::StatusFulfilled);
    const auto picture = promise->result().objectAs<kestrel::BitmapValue>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bitmap.width, 3);
    EXPECT_EQ(picture->bitmap.height, 2);

    // Only p3 was put in the file system, so the default picture has no file and its promise is
    // rejected.
    const kestrel::PromisePtr missing = avatars->loadBitmap(Avatars::Default);
    EXPECT_EQ(missing->status(), kestrel::Promise::StatusRejected);
    missing->suppress();
}

// Each size has its storage on the registry's device; they survive a context loss (emptied, the
// next query fetching again) and leave the device, their textures destroyed, with the registry.
TEST_F(AvatarsTest, TheStoragesOfBothSizesLeaveTheDeviceWithTheRegistry) {
    files.files["/userpic/normal/p3.jpg"] =
        kestrel::ByteArray(testing_support::WritePng(3, 2, std::vector<uint8_t>(3 * 2 * 4, 255)));
    files.files["/userpic/small/p3.jpg"] = files.files["/userpic/normal/p3.jpg"];
    kestrel::platform::RecordingGpuContext gpu;
    kestrel::RenderDevice screen;
    screen.on_context_acquired(gpu);
    // Taken before the registry exists, so the two storages show as exactly two more resources,
    // and their removal as a return to this number.
    const size_t resources = screen.resourceCount();
    auto registry = Avatars::WithProviders(random, screen, [this] { return &files; });
    EXPECT_EQ(screen.resourceCount(), resources + 2);
    AvatarRequest* normal = registry->request("gemvale:p3", AvatarSize::Normal);
    AvatarRequest* small = registry->request("gemvale:p3", AvatarSize::Small);
    const int32_t normalTexture = normal->query()->getTexture();
    const int32_t smallTexture = small->query()->getTexture();
    // The texture is twice as wide as one picture: 256 for pictures of 128, and 64 for pictures of
    // 32.
    EXPECT_EQ(screen.get_texture_width(normalTexture), 256);
    EXPECT_EQ(screen.get_texture_width(smallTexture), 64);
    EXPECT_EQ(normal->query()->getSize(), 128);
    EXPECT_EQ(small->query()->getSize(), 32);

    screen.on_context_lost();
    // With false, query gives null for an emptied storage; the plain query() further down is what
    // brings the picture back.
    EXPECT_EQ(normal->query(false), nullptr);
    EXPECT_EQ(small->query(false), nullptr);
    screen.on_context_acquired(gpu);
    EXPECT_TRUE(normal->query()->isReady());
    // Read again after the new context arrived, because the last check needs the handle of the
    // texture that is alive when the registry goes.
    const int32_t again = normal->query()->getTexture();
    // Both requests are given back while the registry still exists.
    normal->dispose();
    small->dispose();

    registry.reset();
    EXPECT_EQ(screen.resourceCount(), resources);
    // Looking up a destroyed texture throws, which shows that the texture itself went and not just
    // the storage's entry.
    EXPECT_ANY_THROW(screen.texture_record(again));
    // No one-shot callback may stay behind in the shared Async instance, where it would outlive
    // the registry.
    EXPECT_EQ(kestrel::Async::Instance().onceCount(), 0u);
}

TEST(AvatarSizeTest, TheTwoSizesAreFoundByTheirIds) {
    // Find returns the address of the shared size object, so sizes can be compared by pointer. An
    // unknown id gives null and no fallback size.
    EXPECT_EQ(AvatarSize::Find("small"), &AvatarSize::Small);
    EXPECT_EQ(AvatarSize::Find("normal"), &AvatarSize::Normal);
    EXPECT_EQ(AvatarSize::Find("large"), nullptr);
    EXPECT_EQ(AvatarSize::Small.side(), 64);
    EXPECT_EQ(AvatarSize::Normal.side(), 256);
}

}  // namespace
}  // namespace match3
