/*
 * Checks how a bitmap load picks its file and read method, and how load, cancel and the shared
 * loading semaphore work together. The rig's in-memory file system supplies the bytes, and a load
 * moves on when the promise queue is drained, so a test can stop between queuing a request,
 * starting it and delivering its bytes. Setting fs.deferred holds a started read until
 * fs.deliver(), which gives a load that runs but has no result yet. Where the check of the bytes
 * matters, a small content store with real SHA-1 hashes replaces the rig's file system.
 */
#include "display/texture/BitmapLoader.h"

#include "app/Platform.h"
#include "crypto/SHA1.h"
#include "display/texture/TextureRig.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/index/IndexedContentFS.h"

namespace kestrel {
namespace {

using testsupport::TextureRig;

class BitmapLoaderTest : public TextureRig {};

const char* MethodName(BitmapLoader::Method method) {
    switch (method) {
        case BitmapLoader::Method::ByAddress:
            return "address";
        case BitmapLoader::Method::ByBytes:
            return "bytes";
        case BitmapLoader::Method::AndroidDecoder:
            return "android";
    }
    // Reached only by a value outside the three cases; "?" starts no expected string, so the
    // comparison fails instead of passing by chance.
    return "?";
}

TEST(BitmapLoaderChoice, FileAndMethodByPlatformAndExtension) {
    struct Host {
        const char* name;
        platform::SystemInfo info;
    };
    // Rows pair by index with expected and preferred below, so a host added or moved here needs
    // the same change in both tables.
    const Host hosts[] = {
        {"in-house web", {"Pellucid-Em", "Linux 6", "", 96}},
        {"in-house desktop", {"Pellucid-Desktop", "Linux 6", "", 96}},
        {"android", {"Mobile", "Android", "AND 12", 96}},
        {"ios", {"Mobile", "iPhone", "IOS 17", 96}},
        {"desktop", {"Desktop", "Linux 6", "", 96}},
        {"plug-in", {"PlugIn", "Linux 6", "", 96}},
    };
    // Per host: "a.jpg", "a.png", "a.webp", "a" as method and file.
    const std::vector<std::vector<std::string>> expected = {
        {"address a.jpg", "address a.png", "bytes a.webp", "bytes a.webp"},
        {"address a.jpg", "address a.png", "bytes a.webp", "bytes a.png"},
        {"bytes a.jpg", "bytes a.png", "android a.webp", "android a.webp"},
        {"address a.jpg", "address a.png", "address a.webp", "address a.png"},
        {"address a.jpg", "address a.png", "address a.webp", "address a.png"},
        {"address a.jpg", "address a.png", "address a.webp", "address a.png"},
    };
    // The preferred format is also the extension the bare name "a" receives, the fourth column
    // above: row 0 prefers webp and gets a.webp, row 1 prefers png and gets a.png. A name that has
    // an extension keeps it on every host.
    const std::vector<std::string> preferred = {"webp", "png", "webp", "png", "png", "png"};
    for (size_t h = 0; h < std::size(hosts); ++h) {
        Platform platform = Platform::Detect(hosts[h].info);
        EXPECT_EQ(BitmapLoader::GetPreferredFormat(platform), preferred[h]) << hosts[h].name;
        const char* names[] = {"a.jpg", "a.png", "a.webp", "a"};
        for (size_t n = 0; n < 4; ++n) {
            BitmapLoader::Choice choice = BitmapLoader::Choose(
                platform, Path::FromString(std::string("/bundle/") + names[n]));
            EXPECT_EQ(std::string(MethodName(choice.method)) + " " + choice.file.lastNode()->name(),
                      expected[h][n])
                << hosts[h].name << " " << names[n];
        }
    }
}

// The name has no extension, so the loader must add .png itself; the recorded list shows one read,
// of the completed path.
TEST_F(BitmapLoaderTest, ABundleNameLoadsThePngThroughTheFileSystemsRead) {
    addPng("/bundle/a.png", 3, 2);
    BitmapLoader loader(fs, Path::FromString("/bundle/a"));
    PromisePtr loaded = loader.load();
    EXPECT_EQ(outcome(loaded), "ok 3x2");
    EXPECT_EQ(fs.resolved, (std::vector<std::string>{"/bundle/a.png"}));
    auto bitmap = loaded->result().objectAs<BitmapValue>();
    // The first pixel shows the stored layout, blue-green-red-alpha with colour multiplied by
    // alpha: the fixture's {255, 0, 0, 128} gives red 255 * 128 / 255 = 128, hence {0, 0, 128,
    // 128}.
    EXPECT_EQ(
        std::vector<uint8_t>(bitmap->bitmap.pixels.begin(), bitmap->bitmap.pixels.begin() + 4),
        (std::vector<uint8_t>{0, 0, 128, 128}));
    EXPECT_FALSE(loader.pending());
}

TEST_F(BitmapLoaderTest, FailuresCarryTheirReasons) {
    fs.files["/bundle/bad.png"] = ByteArray::fromString("GIF89a");
    // The same missing file is reported as "not_found" when the file system names addresses and as
    // "not found" when it does not, so the reason tells which of the two ways the read went.
    struct Case {
        const char* path;
        bool addresses;
        std::string outcome;
    };
    for (const Case& c :
         {Case{"/bundle/missing.png", true, "fail not_found"},
          Case{"/bundle/missing.png", false, "fail not found"},
          Case{"/bundle/bad.png", true,
               "fail Image decoding failed: the bytes are not a PNG, JPEG or WebP image"}}) {
        fs.namesAddresses = c.addresses;
        BitmapLoader loader(fs, Path::FromString(c.path));
        EXPECT_EQ(outcome(watch(loader.load())), c.outcome) << c.path;
    }
}

TEST_F(BitmapLoaderTest, ADeclaredSizeAboveTheLimitFailsBeforeDecoding) {
    // The header claims 70000x70000 while only four bytes of pixels are given. Decoded at four
    // bytes a pixel it would need 19,600,000,000 bytes, so the limit has to be applied to the
    // declared size, before pixel memory is reserved.
    fs.files["/bundle/huge.png"] =
        ByteArray(testing_support::WritePng(70000, 70000, {1, 2, 3, 4}, 1));
    BitmapLoader loader(fs, Path::FromString("/bundle/huge.png"));
    EXPECT_EQ(outcome(watch(loader.load())),
              "fail PNG image of 70000x70000 has a side above 16384");
}

// A content store of two pictures whose second is served with other bytes than its hash
// names; every file has an address.
class TamperedStore : public IContentSource {
public:
    TamperedStore(std::string good, std::string bad)
        : good_(std::move(good)), bad_(std::move(bad)) {}
    PromisePtr loadIndex() override {
        // Each index line is the hash, a space and the relative path. The second line names the
        // true hash of bad_, so the index itself is consistent and only the served content differs
        // from it.
        return Promise::Resolve(Value(std::make_shared<ByteArray>(
            ByteArray::fromString(SHA1::hexDigest(good_) + " pictures/good.png\n" +
                                  SHA1::hexDigest(bad_) + " pictures/bad.png\n"))));
    }
    void parseIndex(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root) override {
        AndroidFS::ParseIndex(bytes, index, root);
    }
    PromisePtr loadContent(const std::string& relativePath, const std::string& hash,
                           std::function<void(double)>) override {
        // Any hash but that of good_ gets the good picture with extra text behind it, so the reply
        // starts with a whole PNG and it is the hash that tells it apart. The conditional makes a
        // temporary string, which the const reference keeps alive to the end of the function.
        const std::string& served = hash == SHA1::hexDigest(good_) ? good_ : good_ + "tampered";
        return Promise::Resolve(IndexedContentFS::Verified(
            Value(std::make_shared<ByteArray>(ByteArray::fromString(served))), hash,
            "store:" + relativePath));
    }
    std::optional<std::string> addressOf(const std::string& relativePath) override {
        return "store:" + relativePath;
    }

private:
    std::string good_, bad_;
};

TEST_F(BitmapLoaderTest, AddressesAreReadThroughTheFileSystemsVerifiedRead) {
    // A picture w pixels wide and one high, four bytes a pixel. Widths 2 and 3 give different
    // bytes and so different hashes, which loadContent needs to tell the two files apart.
    auto png = [](uint32_t w) {
        std::vector<uint8_t> bytes =
            testing_support::WritePng(w, 1, std::vector<uint8_t>(w * 4, 200));
        return std::string(bytes.begin(), bytes.end());
    };
    IndexedContentFS store(std::make_unique<TamperedStore>(png(2), png(3)), false);
    // The index arrives through a promise, so the queue has to run before the store can resolve
    // any path.
    Promise::ProcessAll();
    ASSERT_TRUE(store.resolveURI(Path::FromString("/pictures/bad.png")));
    BitmapLoader good(store, Path::FromString("/pictures/good.png"));
    EXPECT_EQ(outcome(good.load()), "ok 2x1");
    BitmapLoader bad(store, Path::FromString("/pictures/bad.png"));
    PromisePtr load = watch(bad.load());
    Promise::ProcessAll();
    // The reason is examined as a KestrelError for its code, because outcome() prints only string
    // reasons and shows "?" for others.
    ASSERT_EQ(load->status(), Promise::StatusRejected);
    const auto* error = load->result().errorAs<KestrelError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), "content_hash_mismatch");
}

