/*
 * Runs the index-based HTTP file system against a test server and checks the callbacks, requests,
 * warnings and progress it produces. The index maps paths to content hashes; a read waits for it,
 * finds the hash and loads the content from an address built from that hash. Operations report
 * later, never inside the call, so tests start them with a recorder and run until its last line is
 * "end". The final test swaps in a client whose events it sends by hand, which fixes the exact
 * order of progress and failure.
 */
#include "vfs/index/IndexHttpFS.h"

#include <gtest/gtest.h>

#include "net/HttpTestSupport.h"
#include "support/ContentStoreBuilder.h"
#include "vfs/support/VfsRecorder.h"

using namespace kestrel;
using testing_support::ContentStoreBuilder;
using vfs_testing::VfsRecorder;

namespace {

class IndexHttpFSTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip in the base set-up only leaves that function, so it has to be asked for here
        // before going on.
        if (IsSkipped())
            return;
        startupHash = store.add("scripts/startup.lua", "print('hi')");
        store.add("sounds/a b.mp3", "ID3 sound");
        store.add("top.txt", std::string(100, 'x'));
    }

    // Serves the store first, since the file system asks for the index by itself, then waits until
    // the index is in. Tests that use this can therefore count content requests without the index
    // load mixing in.
    std::unique_ptr<IndexHttpFS> mount() {
        store.serveOn(*server);
        auto fs = std::make_unique<IndexHttpFS>(server->base(), server->base() + "/index/list");
        auto o = watch(fs->indexReady());
        runUntil([&] { return o->settled; });
        // The promise settles with true for a loaded index and with false for one that failed, so
        // the value has to be looked at too.
        EXPECT_TRUE(o->value.isBool() && o->value.asBool());
        return fs;
    }

    static bool Ended(const VfsRecorder& r) { return !r.lines.empty() && r.lines.back() == "end"; }

    // Compares the message template, not the filled-in text, so addresses and reasons do not
    // affect the count.
    size_t warnings(const std::string& tmpl) const {
        size_t n = 0;
        for (const auto& l : log.at("warning"))
            n += l.tmpl == tmpl ? 1 : 0;
        return n;
    }

    ContentStoreBuilder store;
    std::string startupHash;
};

}  // namespace

TEST_F(IndexHttpFSTest, ReadsListsAndDescribesTheStore) {
    store.serveOn(*server);
    // The base is given with a trailing slash here; the address checked below must still have a
    // single slash at the joint.
    IndexHttpFS fs(server->base() + "/", server->base() + "/index/list");
    EXPECT_EQ(fs.resolveURI(Path::FromString("/scripts/startup.lua")), std::nullopt)
        << "no address before the index is loaded";
    VfsRecorder file, missing, dir, list, rootStats, fileStats, dirStats;
    // The operations up to dirStats are started before the index has arrived and must be answered
    // once it has.
    fs.readFile(Path::FromString("/scripts/startup.lua"), file);
    fs.readFile(Path::FromString("/scripts/none.lua"), missing);
    fs.readFile(Path::FromString("/scripts"), dir);
    fs.readDirectory(Path::Root(), list);
    fs.queryFileStats(Path::Root(), rootStats);
    fs.queryFileStats(Path::FromString("/scripts/startup.lua"), fileStats);
    // An unknown path is an ordinary answer for a stats query, of the kind not_exists, whereas a
    // read of one reports not found.
    fs.queryFileStats(Path::FromString("/nowhere"), dirStats);
    EXPECT_TRUE(file.lines.empty()) << "nothing is reported inside the call";
    runUntil([&] { return Ended(file) && Ended(missing) && Ended(dirStats); });
    EXPECT_EQ(file.joined(), "begin | ready 'print('hi')' | end");
    EXPECT_EQ(missing.joined(), "begin | not found | end");
    EXPECT_EQ(dir.joined(), "begin | not found | end");
    EXPECT_EQ(
        list.joined(),
        "begin | cursor directory scripts | cursor directory sounds | cursor file top.txt | end");
    EXPECT_EQ(rootStats.joined(), "begin | stats directory '' 0 | end");
    EXPECT_EQ(fileStats.joined(), "begin | stats file 'scripts/startup.lua' 0 | end");
    EXPECT_EQ(dirStats.joined(), "begin | stats not_exists '' 0 | end");
    // The first two digits of the hash name a folder and the other 38 the file in it. The native
    // path is this relative part, the URI the same with the server's base in front.
    const std::string rel = "index/" + startupHash.substr(0, 2) + "/" + startupHash.substr(2);
    EXPECT_EQ(fs.resolveURI(Path::FromString("/scripts/startup.lua")), server->base() + "/" + rel);
    EXPECT_EQ(fs.resolveNativePath(Path::FromString("/scripts/startup.lua")), rel);
    EXPECT_EQ(fs.resolveURI(Path::FromString("/scripts")), std::nullopt);

    VfsRecorder blanks;
    // Only the first blank of an index line separates hash and path, so a name may contain blanks.
    // The content address is made from the hash and never sees them.
    fs.readFile(Path::FromString("/sounds/a b.mp3"), blanks);
    runUntil([&] { return Ended(blanks); });
    EXPECT_EQ(blanks.joined(), "begin | ready 'ID3 sound' | end");
}

