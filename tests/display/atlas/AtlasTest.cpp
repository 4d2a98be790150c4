/*
 * Follows an atlas from its table file to the pieces that sprites draw with. A load request starts
 * the reading, settle lets it finish, and the atlas then tells its listeners and changes its
 * status. The tests go through good tables, unreadable ones and missing images, then through
 * unloading and loading again. The last part reads tables directly, to check that damaged ones are
 * refused and that the time grows in step with the size.
 */
#include "display/atlas/Atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/atlas/AtlasTable.h"
#include "display/support/AtlasRig.h"
#include "support/CpuClock.h"

namespace kestrel {
namespace {

using testing::AtlasTablePiece;
using testing::WriteAtlasTable;
using testsupport::AtlasNotes;
using Calls = std::vector<std::string>;

class AtlasTest : public testsupport::AtlasRig {};

const std::vector<AtlasTablePiece> kPieces{{"a", 50, 25, 150, 100, 0.25, 0, 0.75, 1},
                                           {"b", 0, 0, 20, 10, 0.1, 0.2, 0.3, 0.4}};

TEST_F(AtlasTest, ATableLoadsItsPiecesAndImageThenTellsItsListeners) {
    addAtlas(200, 100, kPieces);
    Atlas atlas(device, fs, keeps, "ui");
    EXPECT_EQ(atlas.describe(), "atlas:ui");
    // An atlas counts as in fallback mode until a table has been read, so this flag alone does not
    // tell that a load failed.
    EXPECT_TRUE(atlas.fallback());
    AtlasNotes early;
    atlas.listen(&early);
    atlas.listen(&early);  // held once
    atlas.addLoadRequest();
    settle();
    // The notes add the status in brackets once it is Ready. The bare word therefore shows that
    // the call came first, and a listener that asks for the status at that moment does not see
    // Ready yet.
    EXPECT_EQ(early.calls, (Calls{"ready"}));  // before the status changes
    EXPECT_EQ(atlas.getStatus(), LoadableResourceStatus::Ready());
    EXPECT_FALSE(atlas.fallback());
    EXPECT_EQ(atlas.width(), 200);
    EXPECT_EQ(atlas.height(), 100);
    const AtlasPiece* a = atlas.getPiece("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((std::vector<double>{a->u0, a->v0, a->u1, a->v1}),
              (std::vector<double>{0.25, 0.25, 0.75, 1}));
    EXPECT_EQ((std::vector<double>{a->sliceLeft, a->sliceTop, a->sliceRight, a->sliceBottom}),
              (std::vector<double>{0.25, 0, 0.75, 1}));
    ASSERT_EQ(a->texture, atlas.texture());
    EXPECT_NE(a->texture->texture_id(), 0);
    EXPECT_EQ(atlas.getPiece("b")->texture, atlas.texture());
    EXPECT_EQ(atlas.getPiece("c"), nullptr);
    // A listener joining a ready atlas hears it at once.
    AtlasNotes late;
    atlas.listen(&late);
    EXPECT_EQ(late.calls, (Calls{"ready (Ready)"}));
    for (const auto& line : log.at("warning"))
        ADD_FAILURE() << line.text;
}

// A listener that drops another (or itself) when it hears the atlas ready.
class DroppingListener : public IAtlasListener {
public:
    void onAtlasReady(Atlas& atlas) override {
        calls.push_back("ready");
        atlas.unlisten(drops);
    }
    void onAtlasUnready(Atlas&) override {}
    IAtlasListener* drops = nullptr;
    Calls calls;
};

TEST_F(AtlasTest, AListenerDroppedDuringANotificationIsNotCalledAgainForIt) {
    addAtlas(200, 100, kPieces);
    for (bool self : {false, true}) {
        SCOPED_TRACE(self ? "drops itself" : "drops the next listener");
        Atlas atlas(device, fs, keeps, "ui");
        DroppingListener first;
        AtlasNotes second;
        // The cast gives both branches the common base type; the compiler cannot find it from two
        // unrelated derived pointers.
        first.drops = self ? static_cast<IAtlasListener*>(&first) : &second;
        atlas.listen(&first);
        atlas.listen(&second);
        atlas.addLoadRequest();
        settle();
        EXPECT_EQ(first.calls, (Calls{"ready"}));
        // The dropped one may be gone already: its remover could have destroyed it.
        EXPECT_EQ(second.calls, self ? Calls{"ready"} : Calls{});
        atlas.removeLoadRequest();
        settle();
    }
}

// Every table that cannot be read puts the atlas into fallback mode after one warning: any
// name gives the fallback piece, the whole symbol in one white texel.
TEST_F(AtlasTest, UnreadableTablesFallBackWithTheirReason) {
    const ByteArray good = WriteAtlasTable(200, 100, kPieces);
    const size_t n = good.length();
    // The last 12 bytes of a file are its trailer: the tag, the version and the offset of the
    // table, four bytes each. The table here starts at 0 with the width, has the piece count at 8
    // and its first piece at 12. Each case overwrites one of these numbers in a copy of the good
    // file.
    auto patched = [&](size_t at, int32_t value) {
        ByteArray bytes(good.bytes());
        bytes.putInt(at, value, Endian::LittleEndian);
        return bytes;
    };
    ByteArray badTag(good.bytes());
    std::memcpy(badTag.data() + n - 12, "ATLZ", 4);
    ByteArray cutName = WriteAtlasTable(200, 100, {{"a-long-name", 0, 0, 1, 1}});
    // The write covers four bytes, FF 7F 00 00: the first two are the name's length, the other two
    // replace its first two letters. The name is then said to be 32767 bytes long, far more than
    // the table has.
    cutName.putInt(12, 0x7FFF, Endian::LittleEndian);  // name byte count 0x7FFF, then garbage
    const struct {
        const char* what;
        // No value means that no file is put in place at all.
        std::optional<ByteArray> file;
        std::string reason;
    } cases[] = {
        {"missing", std::nullopt, "not_found"},
        {"short", ByteArray::fromString("ATLS1"),
         "Atlas table of 5 bytes is shorter than its 12-byte trailer"},
        {"tag", badTag, "Atlas image has invalid signature."},
        {"version", patched(n - 8, 65537), "Atlas image has invalid version. Regenerate it."},
        {"offset", patched(n - 4, static_cast<int32_t>(n - 11)),
         "Atlas table offset " + std::to_string(n - 11) + " at offset " + std::to_string(n - 4) +
             " lies outside the " + std::to_string(n - 12) + " bytes before the trailer"},
        {"negative offset", patched(n - 4, -4),
         "Atlas table offset -4 at offset " + std::to_string(n - 4) + " lies outside the " +
             std::to_string(n - 12) + " bytes before the trailer"},
        {"width", patched(0, 0), "Atlas image size 0 x 100 at offset 0 is below 1 x 1"},
        {"count", patched(8, 3),
         "Atlas piece count 3 at offset 8 does not fit the " + std::to_string(n - 24) +
             " bytes after it"},
        {"name", cutName,
         "Atlas piece 0 name at offset 14 passes the end of the " +
             std::to_string(cutName.length() - 12) + " bytes before the trailer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file system and the log are shared by all the cases. Left as they were, an earlier
        // file could be loaded again and earlier warnings would spoil the count of one.
        fs.files.clear();
        log.lines.clear();
        if (c.file)
            fs.files["/bundle/ui.atlas"] = *c.file;
        Atlas atlas(device, fs, keeps, "ui");
        AtlasNotes notes;
        atlas.listen(&notes);
        atlas.addLoadRequest();
        settle();
        const auto warnings = log.at("warning");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].sender, "atlas");
        EXPECT_EQ(warnings[0].text, "Failed to load atlas ui: " + c.reason);
        EXPECT_TRUE(atlas.fallback());
        // A failed table still ends in Ready, so whoever waits for the atlas can go on; only
        // fallback() tells the two outcomes apart.
        EXPECT_EQ(atlas.getStatus(), LoadableResourceStatus::Ready());
        EXPECT_EQ(notes.calls, (Calls{"ready"}));
        for (const char* name : {"a", "anything"}) {
            const AtlasPiece* p = atlas.getPiece(name);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ((std::vector<double>{p->u0, p->v0, p->u1, p->v1, p->sliceLeft, p->sliceTop,
                                           p->sliceRight, p->sliceBottom}),
                      (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 1}));
            // Fallback pieces use a texture of their own with a real device id, while the atlas's
            // normal texture stays null.
            EXPECT_EQ(p->texture, atlas.fallbackTexture());
        }
        EXPECT_NE(atlas.fallbackTexture()->texture_id(), 0);
        EXPECT_EQ(atlas.texture(), nullptr);
    }
}

