// A level travels the whole way from a content store to the engine: a store (index, files
// under their hashes, a level collection) is served on loopback, mounted, and a level is
// found through the manifest and its chunk, read and played headless. The game is the one
// the same level file gives when read from disk.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "crypto/SHA1.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/collection/ChunkedLevelProvider.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "net/HttpTestSupport.h"
#include "support/ContentStoreBuilder.h"
#include "support/LevelCollectionWriter.h"
#include "vfs/VFSChunked.h"
#include "vfs/index/IndexHttpFS.h"
#include "vfs/support/VfsRecorder.h"

using namespace match3;
using testing_support::ContentStoreBuilder;
using testing_support::LevelCollectionWriter;

namespace {

const std::string LevelFile = std::string(GEMVALE_TEST_DATA) + "/levels/play-plain.match3";

// Binary mode keeps the bytes as they are on disk, which the hash and the byte comparison below
// depend on. A file that can't be opened gives an empty string, so the test asserts that it is not
// empty before going on.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays one game to its end and returns what the listener recorded. The seed is fixed at 1 so that
// two calls differ only through the level they are given; the level is handed over to the player
// and is gone for the caller.
std::vector<std::string> Play(std::unique_ptr<Level> level, PlayResult* result) {
    HeadlessPlayer player(match3::testing::gameConstants());
    player.setLevel(std::move(level));
    PlayOptions options;
    options.seed = 1;
    RecordingListener listener;
    *result = player.play(options, &listener);
    return listener.lines();
}

class ContentStoreEndToEndTest : public http_testing::HttpTest {};

}  // namespace

TEST_F(ContentStoreEndToEndTest, LevelFromTheContentStorePlaysLikeTheFile) {
    const std::string levelBytes = ReadAll(LevelFile);
    ASSERT_FALSE(levelBytes.empty());
    const std::string levelHash = kestrel::SHA1::hexDigest(levelBytes);

    ContentStoreBuilder store;
    // Level 7 lies in the range 1 to 9, so the lookup leads to the chunk "early". The chunk
    // "later" is named here but never stored, because no id from 10 to 99 is asked for.
    store.add(
        "level-manifest",
        LevelCollectionWriter::Manifest({{"1", "9", "early"}, {"10", "99", "later"}}).toString());
    // The second entry carries the real level, and its neighbour has other bytes, so picking the
    // wrong entry would show. The table has 11 slots for the two entries; 31 and 37 are the hash
    // multipliers.
    store.add("chunks/early",
              LevelCollectionWriter::Chunk(
                  {{"3", "hash-3", "not this one"}, {"7", levelHash, levelBytes}}, 11, 31, 37)
                  .toString());
    store.serveOn(*server, "/store");

    auto levels = std::make_shared<kestrel::IndexHttpFS>(server->base() + "/store/",
                                                         server->base() + "/store/index/list");
    auto root =
        std::make_shared<kestrel::VFSChunked>(std::make_shared<vfs_testing::NotingVfs>("app"));
    // The provider reads under /levels, so the store has to be mounted there before the first
    // request.
    root->add(kestrel::Path::FromString("/levels"), levels);
    ChunkedLevelProvider provider(std::make_shared<kestrel::DataRegistry>(root));

    std::shared_ptr<kestrel::ByteArray> bytes;
    std::shared_ptr<const LevelReference> reference;
    bool answered = false;
    // The id is given without a hash. The callback writes to locals by reference, so they must
    // outlive the request.
    provider.resolveLevel(
        std::make_shared<const LevelReference>("7", std::nullopt),
        [&](std::shared_ptr<kestrel::ByteArray> b, std::shared_ptr<const LevelReference> r) {
            answered = true;
            bytes = b;
            reference = r;
        });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_NE(bytes, nullptr);
    // The hash was not in the question; it comes from the chunk's entry for level 7.
    EXPECT_EQ(*reference, (LevelReference{"7", levelHash}));
    EXPECT_EQ(bytes->toString(), levelBytes);
    EXPECT_EQ(server->requestCount("/store" + ContentStoreBuilder::ContentPath(levelHash)), 0u)
        << "levels are not stored on their own";

    auto level = std::make_unique<Level>();
    LevelGenericParser::Instance().parseData(*level, *bytes);
    PlayResult fromStore, fromFile;
    const auto storeLines = Play(std::move(level), &fromStore);
    const auto fileLines = Play(PlayFiles::ReadLevel(LevelFile), &fromFile);
    // Two games stopped early could still agree with each other, so the comparison counts only
    // once the store's game has ended properly and made moves.
    EXPECT_NE(fromStore.outcome, PlayResult::Outcome::Stopped) << fromStore.reason;
    EXPECT_FALSE(fromStore.moves.empty());
    EXPECT_EQ(fromStore.score, fromFile.score);
    EXPECT_TRUE(storeLines == fileLines);
}
