/*
 * Drives the public data uploader against the fake save server on fake time, and checks the packed
 * form of public data by itself. The fixture builds one publisher per test from the rig's service
 * and user; a test feeds it updates, lets fake time run and compares the times and contents of the
 * uploads that reached the server. The snapshot tests need no server: they pack a record, unpack
 * it again and look at how bad bytes are refused.
 */
#include "match3/service/save/SavePublic.h"

#include <gtest/gtest.h>

#include "SaveServerRig.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "match3/service/save/PublicDataSnapshot.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;

class SavePublicTest : public SaveServerTest {
protected:
    void SetUp() override {
        SaveServerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked again here;
        // otherwise *user would be read while user is still null.
        if (IsSkipped())
            return;
        publisher = std::make_unique<SavePublic>(service, *user);
        start = now();
    }
    void TearDown() override {
        // The publisher was built from *user, which the base TearDown disposes and resets, so it
        // has to go first.
        publisher.reset();
        SaveServerTest::TearDown();
    }

    void update(int n) { publisher->update(Record{{"n", n}}); }
    // The public data of every upload, as compact JSON.
    std::vector<std::string> uploads() {
        // Decoding Base64, zlib and JSON here means that an upload which cannot be unpacked fails
        // the test too.
        std::vector<std::string> out;
        for (const auto& call : fake->calls())
            if (call.method == "save_public")
                out.push_back(kestrel::JsonText::compact(PublicDataSnapshot::Unpack(
                    kestrel::Base64::decode(call.args.find("data")->asString()))));
        return out;
    }

    std::unique_ptr<SavePublic> publisher;
    // Hides the rig's field of the same name, so mark() and saveCalls() do not see this value.
    int64_t start = 0;
};

// The updates come at 0, 300 and 600 ms. The single upload at 1000 ms shows that the wait runs
// from the first update, that later ones do not push it back, and that the newest data wins.
TEST_F(SavePublicTest, ThreeUpdatesWithinTheFirstSecondUploadTheThirdOnce) {
    update(1);
    runFor(0.3);
    update(2);
    runFor(0.3);
    update(3);
    runFor(5);
    EXPECT_EQ(uploads(), std::vector<std::string>{R"({"n":3})"});
    EXPECT_EQ(saveCallsSince(start), std::vector<int64_t>{1000});
    EXPECT_FALSE(publisher->hasPending());
    EXPECT_FALSE(publisher->uploading());
}

TEST_F(SavePublicTest, AnUpdateDuringAnUploadGoesOutOneSecondAfterItSucceeds) {
    fake->stall("save_public");
    update(1);
    runUntil([&] { return fake->count("save_public") == 1; });
    update(2);
    fake->release("save_public");
    runFor(5);
    EXPECT_EQ(uploads(), (std::vector<std::string>{R"({"n":1})", R"({"n":2})"}));
    EXPECT_EQ(saveCallsSince(start), (std::vector<int64_t>{1000, 2000}));
}

// One failure is followed by a wait of 1 s (1000 to 2000), a second by 3 s (2000 to 5000). The
// third call succeeds, so the next update waits 1 s again.
TEST_F(SavePublicTest, AfterTwoFailuresTheNextUploadWaitsThreeSecondsAndASuccessResetsTheLadder) {
    fake->refuse("save_public", Record{{"code", "internal"}}, 2);
    update(1);
    runFor(10);
    EXPECT_EQ(saveCallsSince(start), (std::vector<int64_t>{1000, 2000, 5000}));
    EXPECT_TRUE(fake->publicData(kUid).has_value());
    // Later times count from here, which makes the expected 1000 a fresh delay.
    start = now();
    update(2);
    runFor(5);
    EXPECT_EQ(saveCallsSince(start).back(), 1000);
    EXPECT_EQ(uploads().back(), R"({"n":2})");
}

TEST_F(SavePublicTest, ADisposedLoopUploadsNothingMore) {
    update(1);
    runFor(0.5);
    // Disposed at 500 ms, half way through the wait, so the pending upload must be dropped as well
    // as the later update.
    publisher->dispose();
    runFor(5);
    update(2);
    runFor(5);
    EXPECT_EQ(fake->count("save_public"), 0u);
}

TEST(PublicDataSnapshotTest, PublicDataIsZlibOfTheSortedJsonAndUnpacksOnlyFromZlib) {
    // Keys sort as text at each depth, so "10" comes before "2" and "c" before "d".
    const Value object =
        Record{{"b", 1}, {"a", Record{{"d", true}, {"c", "x"}}}, {"10", 0}, {"2", 0}};
    const PublicDataSnapshot snapshot = PublicDataSnapshot::Make(object);
    EXPECT_EQ(kestrel::Zlib::uncompress(snapshot.data).toString(),
              R"({"10":0,"2":0,"a":{"c":"x","d":true},"b":1})");
    EXPECT_EQ(kestrel::JsonText::compact(PublicDataSnapshot::Unpack(snapshot.data)),
              R"({"10":0,"2":0,"a":{"c":"x","d":true},"b":1})");

    // Plain JSON is refused here, whereas SaveSerializer::ParseData accepts it. Each message is
    // only the expected beginning.
    const struct {
        kestrel::ByteArray bytes;
        std::string message;
    } refused[] = {
        {kestrel::ByteArray::fromString(R"({"plain":"json"})"), "public data: zlib: "},
        {kestrel::Zlib::compress(kestrel::ByteArray::fromString("{\"a\":")),
         "public data: invalid JSON at byte 5"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        try {
            PublicDataSnapshot::Unpack(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
}

TEST(PublicDataSnapshotTest, DataInflatingPastSixtyFourMebibytesIsRefusedNamingTheCap) {
    // The text is valid JSON of 67108866 bytes, two more than the cap, so only the size can cause
    // the refusal.
    std::string text = "[";
    text.append(64u * 1024u * 1024u, ' ');
    text += "]";
    const kestrel::ByteArray packed =
        kestrel::Zlib::compress(kestrel::ByteArray::fromString(text), 1);
    try {
        PublicDataSnapshot::Unpack(packed);
        ADD_FAILURE() << "accepted";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(),
                     "public data: zlib: data inflates beyond the limit of 67108864 bytes");
    }
}

}  // namespace
}  // namespace match3::testing