TEST_F(AtlasTest, AnImageThatFailsLeavesTheAtlasReadyWithoutADeviceId) {
    // Only the table is written, so the pieces can be read but their image cannot be found.
    fs.files["/bundle/ui.atlas"] = WriteAtlasTable(200, 100, kPieces);
    auto atlas = loadedAtlas(keeps);
    EXPECT_EQ(atlas->getStatus(), LoadableResourceStatus::Ready());
    EXPECT_FALSE(atlas->fallback());
    ASSERT_NE(atlas->getPiece("a")->texture, nullptr);
    // The texture object exists, but its id of 0 says that the device holds nothing for it. Code
    // that draws has to check the id as well as the pointer.
    EXPECT_EQ(atlas->getPiece("a")->texture->texture_id(), 0);
    // Warnings about the image are allowed here; only the atlas's own failure message is ruled
    // out.
    for (const auto& line : log.at("warning"))
        EXPECT_EQ(line.text.find("Failed to load atlas"), std::string::npos) << line.text;
}

TEST_F(AtlasTest, ReleasingUnloadsOnlyWhereTheRegistryUnloads) {
    addAtlas(200, 100, kPieces);
    for (const ResourceRegistry* registry : {&keeps, &unloads}) {
        SCOPED_TRACE(registry->unloadable());
        Atlas atlas(device, fs, *registry, "ui");
        AtlasNotes notes;
        atlas.listen(&notes);
        atlas.addLoadRequest();
        settle();
        atlas.removeLoadRequest();
        // With a registry that does not unload, dropping the last request has no effect: no
        // notice, the same status, and the texture stays on the device.
        if (!registry->unloadable()) {
            EXPECT_EQ(notes.calls, (Calls{"ready"}));
            EXPECT_EQ(atlas.getStatus(), LoadableResourceStatus::Ready());
            EXPECT_NE(atlas.getPiece("a")->texture->texture_id(), 0);
            continue;
        }
        // The listeners hear it while the atlas is still Ready.
        EXPECT_EQ(notes.calls, (Calls{"ready", "unready (Ready)"}));
        EXPECT_EQ(atlas.getStatus(), LoadableResourceStatus::Released());
        EXPECT_EQ(atlas.texture(), nullptr);
        // The piece outlives the unload and only its texture becomes null. Pointers found by name
        // can still be read, but there is nothing to draw until the next load.
        EXPECT_EQ(atlas.getPiece("a")->texture, nullptr);
        EXPECT_FALSE(atlas.onceLoaded());
        atlas.addLoadRequest();
        settle();
        EXPECT_EQ(notes.calls, (Calls{"ready", "unready (Ready)", "ready"}));
        EXPECT_NE(atlas.getPiece("a")->texture->texture_id(), 0);
    }
}

