/*
 * Checks the lower layers of audio bundle loading: reading the item table, running one load over
 * it, and decoding a single item. A load reads the table when it starts and creates an item for
 * each row, then the items decode in a later frame and the load's finished promise settles. Errors
 * are kept apart by level: a table that does not read ends the load with one warning and no items,
 * while an item that fails costs only itself. Expected offsets are worked out from the file
 * layout, a 12 byte header followed by rows of 10 bytes plus the id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../audio/support/AudioTestRig.h"
#include "bundle/audio/AudioBundleItem.h"
#include "bundle/audio/AudioBundleLoad.h"
#include "bundle/audio/AudioBundleTable.h"
#include "error/KestrelError.h"
#include "promise/Promise.h"
#include "support/AudioBundleWriter.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using namespace std::string_literals;

using testing::AudioBundleBytes;
using testing::AudioBundleTableBytes;

class AudioBundleTest : public audio_testing::AudioRig {
protected:
    static std::shared_ptr<const ByteArray> shared(ByteArray bytes) {
        return std::make_shared<const ByteArray>(std::move(bytes));
    }
    static ByteArray text(const std::string& s) { return ByteArray::fromString(s); }
    // Returns copies of the captured lines, so tests can check the template and the finished text
    // separately.
    std::vector<testing_support::CapturedLine> warnings(const std::string& sender) const {
        std::vector<testing_support::CapturedLine> out;
        for (const auto& line : log.at("warning"))
            if (line.sender == sender)
                out.push_back(line);
        return out;
    }

    testing_support::LogCapture log;
};

// Gives the error as "code: message". The text after the code and its two separator characters is
// cut from toString() and joined to the code again, so a text that did not begin with the code
// would show up as a mismatch. Exceptions of other types pass through and fail the test.
std::string tableError(const ByteArray& file) {
    try {
        AudioBundleTable::Read(file);
    } catch (const KestrelError& e) {
        return e.code() + ": " + e.toString().substr(e.code().size() + 2);
    }
    return "no error";
}

TEST_F(AudioBundleTest, TheTableListsItemsInFileOrder) {
    const ByteArray file =
        AudioBundleBytes({{"click", text("abc")}, {"", text("")}, {"boom", text("xy")}}, 2);
    const std::vector<AudioBundleEntry> entries = AudioBundleTable::Read(file);
    ASSERT_EQ(entries.size(), 3u);
    // The header takes 12 bytes: tag, version and item count. Each row is a 2 byte id length, the
    // id, and 4 bytes each for position and size, so "click" takes 15, the empty id 10 and "boom"
    // 14, which puts the end at 51.
    const size_t end = 12 + 15 + 10 + 14;
    EXPECT_EQ(AudioBundleTable::TableEnd(entries), end);
    EXPECT_EQ(entries[0].id, "click");
    EXPECT_EQ(entries[0].pos, static_cast<int32_t>(end + 2));
    EXPECT_EQ(entries[0].size, 3);
    // An empty id and an empty sound are both valid and keep their place in the order.
    EXPECT_EQ(entries[1].id, "");
    EXPECT_EQ(entries[1].size, 0);
    EXPECT_EQ(entries[2].id, "boom");
    // With 2 filler bytes before each sound, "click" lies at 53 to 55, the empty sound at 58 and
    // "boom" at 60, which is the end of the table plus 9.
    EXPECT_EQ(entries[2].pos, static_cast<int32_t>(end + 9));
}

TEST_F(AudioBundleTest, BrokenTablesFailWithTheirCodes) {
    ByteArray cut = AudioBundleTableBytes({{"click", 0, 0}, {"boom", 0, 0}});
    // The "boom" row starts at 27 and needs 14 bytes. Taking 5 away leaves its id whole but only 3
    // of the 8 bytes of position and size; the error names the start of the row, not the place
    // where the bytes run out.
    cut.setLength(cut.length() - 5);
    ByteArray hugeCount = AudioBundleTableBytes({{"a", 0, 0}});
    // Offset 8 is the item count, after tag and version. The single row for "a" leaves 11 bytes
    // behind it, so the count must be refused before anything is sized by it.
    hugeCount.putInt(8, 1000000, Endian::LittleEndian);
    ByteArray negativeCount = AudioBundleTableBytes({});
    negativeCount.putInt(8, -1, Endian::LittleEndian);
    const struct {
        const char* what;
        ByteArray file;
        std::string error;
    } cases[] = {
        {"empty", ByteArray(),
         "audio_bundle.invalid_signature: Audio bundle has invalid signature."},
        {"tag", AudioBundleTableBytes({}, 65536, "AUDX"),
         "audio_bundle.invalid_signature: Audio bundle has invalid signature."},
        {"version", AudioBundleTableBytes({}, 65537),
         "audio_bundle.invalid_version: Audio bundle has invalid version. Regenerate it."},
        {"no count", ByteArray::fromString("AUDI\x00\x00\x01\x00"s),
         "audio_bundle.invalid_table: Audio bundle item table is invalid at offset 8: the item "
         "count is cut off"},
        {"count past the bytes", hugeCount,
         "audio_bundle.invalid_table: Audio bundle item table is invalid at offset 8: an item "
         "count of 1000000 does not fit in 11 bytes"},
        {"negative count", negativeCount,
         "audio_bundle.invalid_table: Audio bundle item table is invalid at offset 8: an item "
         "count of -1 does not fit in 0 bytes"},
        {"cut item", cut,
         "audio_bundle.invalid_table: Audio bundle item table is invalid at offset 27: an item "
         "of 4 id bytes is cut off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tableError(c.file), c.error);
    }
}

#ifndef __EMSCRIPTEN__
TEST_F(AudioBundleTest, ItemsDecodeExactlyTheirRangeAndAFailingItemLeavesTheOthers) {
    const ByteArray tone = audio_testing::FixtureBytes("tone440.mp3");
    // The same MP3 decoded outside a bundle serves as the reference. A range off by some bytes
    // would give other samples or none.
    const platform::DecodedSoundPtr alone = platform::Audio::DecodeMp3(tone.data(), tone.length());
    // The tone sits between filler bytes; "late" runs one byte past the file.
    ByteArray file = AudioBundleBytes({{"tone", tone}, {"noise", text("not a sound")}}, 417);
    const std::vector<AudioBundleEntry> entries = AudioBundleTable::Read(file);
    const size_t dataAt = AudioBundleTable::TableEnd(entries);
    // The rows of "late" and "wrapped" move the data back by their 14 and 17 bytes.
    const int32_t extra = 14 + 17;
    // The final length is needed before the new table is written, because the "late" row is placed
    // relative to it. Adding or renaming a row here changes the 31 extra bytes.
    const int32_t length = static_cast<int32_t>(file.length()) + extra;
    // "late" starts 10 bytes before the end and claims 11. "wrapped" adds INT32_MAX to INT32_MAX,
    // which in 32 bits would wrap to -2 and look like an end inside the file, so the range check
    // must not add in that width.
    ByteArray bundle = AudioBundleTableBytes({{"tone", entries[0].pos + extra, entries[0].size},
                                              {"noise", entries[1].pos + extra, entries[1].size},
                                              {"late", length - 10, 11},
                                              {"wrapped", INT32_MAX, INT32_MAX}});
    // Copies everything behind the old table, filler included, so the sounds keep their distances
    // and only shift by the extra rows.
    bundle.writeBytes(file.data() + dataAt, file.length() - dataAt);
    ASSERT_EQ(bundle.length(), static_cast<size_t>(length));

    auto load = AudioBundleLoad::Start("sfx", shared(bundle));
    ASSERT_EQ(load->items().size(), 4u);
    Frame();
    ASSERT_EQ(load->finished()->status(), Promise::StatusFulfilled);
    // The load finishes with true although three of its four items fail: the result speaks for the
    // table, not for the items.
    EXPECT_EQ(load->finished()->result().asBool(), true);
    ASSERT_TRUE(load->items()[0]->sound());
    EXPECT_EQ(load->items()[0]->sound()->samples, alone->samples);
    EXPECT_EQ(load->items()[0]->sound()->sampleRate, 22050);
    EXPECT_FALSE(load->items()[1]->sound());
    EXPECT_FALSE(load->items()[2]->sound());
    EXPECT_FALSE(load->items()[3]->sound());
    // One warning per failing item, in whatever order their decodes settled.
    const auto failed = warnings("audiobundle");
    ASSERT_EQ(failed.size(), 3u);
    // Searches all captured lines for a prefix, as the order in which the items fail is not fixed.
    auto logged = [&](const std::string& start) {
        for (const auto& line : failed)
            if (line.text.rfind(start, 0) == 0)
                return true;
        return false;
    };
    EXPECT_EQ(failed[0].tmpl, "Failed to load sample $(atlas)::$(id): $(err)");
    EXPECT_TRUE(logged("Failed to load sample sfx::noise: Error: MP3 decoding failed"));
    EXPECT_TRUE(
        logged("Failed to load sample sfx::late: audio_bundle.invalid_range: Audio item "
               "late of 11 bytes at 2578 lies outside the file of 2588 bytes"));
    EXPECT_TRUE(logged("Failed to load sample sfx::wrapped: audio_bundle.invalid_range"));
}
#endif

TEST_F(AudioBundleTest, ABundleWithoutItemsFinishesAtOnce) {
    auto load = AudioBundleLoad::Start("sfx", shared(AudioBundleBytes({})));
    // No frame is needed: with nothing to decode, one pass over the promises settles the load.
    Promise::ProcessAll();
    ASSERT_EQ(load->finished()->status(), Promise::StatusFulfilled);
    EXPECT_TRUE(load->finished()->result().asBool());
    EXPECT_TRUE(log.at("warning").empty());
}

TEST_F(AudioBundleTest, ATableThatDoesNotReadIsOneWarningAndNoItems) {
    auto load = AudioBundleLoad::Start("music", shared(text("RIFF....")));
    Frame();
    ASSERT_EQ(load->finished()->status(), Promise::StatusFulfilled);
    // A load whose table does not read still fulfils, with false, so callers need no rejection
    // path for a bad file.
    EXPECT_EQ(load->finished()->result().asBool(), false);
    EXPECT_TRUE(load->items().empty());
    const auto failed = warnings("audio_bundle");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].tmpl, "Failed to load audio bundle $(name): $(reason)");
    EXPECT_EQ(failed[0].text.rfind("Failed to load audio bundle music: ", 0), 0u) << failed[0].text;
    EXPECT_NE(failed[0].text.find("invalid signature"), std::string::npos);
}

TEST_F(AudioBundleTest, ACancelledLoadsPendingStepsTouchNothing) {
    auto load = AudioBundleLoad::Start(
        "sfx", shared(AudioBundleBytes({{"a", text("not mp3")}, {"b", text("nor this")}})));
    // Held weakly, so the test itself does not keep the item alive. It must be gone right after
    // cancel(), which shows that the steps still queued hold no owning pointer to it.
    std::weak_ptr<AudioBundleItem> first = load->items()[0];
    load->cancel();
    EXPECT_TRUE(first.expired());
    Frame();
    Frame();
    // Cancelling must not leave the promise pending. Both items are text that would fail to
    // decode, so the missing warnings show that no decode ran.
    ASSERT_EQ(load->finished()->status(), Promise::StatusFulfilled);
    EXPECT_TRUE(load->items().empty());
    EXPECT_TRUE(warnings("audiobundle").empty());
}

// The last constructor argument is the cap, 100 here, which the tone exceeds. In the web build the
// body is empty and the test passes without checking anything.
TEST_F(AudioBundleTest, AnItemLongerThanItsCapIsRefused) {
#ifndef __EMSCRIPTEN__
    const ByteArray tone = audio_testing::FixtureBytes("tone440.mp3");
    auto item =
        std::make_shared<AudioBundleItem>("tone", 0, static_cast<int32_t>(tone.length()), 100);
    PromisePtr decoded = item->load(shared(tone));
    // The rejection is the expected outcome and is read by hand below, so it is marked as handled
    // first.
    decoded->suppress();
    Frame();
    ASSERT_EQ(decoded->status(), Promise::StatusRejected);
    try {
        // This call always throws, so the check of the code cannot be skipped: an error of another
        // type leaves the test and fails it.
        std::rethrow_exception(decoded->result().asError());
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.code(), "audio_bundle.item_too_long");
    }
    EXPECT_FALSE(item->sound());
#endif
}

}  // namespace
}  // namespace kestrel