TEST_F(IndexHttpFSTest, RetryLadderWaitsZeroZeroThreeFiveEightSeconds) {
    auto fs = mount();
    const std::string content = ContentStoreBuilder::ContentPath(startupHash);
    // Five failures use up every retry but the last: the sixth request is the one that succeeds.
    server->failFirst(content, 5);
    // Drops the start time of the index request made in mount(), leaving only content requests.
    client.starts.clear();
    const int64_t t0 = host.clock().nowMs();
    VfsRecorder r;
    fs->readFile(Path::FromString("/scripts/startup.lua"), r);
    runUntil([&] { return Ended(r); });
    EXPECT_EQ(r.joined(), "begin | ready 'print('hi')' | end");
    std::vector<int64_t> offsets;
    for (int64_t t : client.starts)
        offsets.push_back(t - t0);
    // These are start times since the read began, so the waits add up: 0, 0, 3, then 3 + 5 = 8,
    // then 8 + 8 = 16 seconds. The first entry is the first attempt, which has no wait.
    EXPECT_EQ(offsets, (std::vector<int64_t>{0, 0, 0, 3000, 8000, 16000}));
    EXPECT_EQ(warnings("Failed to load $(url): $(reason)"), 5u);

    // Now all six attempts fail, and the reader gets the error of the last. Requests go from 6 to
    // 12 and warnings from 5 to 11, one for each failed attempt.
    server->failFirst(content, 6);
    VfsRecorder failed;
    fs->readFile(Path::FromString("/scripts/startup.lua"), failed);
    runUntil([&] { return Ended(failed); });
    EXPECT_EQ(failed.joined(), "begin | error io_error: HTTP status 500 from " + server->base() +
                                   content + " | end");
    EXPECT_EQ(server->requestCount(content), 12u);
    EXPECT_EQ(warnings("Failed to load $(url): $(reason)"), 11u);
}

TEST_F(IndexHttpFSTest, StoreNotFoundIsNotRetried) {
    store.serveOn(*server);
    // Added after the store was put on the server, so its content is not there. Serving the index
    // again below makes the path known, which leads the read to ask for content the server lacks.
    const std::string lost = store.add("lost.txt", "never uploaded");
    server->serve("/index/list", store.index());
    IndexHttpFS fs(server->base(), server->base() + "/index/list");
    VfsRecorder r;
    fs.readFile(Path::FromString("/lost.txt"), r);
    runUntil([&] { return Ended(r); });
    EXPECT_EQ(r.joined(), "begin | not found | end");
    // One request only: a not-found answer is final, unlike the status 500 of the retry test.
    EXPECT_EQ(server->requestCount(ContentStoreBuilder::ContentPath(lost)), 1u);
}

TEST_F(IndexHttpFSTest, TwoReadersShareOneLoadAndALaterReadLoadsAgain) {
    auto fs = mount();
    const std::string content = ContentStoreBuilder::ContentPath(startupHash);
    VfsRecorder a, b, c;
    fs->readFile(Path::FromString("/scripts/startup.lua"), a);
    // Starts while the first read is still under way, so it joins that load instead of sending a
    // request.
    fs->readFile(Path::FromString("/scripts/startup.lua"), b);
    runUntil([&] { return Ended(a) && Ended(b); });
    EXPECT_EQ(a.joined(), "begin | ready 'print('hi')' | end");
    EXPECT_EQ(b.joined(), a.joined());
    EXPECT_EQ(server->requestCount(content), 1u);
    // Without content caching nothing is kept once a load has ended, so this read sends a second
    // request.
    fs->readFile(Path::FromString("/scripts/startup.lua"), c);
    runUntil([&] { return Ended(c); });
    EXPECT_EQ(server->requestCount(content), 2u);
}