TEST_F(BitmapLoaderTest, TwoLoadsInARowCancelTheFirstAndLoadTheSecond) {
    addPng("/bundle/a.png", 1, 1);
    BitmapLoader loader(fs, Path::FromString("/bundle/a.png"));
    PromisePtr first = watch(loader.load());
    // No drain happens between the two calls, so the first request is still queued when this one
    // withdraws it.
    PromisePtr second = loader.load();
    EXPECT_EQ(outcome(first), "fail canceled");
    EXPECT_EQ(outcome(second), "ok 1x1");
    // The withdrawn request was never read; the second was, once.
    EXPECT_EQ(fs.resolved.size(), 1u);
    EXPECT_EQ(ResourceLoadingSemaphore::Get()->queuedCount(), 0u);
}

TEST_F(BitmapLoaderTest, CancelClearsTheMarkAtOnceAndALaterLoadQueuesAnew) {
    addPng("/bundle/a.png", 1, 1);
    BitmapLoader loader(fs, Path::FromString("/bundle/a.png"));
    PromisePtr first = watch(loader.load());
    EXPECT_TRUE(loader.pending());
    loader.cancel();
    // Checked before the queue runs: pending() must drop inside cancel() itself, while the first
    // promise's rejection is only looked at further down.
    EXPECT_FALSE(loader.pending());
    PromisePtr second = loader.load();
    EXPECT_TRUE(loader.pending());
    EXPECT_EQ(outcome(first), "fail canceled");
    EXPECT_EQ(outcome(second), "ok 1x1");
}

