// The apps' avatar file cache over an in-memory disk and a provider the test counts: the file
// named by the digest and read by the next run without the provider, a corrupt file rewritten,
// a hit that returns the storage's relay to its pool, a cancel during the read that asks no
// provider, the cache picked by the host target, the stored picture halved to the slices the
// views would cut anyway, and the folder's bounds.
#include "match3/model/user/avatar/FileAvatarCache.h"

#include <gtest/gtest.h>

#include "crypto/SHA1.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarListener.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarSlicer.h"
#include "match3/model/user/avatar/Avatars.h"
#include "match3/model/user/avatar/IAvatarTargetListener.h"
#include "match3/model/user/avatar/RecordingAvatarListener.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "platform/CacheFolder.h"
#include "platform/ImageDecoder.h"
#include "platform/PngEncoder.h"
#include "platform/StorageFolder.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/PromiseTestFixture.h"
#include "render/RenderDevice.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"
#include "support/TempFolder.h"
#include "vfs/file/FileSystemResource.h"

namespace match3 {
namespace {

// A picture whose pixels differ, so a round trip shows in the bytes.
kestrel::Bitmap Gradient(int32_t width, int32_t height) {
    // Filled with opaque black, and the loop leaves alpha at 255, so premultiplying changes
    // nothing and the colour bytes can survive a PNG round trip exactly.
    kestrel::Bitmap picture = kestrel::makeFilledBitmap(width, height, 0xFF000000);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Four bytes per pixel, row after row: at width 3, pixel (1, 1) is number 4 and starts
            // at byte 16.
            uint8_t* p = &picture.pixels[static_cast<size_t>((y * width + x) * 4)];
            // The cast wraps large values, which the 1200 pixel wide picture relies on: x = 37
            // gives 259, stored as 3.
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x + y) * 3);
        }
    return picture;
}

// Answers every request at once with its picture (or none), and counts them.
class CountingProvider : public IAvatarProvider {
public:
    // The listener hears the answer and the completion before this returns, so there is nothing
    // left to cancel and the returned request is null.
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener, const AvatarSize&,
                                     std::string_view, std::string_view) override {
        ++requests;
        // An empty picture stands for a provider that has none; a test sets that by assigning {}
        // to picture.
        if (picture.width > 0)
            listener->onAvatarImageReady(std::make_shared<kestrel::BitmapValue>(picture));
        else
            listener->onAvatarImageNotAvailable();
        listener->onAvatarRequestCompleted();
        return nullptr;
    }
    std::string toGroup(std::string_view s, std::string_view) const override {
        return std::string(s) + ":*";
    }
    // The Android test registers this provider with a registry and expects its picture in a cache
    // file.
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view a, std::string_view b) const override { return a == b; }
    bool needUsercontentLink() const override { return false; }

    kestrel::Bitmap picture = Gradient(3, 2);
    int requests = 0;
};

// Replaces the process-wide local files with an in-memory disk for the length of one test. Several
// caches made within a test share that disk, which is how a later run of the app is imitated.
class FileAvatarCacheTest : public promise_testing::PromiseTest {
protected:
    FileAvatarCacheTest() {
        kestrel::FileSystemResource::ResetForTesting();
        previous_ = kestrel::platform::LocalFiles::install(&disk);
    }
    // The previous files are put back in the destructor's body, before the disk member is
    // destroyed, so the global pointer does not outlive what it points to.
    ~FileAvatarCacheTest() override {
        kestrel::platform::LocalFiles::install(previous_);
        kestrel::FileSystemResource::ResetForTesting();
    }
    // Reading and storing go on over later frames, so a test has to run some before it looks at
    // the result.
    void frames(int n = 10) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Makes one request and runs it to its end. The request handle is dropped at once, so a test
    // that wants to cancel calls the cache directly.
    std::shared_ptr<RecordingAvatarListener> load(FileAvatarCache& cache, const AvatarSize& size,
                                                  const char* scheme, const char* reference) {
        auto listener = std::make_shared<RecordingAvatarListener>();
        cache.request(listener, size, scheme, reference, provider);
        frames();
        return listener;
    }
    static constexpr const char* Root = "/cache/avatars_cache";
    kestrel::platform::MemoryLocalFiles disk;
    CountingProvider provider;

private:
    // Owned elsewhere; kept only to be installed again at the end.
    kestrel::platform::ILocalFiles* previous_ = nullptr;
};