TEST_F(IndexHttpFSTest, ProgressFollowsTheLatestAttempt) {
    auto fs = mount();
    const std::string hash = SHA1::hexDigest(std::string(100, 'x'));
    // The first transfer breaks off after 40 bytes, and the retry must deliver the whole file.
    server->cutOnce(ContentStoreBuilder::ContentPath(hash), 40);
    std::vector<double> totals;
    fs->setProgressCallback([&](double total) { totals.push_back(total); });
    VfsRecorder r;
    fs->readFile(Path::FromString("/top.txt"), r);
    runUntil([&] { return Ended(r); });
    EXPECT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1], "ready '" + std::string(100, 'x') + "'");
    EXPECT_EQ(server->requestCount(ContentStoreBuilder::ContentPath(hash)), 2u);
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), 100);
    EXPECT_EQ(fs->getTotalLoadedBytes(), 100);
    // Had the 40 bytes of the broken attempt been kept in the sum, the total would climb to 140.
    for (double t : totals)
        EXPECT_LE(t, 100);
}

TEST_F(IndexHttpFSTest, TamperedFileIsRefused) {
    const std::string hash = startupHash;
    auto fs = mount();
    // Has to come after mount(), which serves the true content at this same address.
    server->serve(ContentStoreBuilder::ContentPath(hash), "print('evil')");
    VfsRecorder r;
    fs->readFile(Path::FromString("/scripts/startup.lua"), r);
    runUntil([&] { return Ended(r); });
    ASSERT_EQ(r.lines.size(), 3u) << r.joined();
    EXPECT_EQ(r.lines[1].rfind("error content_hash_mismatch: Content of ", 0), 0u) << r.lines[1];
    EXPECT_NE(r.lines[1].find("not " + hash), std::string::npos);
    // A hash mismatch is retried like a failed transfer: one attempt and five retries.
    EXPECT_EQ(server->requestCount(ContentStoreBuilder::ContentPath(hash)), 6u);
}

TEST_F(IndexHttpFSTest, FailedIndexLeavesEveryFileNotFound) {
    // No store is served, so the request for the index itself finds nothing.
    IndexHttpFS fs(server->base(), server->base() + "/index/list");
    auto o = watch(fs.indexReady());
    VfsRecorder r, list, other;
    fs.readFile(Path::FromString("/scripts/startup.lua"), r);
    fs.readDirectory(Path::Root(), list);
    fs.readDirectory(Path::FromString("/scripts"), other);
    runUntil([&] { return Ended(r) && Ended(other); });
    EXPECT_TRUE(o->value.isBool() && !o->value.asBool());
    EXPECT_EQ(r.joined(), "begin | not found | end");
    // The root directory exists even without an index, so listing it gives an empty result, while
    // any other directory is not found.
    EXPECT_EQ(list.joined(), "begin | end");
    EXPECT_EQ(other.joined(), "begin | not found | end");
    EXPECT_EQ(server->requestCount("/index/list"), 1u) << "a missing index is not retried";
    // Three operations were waiting for the index, yet its failure is logged once.
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].tmpl, "Can't prepare index: $(reason)");
}

namespace {

struct RaisingReceiver : VfsRecorder {
    // Records the bytes before raising, so the transcript shows the ready line ahead of the error
    // that the exception turns into.
    void onReadFileReady(IVFSReadFileOperation& op, const ByteArray& d) override {
        VfsRecorder::onReadFileReady(op, d);
        throw KestrelError("receiver_failed", "cannot take it");
    }
};

}  // namespace

TEST_F(IndexHttpFSTest, ReceiverThatRaisesInReadyGetsError) {
    auto fs = mount();
    RaisingReceiver r;
    fs->readFile(Path::FromString("/scripts/startup.lua"), r);
    runUntil([&] { return Ended(r); });
    EXPECT_EQ(r.joined(),
              "begin | ready 'print('hi')' | error receiver_failed: cannot take it | end");
}