TEST_F(BitmapLoaderTest, ALoadWhileTheRequestRunsGetsItsResult) {
    addPng("/bundle/a.png", 2, 2);
    fs.deferred = true;
    BitmapLoader loader(fs, Path::FromString("/bundle/a.png"));
    PromisePtr first = watch(loader.load());
    Promise::ProcessAll();  // the request runs and waits for the read
    EXPECT_EQ(ResourceLoadingSemaphore::Get()->activeCount(), 1u);
    // The request already holds a slot and waits for its bytes, so this load takes over its result
    // instead of starting a second read. The first caller is still told "canceled", and one
    // delivery is enough to settle the second.
    PromisePtr second = loader.load();
    EXPECT_EQ(outcome(first), "fail canceled");
    fs.deliver();
    EXPECT_EQ(outcome(second), "ok 2x2");
    EXPECT_EQ(ResourceLoadingSemaphore::Get()->activeCount(), 0u);
}

TEST_F(BitmapLoaderTest, BytesArrivingAfterCancelAreDroppedAndTheSlotIsFreed) {
    addPng("/bundle/a.png", 2, 2);
    fs.deferred = true;
    BitmapLoader loader(fs, Path::FromString("/bundle/a.png"));
    PromisePtr first = watch(loader.load());
    Promise::ProcessAll();
    // Unlike the cancel of a queued request, this one comes while the read is under way. The
    // caller gets its rejection before the bytes arrive; the late delivery must then neither
    // revive the load nor leave the slot taken.
    loader.cancel();
    EXPECT_EQ(outcome(first), "fail canceled");
    fs.deliver();
    Promise::ProcessAll();
    EXPECT_FALSE(loader.pending());
    EXPECT_EQ(ResourceLoadingSemaphore::Get()->activeCount(), 0u);
}

TEST_F(BitmapLoaderTest, TheSemaphoreBoundsLoadsInFlight) {
    // Replaces the rig's 16 slots and has to come before the first load; TearDown puts 16 back for
    // the next test.
    ResourceLoadingSemaphore::Set(Semaphore::Create(2));
    fs.deferred = true;
    std::vector<std::unique_ptr<BitmapLoader>> loaders;
    std::vector<PromisePtr> loads;
    for (int i = 0; i < 5; ++i) {
        addPng("/bundle/" + std::to_string(i) + ".png", 1, 1);
        // The vector keeps the loaders alive until their loads have settled, since the deliveries
        // come long after this loop.
        loaders.push_back(std::make_unique<BitmapLoader>(
            fs, Path::FromString("/bundle/" + std::to_string(i) + ".png")));
        loads.push_back(loaders.back()->load());
    }
    Promise::ProcessAll();
    EXPECT_EQ(ResourceLoadingSemaphore::Get()->activeCount(), 2u);
    EXPECT_EQ(ResourceLoadingSemaphore::Get()->queuedCount(), 3u);
    // With two slots, five loads need three rounds: 2, 2 and 1. The drain after each delivery
    // frees the slots and lets queued loads start, so the next round has reads to deliver.
    for (int round = 0; round < 3; ++round) {
        fs.deliver();
        Promise::ProcessAll();
    }
    for (const PromisePtr& load : loads)
        EXPECT_EQ(outcome(load), "ok 1x1");
}

}  // namespace
}  // namespace kestrel