TEST_F(AtlasTest, ALoadOvertakenByAnUnloadChangesNothing) {
    fs.files["/bundle/ui.atlas"] = WriteAtlasTable(200, 100, kPieces);
    fs.deferred = true;
    Atlas atlas(device, fs, unloads, "ui");
    AtlasNotes notes;
    atlas.listen(&notes);
    atlas.addLoadRequest();
    atlas.removeLoadRequest();
    atlas.addLoadRequest();
    // Both reads are still waiting, and the first was started before the unload. Its late answer
    // must be dropped, or the listener would hear "ready" twice.
    EXPECT_EQ(fs.pending.size(), 2u);
    settle();
    // The unload's own notice, then only the second load's.
    EXPECT_EQ(notes.calls, (Calls{"unready", "ready"}));
    EXPECT_EQ(atlas.getStatus(), LoadableResourceStatus::Ready());
}

TEST_F(AtlasTest, ANewTableReplacesPiecesByNameAndKeepsTheOthers) {
    fs.files["/bundle/ui.atlas"] = WriteAtlasTable(200, 100, kPieces);
    Atlas atlas(device, fs, unloads, "ui");
    atlas.addLoadRequest();
    settle();
    atlas.removeLoadRequest();
    fs.files["/bundle/ui.atlas"] = WriteAtlasTable(100, 100, {{"a", 0, 0, 100, 50}});
    atlas.addLoadRequest();
    settle();
    // The new image is 100 high, so the lower edge at 50 gives 50 / 100 = 0.5, where the old table
    // gave 1.
    EXPECT_EQ(atlas.getPiece("a")->v1, 0.5);
    ASSERT_NE(atlas.getPiece("b"), nullptr);
    // Piece b is not in the second table. It stays known by name and is given the new texture too,
    // so it does not keep pointing to the released one.
    EXPECT_EQ(atlas.getPiece("b")->texture, atlas.texture());
    atlas.reset();
    // Unlike an unload, reset takes the textures from the pieces but leaves the status at Ready.
    EXPECT_EQ(atlas.getPiece("b")->texture, nullptr);
    EXPECT_EQ(atlas.getStatus(), LoadableResourceStatus::Ready());
}