std::vector<uint8_t> BytesOf(const kestrel::platform::MemoryLocalFiles& disk,
                             const std::string& path) {
    const std::string text = disk.text(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

kestrel::platform::DecodedImage Decoded(const std::vector<uint8_t>& bytes) {
    return kestrel::platform::ImageDecoder::Decode(bytes.data(), bytes.size(), {});
}

TEST_F(FileAvatarCacheTest, TheSmallFacebookPictureIsKeptUnderItsDigestAndReadByTheNextRun) {
    // The written-out digest pins the naming. If size, scheme or reference went into it
    // differently, files kept from earlier runs would no longer be found.
    EXPECT_EQ(FileAvatarCache::FileNameOf(AvatarSize::Small, "fb", "100200"),
              "a404369fbfe01ae2f9164b2f93ecb1740767cbe6");
    const std::string file = std::string(Root) + "/a404369fbfe01ae2f9164b2f93ecb1740767cbe6";
    {
        // The block destroys the first cache before the next one is made, so the second load can
        // only be served from the disk.
        FileAvatarCache cache(Root);
        auto first = load(cache, AvatarSize::Small, "fb", "100200");
        EXPECT_EQ(first->events, (AvatarEvents{"image 3x2", "completed"}));
    }
    ASSERT_TRUE(disk.has(file));
    const kestrel::platform::DecodedImage stored = Decoded(BytesOf(disk, file));
    // Exact equality works because the picture is opaque and PNG is lossless.
    EXPECT_EQ(stored.pixels, provider.picture.pixels);

    FileAvatarCache nextRun(Root);
    auto second = load(nextRun, AvatarSize::Small, "fb", "100200");
    EXPECT_EQ(second->events, (AvatarEvents{"image 3x2", "completed"}));
    EXPECT_EQ(second->image->bitmap.pixels, provider.picture.pixels);
    // Still the one request from the first run: the second picture came from the file.
    EXPECT_EQ(provider.requests, 1);
    // Another size or reference is another file.
    load(nextRun, AvatarSize::Normal, "fb", "100200");
    EXPECT_EQ(provider.requests, 2);
}

TEST_F(FileAvatarCacheTest, ACorruptFileIsWarnedAboutFetchedAgainAndRewritten) {
    // The reference holds a colon and slashes; the digest keeps them out of the file name.
    const std::string name = FileAvatarCache::FileNameOf(AvatarSize::Normal, "vk", "7:https://x");
    const std::string file = std::string(Root) + "/" + name;
    disk.addFile(file, std::string("not a picture"));
    testing_support::LogCapture log;
    FileAvatarCache cache(Root);
    auto listener = load(cache, AvatarSize::Normal, "vk", "7:https://x");
    // The listener sees the same events as on an ordinary miss; the broken file shows only in the
    // log.
    EXPECT_EQ(listener->events, (AvatarEvents{"image 3x2", "completed"}));
    EXPECT_EQ(provider.requests, 1);
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "avacache");
    EXPECT_EQ(warnings[0].text, "Avatar " + name + " is corrupted");
    // Reading the file back at width 3 shows that the provider's picture replaced the broken text.
    EXPECT_EQ(Decoded(BytesOf(disk, file)).width, 3);

    // An unreadable file goes to the provider without the warning.
    disk.failReads(file, "I/O error");
    load(cache, AvatarSize::Normal, "vk", "7:https://x");
    EXPECT_EQ(provider.requests, 2);
    // The capture spans both loads, so a count still at 1 means that the failed read added no
    // warning.
    EXPECT_EQ(log.at("warning").size(), 1u);
}

TEST_F(FileAvatarCacheTest, ProviderFailuresPassOnAndStoreNothing) {
    // With an empty picture the provider answers every request with "not available".
    provider.picture = {};
    FileAvatarCache cache(Root);
    auto listener = load(cache, AvatarSize::Normal, "fb", "1");
    EXPECT_EQ(listener->events, NotAvailable);
    // Looks for the root itself rather than for one file name, so storing under any name would be
    // noticed.
    EXPECT_FALSE(disk.has(Root));
}

// Notes the calls that reach the far side of a pooled relay. The relay is made from a plain
// pointer to it, so the target must outlive the relay's use.
class Target : public IAvatarTargetListener {
public:
    void onAvatarImageReady(const kestrel::BitmapValuePtr&) override { events.push_back("image"); }
    void onAvatarImageNotAvailable() override { events.push_back("not available"); }
    void onAvatarRequestCompleted() override { events.push_back("completed"); }
    AvatarEvents events;
};

TEST_F(FileAvatarCacheTest, AHitReturnsTheRelayToItsPool) {
    FileAvatarCache cache(Root);
    // Fills the file first, so that the request under test is a hit.
    load(cache, AvatarSize::Normal, "fb", "5");
    Target target;
    std::shared_ptr<AvatarListener> relay = AvatarListener::Make(&target);
    // Counted after the relay was taken out, so that its return shows as exactly one more.
    const size_t idle = AvatarListener::IdleCount();
    cache.request(relay, AvatarSize::Normal, "fb", "5", provider);
    // The test gives up its own share, which leaves the relay's return to the pool to whenever the
    // cache lets go of it.
    relay.reset();
    frames();
    EXPECT_EQ(target.events, (AvatarEvents{"image", "completed"}));
    EXPECT_EQ(AvatarListener::IdleCount(), idle + 1);
    EXPECT_EQ(provider.requests, 1);
}

TEST_F(FileAvatarCacheTest, ACancelDuringTheReadEndsAtOnceAndAsksNoProvider) {
    FileAvatarCache cache(Root);
    // Stores the file first, so the next request has something to read and can be cancelled before
    // that read is delivered.
    load(cache, AvatarSize::Normal, "fb", "5");
    auto listener = std::make_shared<RecordingAvatarListener>();
    AvatarProviderRequestPtr request =
        cache.request(listener, AvatarSize::Normal, "fb", "5", provider);
    request->cancel();
    // Checked before any frame runs: the cancel itself tells the listener.
    EXPECT_EQ(listener->events, NotAvailable);
    frames();
    // Unchanged after ten more frames, so the late result of the read is dropped and the listener
    // is not told twice.
    EXPECT_EQ(listener->events, NotAvailable);
    // The one request belongs to the load that filled the file; a cancelled read must not fall
    // back to the provider.
    EXPECT_EQ(provider.requests, 1);
}

// 1200 by 1100 is halved to 600 by 550, still at least 512 both ways, and then to 300 by 275. A
// picture of 511 by 900 is left alone although one side is longer, and Reduced reports that with
// an empty bitmap of width 0.
TEST_F(FileAvatarCacheTest, AStoredPictureIsHalvedUntilUnder512AndSlicesTheSame) {
    provider.picture = Gradient(1200, 1100);
    FileAvatarCache cache(Root);
    load(cache, AvatarSize::Normal, "fb", "9");
    const std::string file =
        std::string(Root) + "/" + FileAvatarCache::FileNameOf(AvatarSize::Normal, "fb", "9");
    const kestrel::platform::DecodedImage stored = Decoded(BytesOf(disk, file));
    EXPECT_EQ(stored.width, 300);
    EXPECT_EQ(stored.height, 275);

    kestrel::Bitmap fromFile{stored.width, stored.height, stored.pixels};
    AvatarSlicer slicer;
    // Both sizes must give identical bytes from the file and from the full picture, so storing the
    // smaller one does not change what is shown on a later run.
    for (const AvatarSize* size : {&AvatarSize::Normal, &AvatarSize::Small})
        EXPECT_EQ(slicer.slice(fromFile, size->pixels).pixels,
                  slicer.slice(provider.picture, size->pixels).pixels)
            << size->id;
    // A picture under the bound is kept as it came.
    EXPECT_EQ(FileAvatarCache::Reduced(Gradient(511, 900)).width, 0);
}

TEST_F(FileAvatarCacheTest, TheFolderKeepsAThousandFilesAndSixtyFourMebibytesOldestFirst) {
    // The last argument is the file's time, and the name repeats it: old1000 is the oldest and
    // old1999 the newest.
    for (int i = 0; i < 1000; ++i)
        disk.addFile(std::string(Root) + "/old" + std::to_string(1000 + i), std::string("x"),
                     1000 + i);
    FileAvatarCache cache(Root);
    load(cache, AvatarSize::Normal, "fb", "1");
    const std::string written =
        std::string(Root) + "/" + FileAvatarCache::FileNameOf(AvatarSize::Normal, "fb", "1");
    // The new picture is file number 1001, so one has to go. It must be old1000, while old1001 and
    // the file just written stay.
    EXPECT_TRUE(disk.has(written));
    EXPECT_FALSE(disk.has(std::string(Root) + "/old1000"));
    EXPECT_TRUE(disk.has(std::string(Root) + "/old1001"));
    EXPECT_EQ(disk.list(Root).size(), 1000u);

    // Over 64 MiB: the oldest goes, and the rest fits.
    const std::string other = "/cache/other";
    // 40 and 30 MiB make 70, over the bound of 64. Dropping big1, the older by its time of 1,
    // leaves 30 MiB and the small new picture, which is why two files remain.
    disk.addFile(other + "/big1", std::vector<uint8_t>(size_t{40} << 20), 1);
    disk.addFile(other + "/big2", std::vector<uint8_t>(size_t{30} << 20), 2);
    FileAvatarCache full(other);
    load(full, AvatarSize::Normal, "fb", "2");
    EXPECT_FALSE(disk.has(other + "/big1"));
    EXPECT_TRUE(disk.has(other + "/big2"));
    EXPECT_EQ(disk.list(other).size(), 2u);
}

// Adds the global folders and the host session to what the base fixture replaces, for tests in
// which the registry picks the cache itself.
class HostCacheTest : public FileAvatarCacheTest {
protected:
    // Each set call returns the folder that was in force before, and that is what the members keep
    // for the destructor.
    HostCacheTest()
        : storage_(kestrel::platform::StorageFolder::set(
              kestrel::testsupport::MakeTempFolder("avatar-storage"))),
          cacheFolder_(kestrel::platform::CacheFolder::set("/app-cache")) {}
    ~HostCacheTest() override {
        std::error_code ec;
        // Must come before the folders are restored: path() still names the temporary folder here,
        // and after the restore it would name the previous one, which would then be deleted. The
        // error code keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(kestrel::platform::StorageFolder::path(), ec);
        kestrel::platform::StorageFolder::set(storage_);
        kestrel::platform::CacheFolder::set(cacheFolder_);
        // The session is a shared instance, so a target left in it would carry over into later
        // tests.
        HostSession::Instance() = HostSession{};
    }

private:
    std::filesystem::path storage_;
    std::filesystem::path cacheFolder_;
};

TEST_F(HostCacheTest, TheAppsKeepAFolderAndTheWebNone) {
    // The temporary folder's name is known only at run time, so the expected roots are built from
    // it.
    const std::string storage = kestrel::platform::StorageFolder::path().string();
    const struct {
        const HostTarget* target;
        std::string root;
    } rows[] = {
        {&HostTarget::DesktopApp, storage + "/avatars_cache"},
        {&HostTarget::AndroidApp, "/app-cache/avatars_cache"},
        {&HostTarget::IOSApp, "/app-cache/avatars_cache"},
        {&HostTarget::Web, ""},
        {nullptr, ""},
    };
    for (const auto& row : rows) {
        // Set before the call, since CacheForHost has only the session to go by. A session without
        // a target is expected to behave like the web.
        HostSession::Instance().target = row.target;
        std::unique_ptr<IAvatarCache> cache = Avatars::CacheForHost();
        // The cast gives null both for another kind of cache and for no cache at all; either one
        // compares as an empty root.
        auto* files = dynamic_cast<FileAvatarCache*>(cache.get());
        EXPECT_EQ(files ? files->root() : "", row.root) << (row.target ? row.target->id : "none");
    }
}

TEST_F(HostCacheTest, OnAndroidAFreshEntryAfterAContextLossReadsTheFile) {
    HostSession::Instance().target = &HostTarget::AndroidApp;
    kestrel::testing::SequenceRandom random{{0.5}};
    kestrel::platform::RecordingGpuContext gpu;
    kestrel::RenderDevice device;
    device.on_context_acquired(gpu);
    Avatars avatars(random, device);
    auto owned = std::make_unique<CountingProvider>();
    // The registry takes ownership below; this plain pointer reads the counter and is valid only
    // as long as the registry keeps the provider.
    CountingProvider* counted = owned.get();
    avatars.registerProvider("fb", std::move(owned));
    AvatarRequest* request = avatars.request("fb:77", AvatarSize::Normal);
    request->query();
    // Gives the picture time to arrive and be written; the file has to be there before the context
    // is lost.
    frames();
    EXPECT_EQ(counted->requests, 1);
    EXPECT_TRUE(disk.has("/app-cache/avatars_cache/" +
                         FileAvatarCache::FileNameOf(AvatarSize::Normal, "fb", "77")));

    device.on_context_lost();
    EXPECT_EQ(request->query(false), nullptr);
    AvatarImage* again = request->query();
    // The new entry is not ready within the same call, because the file is read over the following
    // frames.
    EXPECT_FALSE(again->isReady());
    frames();
    EXPECT_TRUE(request->query()->isReady());
    // Ready again with the count still at 1, so the picture came from the file and not from the
    // provider.
    EXPECT_EQ(counted->requests, 1);
    request->dispose();
}

TEST(PngEncoderTest, PremultipliedPicturesRoundTripAndBadSizesAreRefused) {
    // Half-transparent on purpose, as opaque pixels would come through unchanged even if alpha
    // were handled wrongly.
    kestrel::Bitmap picture = kestrel::makeFilledBitmap(4, 3, 0x80FF4020);
    // PNG stores colour without alpha multiplied in, so encoding divides by alpha; this pixel
    // covers the case where alpha is zero.
    picture.pixels[0] = 0;  // one transparent pixel
    picture.pixels[1] = 0;
    picture.pixels[2] = 0;
    picture.pixels[3] = 0;
    const std::vector<uint8_t> png =
        kestrel::platform::PngEncoder::EncodePremultiplied(4, 3, picture.pixels);
    const kestrel::platform::DecodedImage back = Decoded(png);
    ASSERT_EQ(back.width, 4);
    ASSERT_EQ(back.height, 3);
    // Dividing by alpha and multiplying again rounds twice, so each byte may be off by 1.
    for (size_t i = 0; i < back.pixels.size(); ++i)
        EXPECT_NEAR(back.pixels[i], picture.pixels[i], 1) << i;
    EXPECT_THROW(kestrel::platform::PngEncoder::EncodePremultiplied(0, 3, {}),
                 kestrel::platform::ImageEncodeError);
    // A 2 by 2 picture needs 16 bytes and this buffer holds 4 * 3 * 4 = 48, so a buffer that is
    // too long is refused and not cut short.
    EXPECT_THROW(kestrel::platform::PngEncoder::EncodePremultiplied(2, 2, picture.pixels),
                 kestrel::platform::ImageEncodeError);
}

}  // namespace
}  // namespace match3
