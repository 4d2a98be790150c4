/*
 * Checks the reader of resource bundles against bundles built in memory by a writer. The writer
 * hands out refs to items, symbols name some of them, and the reader follows the refs from the
 * symbols, giving each item it reaches a typed body found by its byte offset. One test reads all
 * the parts back field by field, a table of damaged bundles compares complete error texts with
 * their offsets, and others cover shared items, overlaps and nesting depth. The last one compares
 * the time for two bundle sizes to keep the reader's work linear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bundle/resource/BundleReader.h"
#include "display/particles/ParticleSystem.h"
#include "error/KestrelError.h"
#include "support/CpuClock.h"
#include "support/ResourceBundleWriter.h"

namespace kestrel {
namespace {

using testing::BundleRef;
using testing::BundleWriterChild;
using testing::ResourceBundleWriter;

// The bytes go into a named variable because Read is given a buffer to work on, not a temporary.
BundleContent read(const ResourceBundleWriter& writer) {
    ByteArray data = writer.content();
    return BundleReader::Read(data);
}

// Returns the full error text, or "no error" when the bundle reads, so one comparison covers both
// the failure and its wording. Only KestrelError is caught; anything else fails the test.
std::string readError(const ResourceBundleWriter& writer) {
    try {
        read(writer);
    } catch (const KestrelError& e) {
        return e.toString();
    }
    return "no error";
}

// Lists the tags in the order the items were read, which makes the order of the walk itself
// testable.
std::vector<std::string> tagsInOrder(const BundleContent& content) {
    std::vector<std::string> out;
    for (const BundleItem& item : content.items)
        out.emplace_back(BundleItemTag(item.kind));
    return out;
}

TEST(BundleReaderTest, EveryItemKindReadsBackAsWritten) {
    ResourceBundleWriter w;
    w.gap = 3;
    const BundleRef atlas = w.atlas("ui/atlas0");
    // The two rectangles differ on all sides, so a reader that swapped the rect and the bounds
    // would be caught.
    const BundleRef sprite = w.sprite({-25, -50, 25, 50}, {-20, -40, 20, 45}, atlas, "button");
    const BundleRef slice =
        w.slice9({0, 0, 100, 40}, {0, 0, 100, 40}, {10, 5, 90, 35}, atlas, "panel");
    const BundleRef format = w.textFormat("Sans Bold", 18.5f, 0x123456);
    const BundleRef text = w.textField(format, "Hello \xC3\xA9", 120.25f, 30, true, false);
    const BundleRef system = w.particleSystem(testing::SampleParticleRecords()[1], atlas, "spark");
    // The same system is listed twice on purpose: the effect must keep both entries, while the
    // system itself is read as one item.
    const BundleRef effect = w.particleEffect({system, system});
    // The six numbers after the ref are the matrix row by row: a, b, tx, then c, d, ty. The
    // translations 100 and 50 therefore stand third and sixth, and all six values differ so that a
    // swapped pair shows.
    BundleWriterChild named{sprite, 2, 0.5, 100, -0.5, 5, 50, 0x80FF0000u, std::string("icon")};
    const BundleWriterChild plain = testing::Child(text);
    const BundleRef compound =
        w.compound({named, plain, testing::Child(slice), testing::Child(effect)});
    const BundleRef texture = w.texture("bg.png", true);
    const BundleRef image = w.image("photo");
    const BundleRef audio = w.audioBundle("sfx");
    // Mode 2 is stored as a number and must come back as Lazy.
    const BundleRef sound = w.sound(2, audio, "click");
    const BundleRef group = w.group({atlas, texture, image, audio});
    w.symbol("UI.Panel", compound);
    w.symbol("UI", group);
    w.symbol("UI.Click", sound);
    // Three symbols lead to 13 items. The compound adds its sprite, text, slice and effect, and
    // the group its atlas, texture, image and audio bundle. The sound's audio bundle and the
    // sprite's atlas are known by then, so only the text's format and the effect's system are left
    // to follow at the end.
    const BundleContent c = read(w);

    // Breadth first: the symbols' items, then what each refers to in field order.
    EXPECT_EQ(tagsInOrder(c),
              (std::vector<std::string>{"CMPD", "GRUP", "SND1", "SPRT", "TEXT", "S9SP", "PTEF",
                                        "ATLS", "GTEX", "IMAG", "AUDI", "TFMT", "PSYS"}));
    ASSERT_EQ(c.symbols.size(), 3u);
    EXPECT_EQ(c.symbols[0].name, "UI.Panel");
    // Refs in the content are byte offsets into the bundle, not indexes into the item list;
    // offsetOf turns the writer's ref into the same number.
    EXPECT_EQ(c.symbols[0].ref, w.offsetOf(compound));

    // std::get throws when the body has another type, so each of these lines also checks the kind
    // of the item.
    const auto& cmpd = std::get<BundleCompoundItem>(c.at(w.offsetOf(compound)).body);
    ASSERT_EQ(cmpd.children.size(), 4u);
    const BundleCompoundChild& first = cmpd.children[0];
    EXPECT_EQ(first.templ, w.offsetOf(sprite));
    EXPECT_EQ(std::vector<double>({first.a, first.b, first.tx, first.c, first.d, first.ty}),
              std::vector<double>({2, 0.5, 100, -0.5, 5, 50}));
    EXPECT_EQ(first.color, 0x80FF0000u);
    EXPECT_EQ(first.name, std::optional<std::string>("icon"));
    // A child written without a name comes back as no name rather than an empty one, and its
    // colour defaults to opaque white.
    EXPECT_EQ(cmpd.children[1].name, std::nullopt);
    EXPECT_EQ(cmpd.children[1].color, 0xFFFFFFFFu);

    const auto& sprt = std::get<BundleSpriteItem>(c.at(w.offsetOf(sprite)).body);
    EXPECT_EQ(sprt.rect.left, -25);
    EXPECT_EQ(sprt.rect.bottom, 50);
    EXPECT_EQ(sprt.bounds.top, -40);
    EXPECT_EQ(sprt.bounds.right, 20);
    EXPECT_EQ(sprt.atlas, w.offsetOf(atlas));
    EXPECT_EQ(sprt.pieceID, "button");

    const auto& s9 = std::get<BundleSlice9Item>(c.at(w.offsetOf(slice)).body);
    EXPECT_EQ(s9.slice.left, 10);
    EXPECT_EQ(s9.slice.bottom, 35);
    EXPECT_EQ(s9.pieceID, "panel");

    const auto& tf = std::get<BundleTextFieldItem>(c.at(w.offsetOf(text)).body);
    EXPECT_EQ(tf.format, w.offsetOf(format));
    // The text holds a two byte UTF-8 character, so a length counted in characters instead of
    // bytes would cut the string.
    EXPECT_EQ(tf.defaultText, "Hello \xC3\xA9");
    // 120.25 and the format's 18.5 are exact in binary floating point, so they can be compared
    // with == even after being stored as float.
    EXPECT_EQ(tf.width, 120.25);
    EXPECT_EQ(tf.height, 30);
    EXPECT_TRUE(tf.multiline);
    EXPECT_FALSE(tf.wordWrap);

    const auto& fmt = std::get<BundleTextFormatItem>(c.at(w.offsetOf(format)).body);
    EXPECT_EQ(fmt.font, "Sans Bold");
    EXPECT_EQ(fmt.size, 18.5);
    EXPECT_EQ(fmt.color, 0x123456u);

    const auto& ef = std::get<BundleParticleEffectItem>(c.at(w.offsetOf(effect)).body);
    // Both entries hold the same offset, as duplicates in a list are kept.
    EXPECT_EQ(ef.systems, (std::vector<int32_t>{w.offsetOf(system), w.offsetOf(system)}));
    const auto& ps = std::get<BundleParticleSystemItem>(c.at(w.offsetOf(system)).body);
    ASSERT_TRUE(ps.system);
    EXPECT_EQ(ps.system->name, "smoke");
    EXPECT_EQ(ps.system->maxParticles, 16383);
    EXPECT_EQ(ps.atlas, w.offsetOf(atlas));
    EXPECT_EQ(ps.pieceID, "spark");

    EXPECT_EQ(std::get<BundleReferenceItem>(c.at(w.offsetOf(atlas)).body).reference, "ui/atlas0");
    const auto& gtex = std::get<BundleTextureItem>(c.at(w.offsetOf(texture)).body);
    EXPECT_EQ(gtex.reference, "bg.png");
    EXPECT_TRUE(gtex.forcePOT);
    EXPECT_EQ(std::get<BundleReferenceItem>(c.at(w.offsetOf(image)).body).reference, "photo");
    EXPECT_EQ(std::get<BundleReferenceItem>(c.at(w.offsetOf(audio)).body).reference, "sfx");
    const auto& snd = std::get<BundleSoundItem>(c.at(w.offsetOf(sound)).body);
    EXPECT_EQ(snd.mode, AudioSampleMode::Lazy);
    EXPECT_EQ(snd.audioBundle, w.offsetOf(audio));
    EXPECT_EQ(snd.reference, "click");
    EXPECT_EQ(std::get<BundleGroupItem>(c.at(w.offsetOf(group)).body).members,
              (std::vector<int32_t>{w.offsetOf(atlas), w.offsetOf(texture), w.offsetOf(image),
                                    w.offsetOf(audio)}));
}

TEST(BundleReaderTest, ABundleWithoutSymbolsReadsNothingBeyondItsHeader) {
    ResourceBundleWriter w;
    // An item no ref reaches is never read, however broken.
    w.raw("JUNK", ByteArray::fromString("\x01\x02"));
    const BundleContent c = read(w);
    EXPECT_TRUE(c.symbols.empty());
    EXPECT_TRUE(c.items.empty());
}

TEST(BundleReaderTest, AnItemReachedByManyRefsIsReadOnce) {
    ResourceBundleWriter w;
    const BundleRef atlas = w.atlas("a");
    // The compound's child points forwards, at an item placed after it.
    const BundleWriterChild child = testing::Child(BundleRef{2, 0});
    const BundleRef compound = w.compound({child, child});
    const BundleRef sprite = w.sprite({}, {}, atlas, "p");
    // Guards the hand-written index above. If an item were added before the sprite, the children
    // would point elsewhere, and this line says so first.
    ASSERT_EQ(sprite.item, 2);
    w.symbol("one", sprite);
    w.symbol("two", sprite);
    w.symbol("box", compound);
    const BundleContent c = read(w);
    // Five refs lead to the sprite or repeat a known item, yet it appears once. The sprite comes
    // first because the first symbol names it, then the compound, and the atlas last because only
    // the sprite refers to it.
    EXPECT_EQ(tagsInOrder(c), (std::vector<std::string>{"SPRT", "CMPD", "ATLS"}));
    EXPECT_EQ(c.symbols[0].ref, c.symbols[1].ref);
    EXPECT_EQ(std::get<BundleCompoundItem>(c.at(w.offsetOf(compound)).body).children[1].templ,
              w.offsetOf(sprite));
}

// Damaged and inconsistent bundles, each failing with the error that names what and where.
TEST(BundleReaderTest, DamagedBundlesFailNamingTheElementAndOffset) {
    // One damaged bundle: a label for the failure output, a function that fills the writer, and
    // the complete error text expected.
    struct Case {
        const char* what;
        std::function<void(ResourceBundleWriter&)> make;
        std::string error;
    };
    // Most offsets below follow from one layout. The header takes 16 bytes with the symbol count
    // at 12, and a symbol with a one-letter name takes 7: two for the length, one for the name,
    // four for the ref. So the ref lies at 19, the first item's tag at 23 and its body at 27.
    const std::vector<Case> cases = {
        {"signature", [](ResourceBundleWriter& w) { w.signature = "RES2"; },
         "bundle.invalid: Resource bundle has invalid format"},
        {"version before features",
         [](ResourceBundleWriter& w) {
             // Both fields are wrong and the version is the one reported, which fixes the order of
             // the two checks.
             w.version = 65537;
             w.features = 1;
         },
         "bundle.version_mismatch: Resource bundle version is invalid"},
        {"features", [](ResourceBundleWriter& w) { w.features = 2; },
         "bundle.features_mismatch: Resource bundle has unknown features"},
        {"negative symbol count", [](ResourceBundleWriter& w) { w.symbolCount = -1; },
         "bundle.invalid_count: Bundle symbol count at offset 12 is -1, which the 0 bytes left "
         "cannot hold"},
        {"symbol count beyond the data",
         [](ResourceBundleWriter& w) {
             // One symbol of 7 bytes and one atlas of 7 (tag, length, "x") make the 14 bytes left
             // after the count. The huge count has to be measured against them before it sizes a
             // list.
             w.symbol("a", w.atlas("x"));
             w.symbolCount = 0x7FFFFFFF;
         },
         "bundle.invalid_count: Bundle symbol count at offset 12 is 2147483647, which the 14 "
         "bytes left cannot hold"},
        {"ref past the end", [](ResourceBundleWriter& w) { w.symbol("a", BundleRef::Raw(20)); },
         "bundle.invalid_ref: Bundle symbol ref at offset 19 refers to offset 20, outside the 23 "
         "bytes of the bundle"},
        {"negative ref", [](ResourceBundleWriter& w) { w.symbol("a", BundleRef::Raw(-4)); },
         "bundle.invalid_ref: Bundle symbol ref at offset 19 refers to offset -4, outside the 23 "
         "bytes of the bundle"},
        {"unknown tag",
         [](ResourceBundleWriter& w) {
             // The length 4 is given explicitly, and the tag ends in two unprintable bytes, which
             // the message must show as escapes instead of raw bytes.
             w.symbol("a", w.raw(std::string("AB\x01\xFF", 4), ByteArray()));
         },
         "bundle.unknown_item: Bundle contains unknown signature AB\\x01\\xFF at offset 23"},
        {"the header itself as an item",
         [](ResourceBundleWriter& w) { w.symbol("a", BundleRef::Raw(0)); },
         "bundle.unknown_item: Bundle contains unknown signature RES1 at offset 0"},
        {"string cut off",
         [](ResourceBundleWriter& w) {
             ByteArray body;
             // The string claims 50 bytes and has 5. The error names offset 27, where the string
             // starts with its length, not the end of the data.
             body.writeUnsignedShort(50, Endian::LittleEndian);
             body.writeUTFBytes("short");
             w.symbol("a", w.raw("ATLS", body));
         },
         "bundle.truncated: Resource bundle ends inside ATLS reference at offset 27"},
        {"sprite cut off",
         [](ResourceBundleWriter& w) {
             // Four bytes of body are not enough for even the first field, so the error names
             // "left" at the start of the body.
             w.symbol("a", w.raw("SPRT", ByteArray::fromString("1234")));
         },
         "bundle.truncated: Resource bundle ends inside SPRT left at offset 27"},
        {"child count beyond the data",
         [](ResourceBundleWriter& w) {
             ByteArray body;
             // A count of 1000 children cannot fit in 100 bytes, so it is refused as a count,
             // before a child is read and found to be cut off.
             body.writeInt(1000, Endian::LittleEndian);
             body.writeBytes(ByteArray(std::vector<uint8_t>(100, 0)));
             w.symbol("a", w.raw("CMPD", body));
         },
         "bundle.invalid_count: Bundle CMPD child count at offset 27 is 1000, which the 100 "
         "bytes left cannot hold"},
        {"member count below 0",
         [](ResourceBundleWriter& w) {
             ByteArray body;
             // A negative count gets the same message as one that is too large, here with 0 bytes
             // left after it.
             body.writeInt(-3, Endian::LittleEndian);
             w.symbol("a", w.raw("GRUP", body));
         },
         "bundle.invalid_count: Bundle GRUP member count at offset 27 is -3, which the 0 bytes "
         "left cannot hold"},
        {"texture format",
         [](ResourceBundleWriter& w) { w.symbol("t", w.texture("bg", false, "dxt5")); },
         "bundle.invalid_texture_format: Invalid texture format dxt5 for texture bg"},
        {"texture outside the bundle folder",
         [](ResourceBundleWriter& w) { w.symbol("t", w.texture("../save/user.png")); },
         "bundle.invalid_reference: Bundle GTEX reference at offset 27 names the file "
         "../save/user.png, which is not a plain path inside the bundle folder"},
        {"absolute atlas",
         [](ResourceBundleWriter& w) { w.symbol("s", w.sprite({}, {}, w.atlas("/etc/x"), "p")); },
         "bundle.invalid_reference: Bundle ATLS reference at offset 27 names the file /etc/x, "
         "which is not a plain path inside the bundle folder"},
        {"image with an empty part",
         [](ResourceBundleWriter& w) { w.symbol("i", w.image("a//b")); },
         "bundle.invalid_reference: Bundle IMAG reference at offset 27 names the file a//b, which "
         "is not a plain path inside the bundle folder"},
        {"audio bundle with a dot part",
         [](ResourceBundleWriter& w) { w.symbol("s", w.sound(1, w.audioBundle("sfx/./x"), "x")); },
         "bundle.invalid_reference: Bundle AUDI reference at offset 27 names the file sfx/./x, "
         "which is not a plain path inside the bundle folder"},
        {"audio mode",
         [](ResourceBundleWriter& w) { w.symbol("s", w.sound(3, w.audioBundle("sfx"), "x")); },
         "bundle.invalid_audio_mode: Audio sample mode is set to invalid value 3"},
        {"particle system body",
         [](ResourceBundleWriter& w) {
             testing::RawParticleRecord record;
             // The third spline gets one point where two are the least allowed. The atlas "a"
             // takes 7 bytes from 23, which puts the system at 30. The message holds two offsets:
             // 30 counts from the start of the bundle, 240 from the start of the particle record.
             record.splines[2].n = 1;
             w.symbol("p", w.particleSystem(record, w.atlas("a"), "x"));
         },
         "bundle.invalid_particle_system: Bundle particle system at offset 30 is invalid: "
         "particle record: angleSpline.n at offset 240 is 1, below 2"},
        {"sprite atlas of another kind",
         [](ResourceBundleWriter& w) { w.symbol("s", w.sprite({}, {}, w.texture("t"), "p")); },
         "bundle.wrong_kind: Bundle SPRT atlas of the item at offset 37 refers to the texture at "
         "offset 23, where it needs an atlas"},
        {"compound child that is no template",
         [](ResourceBundleWriter& w) { w.symbol("c", w.compound({testing::Child(w.image("i"))})); },
         "bundle.wrong_kind: Bundle CMPD child template of the item at offset 30 refers to the "
         "image at offset 23, where it needs a display template"},
        {"sound in a group's place",
         [](ResourceBundleWriter& w) { w.symbol("s", w.sound(0, w.group({}), "x")); },
         "bundle.wrong_kind: Bundle SND1 audio bundle of the item at offset 31 refers to the "
         "group at offset 23, where it needs an audio bundle"},
        {"compound containing itself",
         [](ResourceBundleWriter& w) {
             // The outer compound refers to item 1 before that exists and item 1 refers back to 0,
             // a loop of two. The error names offset 23, the outer compound, where the walk comes
             // round again.
             const BundleRef outer = w.compound({testing::Child(BundleRef{1, 0})});
             w.compound({testing::Child(BundleRef{0, 0})});
             w.symbol("c", outer);
         },
         "bundle.cycle: Bundle compound at offset 23 contains itself"},
        {"group containing itself",
         [](ResourceBundleWriter& w) {
             // The shortest loop: the group is item 0 and lists item 0.
             w.symbol("g", w.group({BundleRef{0, 0}}));
         },
         "bundle.cycle: Bundle group at offset 23 contains itself"},
        {"groups nested too deep",
         [](ResourceBundleWriter& w) {
             BundleRef inner = w.group({});
             // With the empty group at the core this makes 66 groups and 65 steps from the
             // outermost to the core, one more than allowed. The core takes 8 bytes and each
             // further group 12, so the outermost one, which the error names, starts at 23 + 8 +
             // 64 * 12 = 799.
             for (int i = 0; i < 65; ++i)
                 inner = w.group({inner});
             w.symbol("g", inner);
         },
         "bundle.too_deep: Bundle group at offset " + std::to_string(23 + 8 + 64 * 12) +
             " nests more than 64 levels deep"},
    };
    for (const Case& c : cases) {
        // Each case gets a new writer, since the functions change its header fields as well as its
        // items.
        ResourceBundleWriter w;
        c.make(w);
        EXPECT_EQ(readError(w), c.error) << c.what;
    }
}

TEST(BundleReaderTest, ItemsThatReadEachOthersBytesAreRefused) {
    // An image whose reference holds a second image: a group lists both, so together the
    // items read more bytes than the bundle holds, which only overlapping items can.
    ResourceBundleWriter w;
    // The inner image is 106 bytes: tag, a length of 100 and a hundred letters. It is well formed
    // by itself, so only the overlap can be the reason for refusing it.
    ByteArray inner;
    inner.writeUTFBytes("IMAG");
    inner.writeUnsignedShort(100, Endian::LittleEndian);
    inner.writeBytes(ByteArray(std::vector<uint8_t>(100, 'x')));
    ByteArray outer;
    // The length field of the outer image covers the whole inner one, which makes that image's
    // bytes plain reference text to the outer image.
    outer.writeUnsignedShort(static_cast<uint16_t>(inner.length()), Endian::LittleEndian);
    outer.writeBytes(inner);
    // The symbol may name item 0 before the group is added, because refs become offsets only when
    // the content is built.
    w.symbol("g", BundleRef{0, 0});
    // The group at 23 takes 16 bytes: tag, count and two refs. The outer image starts at 39, and
    // its tag and length take 6 more, so the raw ref to 45 lands on the inner tag. The items then
    // add up to 16 + 112 + 106 = 234 bytes, in a bundle of only 151.
    w.group({BundleRef{1, 0}, BundleRef::Raw(23 + 16 + 6)});
    const BundleRef image = w.raw("IMAG", outer);
    // Guards the sum used in the raw ref: if the group changed size, the ref would no longer hit
    // the inner image.
    ASSERT_EQ(w.offsetOf(image), 23 + 16);
    EXPECT_EQ(readError(w),
              "bundle.overlapping_items: Bundle item at offset 45 reads bytes that other items "
              "were read from");
}

// The counterpart of the "nested too deep" case: 65 groups with 64 steps between them still read,
// so the pair of tests fixes the limit on both sides.
TEST(BundleReaderTest, ChainsUpToTheNestingLimitRead) {
    ResourceBundleWriter w;
    BundleRef inner = w.group({});
    for (int i = 0; i < 64; ++i)
        inner = w.group({inner});
    w.symbol("g", inner);
    EXPECT_EQ(readError(w), "no error");
}

// The best of seven reads of a bundle of n symbols, each a compound of a sprite and a text
// field over one atlas and one format, in seconds.
double ReadSeconds(int32_t n) {
    ResourceBundleWriter w;
    // One atlas and one format serve all the symbols, so the reader meets 2n refs to items it
    // already knows or is about to read. A lookup that scanned a list would show up as faster
    // growth here.
    const BundleRef atlas = w.atlas("ui/atlas0");
    const BundleRef format = w.textFormat("Sans", 12, 0);
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = "piece" + std::to_string(i);
        const BundleRef sprite = w.sprite({-5, -5, 5, 5}, {-5, -5, 5, 5}, atlas, name);
        const BundleRef text = w.textField(format, name, 40, 12, false, false);
        w.symbol("UI." + name, w.compound({testing::Child(sprite), testing::Child(text)}));
    }
    const ByteArray bytes = w.content();
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        // Each round reads a new copy, made before the clock starts, so copying is not timed and
        // no round begins with a buffer that an earlier one has used.
        ByteArray data = bytes;
        // CPU time of this thread is measured, so time spent waiting while other processes run
        // does not count.
        const double start = testing_support::ThreadCpuSeconds();
        const BundleContent content = BundleReader::Read(data);
        // The smallest time is kept, as noise can only add to a run. The content is destroyed
        // after this line, so freeing it is not part of the time.
        best = std::min(best, testing_support::ThreadCpuSeconds() - start);
        EXPECT_EQ(content.symbols.size(), static_cast<size_t>(n));
    }
    return best;
}

// Work linear in the bundle: four times the symbols take well under the 16 times quadratic
// work would. A shared machine's noise gets up to three measurements.
TEST(BundleReaderTest, ReadingGrowsLinearly) {
    // The limit of 8 lies between the two outcomes: linear work gives a ratio near 4, quadratic
    // work one near 16, which leaves a factor of two on either side.
    EXPECT_LT(testing_support::GrowthRatio(
                  "bundle of 2000 / 8000 symbols", [] { return ReadSeconds(2000); },
                  [] { return ReadSeconds(8000); }, 8),
              8);
}

}  // namespace
}  // namespace kestrel