// Tables are outside input: every cut of a good table fails with a message, never reads past
// its end.
TEST(AtlasTable, EveryCutTableFailsCleanly) {
    const ByteArray good = WriteAtlasTable(200, 100, kPieces, 3);
    const AtlasTable table = AtlasTable::Read(good);
    ASSERT_EQ(table.pieces.size(), 2u);
    EXPECT_EQ(table.pieces[1].first, "b");
    EXPECT_EQ(table.pieces[1].second.u1, 0.1);
    for (size_t cut = 0; cut < good.length() - 12; ++cut) {
        // The table's tail cut away, the trailer kept.
        std::vector<uint8_t> bytes(good.bytes().begin(), good.bytes().begin() + cut);
        // Putting the trailer back keeps the tag and the version valid, so the error has to come
        // from the bounds checks of the table itself. The offset in it still names the old start,
        // which may now lie past the data.
        bytes.insert(bytes.end(), good.bytes().end() - 12, good.bytes().end());
        EXPECT_THROW(AtlasTable::Read(ByteArray(bytes)), AtlasTableError) << cut;
    }
}

// The best of seven reads of a table of n pieces, in seconds.
double ReadSeconds(int32_t n) {
    std::vector<AtlasTablePiece> entries;
    for (int32_t i = 0; i < n; ++i)
        entries.push_back({"piece" + std::to_string(i), i % 1000, i / 1000, i % 1000 + 1, 1});
    const ByteArray file = WriteAtlasTable(1024, 1024, entries);
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        // CPU time of this thread leaves out the time spent waiting for a processor, and the
        // smallest of the rounds is the one least disturbed.
        const double start = testing_support::ThreadCpuSeconds();
        EXPECT_EQ(AtlasTable::Read(file).pieces.size(), static_cast<size_t>(n));
        best = std::min(best, testing_support::ThreadCpuSeconds() - start);
    }
    return best;
}

// Work linear in the table: four times the pieces take well under the 16 times quadratic work
// would. A shared machine's noise gets up to three measurements.
TEST(AtlasTable, ReadingGrowsLinearly) {
    // Linear work gives a ratio near 4 and quadratic work one near 16; the limit of 8 leaves room
    // for noise on one side and still catches the other.
    EXPECT_LT(testing_support::GrowthRatio(
                  "atlas table of 2500 / 10000 pieces", [] { return ReadSeconds(2500); },
                  [] { return ReadSeconds(10000); }, 8),
              8);
}

}  // namespace
}  // namespace kestrel