TEST_F(IndexHttpFSTest, CachedContentsAreLoadedOnceAndFailuresAreNotKept) {
    store.serveOn(*server);
    // The third argument turns on keeping loaded contents.
    IndexHttpFS fs(server->base(), server->base() + "/index/list", true);
    const std::string content = ContentStoreBuilder::ContentPath(startupHash);
    // Six failures cover all attempts of one read. The next read must then load anew, which shows
    // that the failure was not stored.
    server->failFirst(content, 6);
    VfsRecorder failed, first, second;
    fs.readFile(Path::FromString("/scripts/startup.lua"), failed);
    runUntil([&] { return Ended(failed); });
    EXPECT_EQ(failed.lines.size(), 3u);
    fs.readFile(Path::FromString("/scripts/startup.lua"), first);
    runUntil([&] { return Ended(first); });
    // Starts after the first read has ended, so a shared running load cannot explain the missing
    // request; the bytes come from the kept copy.
    fs.readFile(Path::FromString("/scripts/startup.lua"), second);
    runUntil([&] { return Ended(second); });
    EXPECT_EQ(first.joined(), "begin | ready 'print('hi')' | end");
    EXPECT_EQ(second.joined(), first.joined());
    EXPECT_EQ(server->requestCount(content), 7u) << "six failed attempts, then one load kept";
}

namespace {

// A client whose transfers are driven by the test: each start is kept with its events.
class DrivenClient : public platform::IHttpClient {
public:
    struct Transfer : platform::IHttpTransfer {};
    std::vector<std::pair<std::string, platform::IHttpEvents*>> started;
    std::unique_ptr<platform::IHttpTransfer> start(const platform::HttpRequestData& r,
                                                   platform::IHttpEvents& events) override {
        // Entries stand in the order of the starts, so the test finds the index load at 0, the
        // first content attempt at 1 and its retry at 2. The events are kept as bare pointers, so
        // they may be used only while their owner lives.
        started.emplace_back(r.url, &events);
        return std::make_unique<Transfer>();
    }
    size_t active() const override { return 0; }
};

}  // namespace

TEST_F(IndexHttpFSTest, ProgressTotalDropsBackWhenARetryStartsOver) {
    DrivenClient driven;
    // Installed before the file system is made, so that its index request already goes to this
    // client.
    auto* previous = platform::Http::install(&driven);
    const std::string body(100, 'x');
    const std::string hash = SHA1::hexDigest(body);
    IndexHttpFS fs("http://store", "http://store/index/list");
    std::vector<double> totals;
    fs.setProgressCallback([&](double total) { totals.push_back(total); });
    frame(0);
    ASSERT_EQ(driven.started.size(), 1u);
    const std::string index = hash + " big.bin\n";
    // Answers the index request by hand with a single entry, the file the test is about to read.
    driven.started[0].second->onHttpResponse(200, {index.begin(), index.end()});
    VfsRecorder r;
    fs.readFile(Path::FromString("/big.bin"), r);
    // Gives the file system some frames to take in the index and start loading the content.
    for (int i = 0; i < 3; ++i)
        frame(0);
    ASSERT_EQ(driven.started.size(), 2u);
    driven.started[1].second->onHttpProgress(40, 100);
    driven.started[1].second->onHttpFailure("network", "connection cut");
    for (int i = 0; i < 3; ++i)
        frame(0);
    ASSERT_EQ(driven.started.size(), 3u) << "the first retry waits 0 s";
    // The retry counts from zero again, so the total drops from 40 to 10 instead of rising to 50.
    driven.started[2].second->onHttpProgress(10, 100);
    driven.started[2].second->onHttpProgress(100, 100);
    driven.started[2].second->onHttpResponse(200, {body.begin(), body.end()});
    for (int i = 0; i < 3; ++i)
        frame(0);
    // The driven client is a local object and must not stay installed after the test returns.
    platform::Http::install(previous);
    // The list is exact, so the final response must not report the total of 100 a second time.
    EXPECT_EQ(totals, (std::vector<double>{40, 10, 100}));
    EXPECT_EQ(r.lines.back(), "end");
}
