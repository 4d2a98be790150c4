/*
 * Checks that PlayerSaveState keeps a player object, its serialised bytes and their hash in step.
 * The object comes in either through writePlayerObject, after which bytes and hash are derived
 * from it, or through resetFromData, which takes bytes and optionally a hash. Golden saves give
 * the expected bytes and hashes, and process counters show how often the work is done. The last
 * test covers SaveImportance::Max and the constants it compares.
 */
#include "match3/service/save/PlayerSaveState.h"

#include <gtest/gtest.h>

#include "crypto/SHA1.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "match3/service/save/SaveGolden.h"
#include "match3/service/save/SaveImportance.h"
#include "match3/service/save/SaveSerializer.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::ByteArray;
using kestrel::JsonParser;
using kestrel::JsonText;
using kestrel::Record;
using kestrel::Value;
using save_testing::LoadGolden;

// The SHA-1 of zero bytes, expected wherever the state holds no object.
constexpr const char* EMPTY_SHA1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";

TEST(PlayerSaveStateTest, AWrittenObjectGivesTheGoldenBytesAndHash) {
    const auto& golden = LoadGolden().save("player");
    PlayerSaveState state;
    state.writePlayerObject(JsonParser::parse(golden.input));
    EXPECT_EQ(state.getData().bytes(), golden.bytes.bytes());
    EXPECT_EQ(state.getHash(), golden.hash);
}

TEST(PlayerSaveStateTest, NoObjectHasZeroBytesAndTheEmptyDigest) {
    PlayerSaveState fresh;
    EXPECT_EQ(fresh.getData().length(), 0u);
    EXPECT_EQ(fresh.getHash(), EMPTY_SHA1);
    EXPECT_TRUE(fresh.getPlayerObject().isNull());

    PlayerSaveState state;
    state.writePlayerObject(JsonParser::parse("{\"a\":1}"));
    EXPECT_NE(state.getHash(), EMPTY_SHA1);
    state.reset();
    EXPECT_TRUE(state.getPlayerObject().isNull());
    EXPECT_EQ(state.getData().length(), 0u);
    EXPECT_EQ(state.getHash(), EMPTY_SHA1);
}

TEST(PlayerSaveStateTest, AGivenHashIsKeptUntilTheObjectIsWrittenAgain) {
    const auto& golden = LoadGolden().save("nested");
    PlayerSaveState state;
    // This hash cannot belong to the bytes, so getting it back shows that a given hash is taken as
    // it is, not checked or recomputed.
    state.resetFromData(std::string("not-the-hash"), &golden.bytes);
    EXPECT_EQ(state.getHash(), "not-the-hash");
    EXPECT_EQ(state.getData().bytes(), golden.bytes.bytes());
    EXPECT_EQ(JsonText::compact(state.getPlayerObject()), golden.text);
    // Reading the bytes again keeps the hash; only a written object makes it anew.
    state.getData();
    EXPECT_EQ(state.getHash(), "not-the-hash");
    state.writePlayerObject(state.getPlayerObject());
    EXPECT_EQ(state.getHash(), golden.hash);

    // No hash given: computed from the bytes as given, plain JSON included.
    const ByteArray plain = ByteArray::fromString("{\"x\":2}");
    state.resetFromData(std::nullopt, &plain);
    // The digest covers the plain JSON text itself, not the object serialised again, which could
    // have other bytes.
    EXPECT_EQ(state.getHash(), kestrel::SHA1::hexDigest(plain.view()));
    state.resetFromData(std::nullopt, nullptr);
    EXPECT_TRUE(state.getPlayerObject().isNull());
    EXPECT_EQ(state.getHash(), EMPTY_SHA1);
}

TEST(PlayerSaveStateTest, BytesThatDoNotParseLeaveTheStateAsItWas) {
    const auto& golden = LoadGolden().save("nested");
    PlayerSaveState state;
    state.resetFromData(std::string("h1"), &golden.bytes);
    const ByteArray bad = ByteArray::fromString("{oops");
    // The bytes must parse before anything is replaced: neither "h2" nor a half-read object may
    // show after the throw.
    EXPECT_THROW(state.resetFromData(std::string("h2"), &bad), kestrel::Error);
    EXPECT_EQ(state.getHash(), "h1");
    EXPECT_EQ(JsonText::compact(state.getPlayerObject()), golden.text);
}

TEST(PlayerSaveStateTest, ManyWritesBetweenTwoReadsSerialiseAndHashOnce) {
    PlayerSaveState state;
    auto object = std::make_shared<Record>();
    const uint64_t serialised = SaveSerializer::SerializeCount();
    // Both counters keep running across the process, so only differences are compared. SHA-1
    // padding adds at least 9 bytes and fills up 64-byte blocks: 55 bytes take (55 + 72) / 64 = 1
    // block, 56 bytes take 2.
    const uint64_t blocks = kestrel::SHA1::CompressionCount();
    for (int i = 0; i < 100; ++i) {
        object->set("n", Value(i));
        // The same record is handed over each time, so at the first read n is 99, and only that
        // state is serialised.
        state.writePlayerObject(Value(object));
    }
    const std::string hash = state.getHash();
    state.getData();
    EXPECT_EQ(SaveSerializer::SerializeCount() - serialised, 1u);
    // One digest of the bytes: their blocks with the padding.
    EXPECT_EQ(kestrel::SHA1::CompressionCount() - blocks, (state.getData().length() + 9 + 63) / 64);
    // This serialises and hashes once more, so it has to come after the counters are checked.
    EXPECT_EQ(hash,
              kestrel::SHA1::hexDigest(SaveSerializer::SerializeObject(Value(object)).view()));
}

TEST(SaveImportanceTest, MaxTakesTheGreaterOrderAndTheSecondOnATie) {
    using I = SaveImportance;
    struct Case {
        const I* a;
        const I* b;
        const I* max;
    };
    // Pointers are compared, so Max must return one of its arguments, not an equal copy. A null
    // loses to a value, and two nulls give null.
    const Case cases[] = {
        {&I::Normal, nullptr, &I::Normal},
        {nullptr, &I::Important, &I::Important},
        {nullptr, nullptr, nullptr},
        {&I::Important, &I::Important, &I::Important},
        {&I::Realtime, &I::Important, &I::Realtime},
        {&I::Normal, &I::Realtime, &I::Realtime},
    };
    for (const Case& c : cases)
        EXPECT_EQ(I::Max(c.a, c.b), c.max);
    EXPECT_EQ(I::Normal.id(), "normal");
    EXPECT_EQ(I::Important.id(), "important");
    EXPECT_EQ(I::Realtime.id(), "realtime");
    EXPECT_EQ(I::Realtime.order(), 10);
}

}  // namespace
}  // namespace match3
