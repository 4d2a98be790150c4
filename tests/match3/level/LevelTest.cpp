/*
 * Checks the level model in memory: its waves, zones, special generators, colours, excluded seeds
 * and script chunks. The Level tests build records with static factories, hand them to a Level and
 * look at order, lookup, removal and reset. Records that a test removes, or never adds, are
 * disposed by the test itself. The colour tests pass LevelColors through JSON and binary stores,
 * while the remaining tests use tables of inputs with exact results, including the state left
 * behind after an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Cell.h"
#include "match3/level/CellTag.h"
#include "match3/level/ExcludedRange.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/generator/SpecialGenerator.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

std::vector<std::string> waveNames(const Level& level) {
    std::vector<std::string> names;
    for (const Wave* w : level.getWaves())
        names.push_back(w->name);
    return names;
}

// The target is the wave's index once it has been moved, clamped to the list, and the answer is
// the index it had before. Moving "a" to 99 puts it last and returns 0; moving "c" to -5 puts it
// first and returns 2.
TEST(LevelTest, MoveWave) {
    struct Case {
        const char* wave;
        int32_t target;
        int32_t answer;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"a", 99, 0, {"b", "c", "a"}},
        {"c", -5, 2, {"c", "a", "b"}},
        {"b", 1, 1, {"a", "b", "c"}},
        {"a", 2, 0, {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wave << " to " << c.target);
        Level level;
        for (const char* name : {"a", "b", "c"})
            level.appendWave(Wave::Create(name));
        EXPECT_EQ(level.moveWave(level.findWave(c.wave), c.target), c.answer);
        EXPECT_EQ(waveNames(level), c.order);
    }
    Level level;
    level.appendWave(Wave::Create("a"));
    // A wave that was never appended gets -1 from each call and leaves the list untouched. The
    // level does not own it, so the test has to dispose it.
    Wave* stranger = Wave::Create("x");
    EXPECT_EQ(level.moveWave(stranger, 0), -1);
    EXPECT_EQ(level.removeWave(stranger), -1);
    EXPECT_EQ(level.getWaveIndex(stranger), -1);
    EXPECT_EQ(waveNames(level), (std::vector<std::string>{"a"}));
    EXPECT_EQ(level.findWave("x"), nullptr);
    stranger->dispose();
}

// Removal returns the old index and passes the record back to the caller, who must dispose it. It
// stays readable until then, which is why y can be removed a second time, giving -1, and its
// bounds read before the dispose.
TEST(LevelTest, RemoveHandsRecordsBack) {
    Level level;
    Wave* a = Wave::Create("a");
    Wave* b = Wave::Create("b");
    level.appendWave(a);
    level.appendWave(b);
    EXPECT_EQ(level.getWaveIndex(b), 1);
    EXPECT_EQ(level.removeWave(a), 0);
    EXPECT_EQ(waveNames(level), (std::vector<std::string>{"b"}));
    a->dispose();
    Zone* z = Zone::Make("Start", 0, 0, 8, 8);
    Zone* y = Zone::Make("Other", 5, 5, 1, 1);
    level.appendZone(z);
    level.appendZone(y);
    EXPECT_EQ(level.removeZone(y), 1);
    EXPECT_EQ(level.removeZone(y), -1);
    EXPECT_EQ(y->minRow, 5);  // bounds kept as given
    y->dispose();
    EXPECT_EQ(level.zones().size(), 1u);
}

// Dispose puts a wave on a free list and the next Create takes it from there, so old state would
// leak into the new wave unless it is cleared. The fields are first set to the opposite of their
// defaults, and a cell is added, so that the checks can fail.
TEST(LevelTest, WaveFromTheFreeListStartsClean) {
    Wave* w = Wave::Create("first");
    w->startup = true;
    w->repeat = false;
    w->cells.getCell(0, 0);
    w->dispose();
    Wave* again = Wave::Create("second");
    // Holds only because no other wave is created or disposed between the two calls; without the
    // same address the checks below would prove nothing about reuse.
    EXPECT_EQ(again, w);
    EXPECT_EQ(again->name, "second");
    EXPECT_FALSE(again->startup);
    EXPECT_TRUE(again->repeat);
    EXPECT_EQ(again->cells.count(), 0u);
    again->dispose();
}

TEST(LevelTest, SpecialGeneratorsListedByIdText) {
    Level level;
    // findSpecialGenerator only looks and gives null when there is none, while getSpecialGenerator
    // creates one on first use and returns the same object afterwards.
    EXPECT_EQ(level.findSpecialGenerator(SpecialGeneratorType::Fish), nullptr);
    SpecialGenerator& fish = level.getSpecialGenerator(SpecialGeneratorType::Fish);
    EXPECT_EQ(&level.getSpecialGenerator(SpecialGeneratorType::Fish), &fish);
    level.getSpecialGenerator(SpecialGeneratorType::GoldTile);
    level.getSpecialGenerator(SpecialGeneratorType::Custom2);
    // The list starts with a type the level does not have, to show that the call replaces its
    // contents instead of appending. Custom2 comes out first although it was created last, so
    // creation order plays no part.
    std::vector<const SpecialGeneratorType*> types{&SpecialGeneratorType::Stone};
    level.getSpecialGenerators(types);
    EXPECT_EQ(types, (std::vector<const SpecialGeneratorType*>{&SpecialGeneratorType::Custom2,
                                                               &SpecialGeneratorType::Fish,
                                                               &SpecialGeneratorType::GoldTile}));
    // The second removal finds nothing and must do no harm; two of the three generators remain.
    level.removeSpecialGenerator(SpecialGeneratorType::Fish);
    level.removeSpecialGenerator(SpecialGeneratorType::Fish);
    level.getSpecialGenerators(types);
    EXPECT_EQ(types.size(), 2u);

    // The sort order of all ids.
    for (const SpecialGeneratorType* t : SpecialGeneratorType::All)
        level.getSpecialGenerator(*t);
    // Two of the types already had generators, so getting them again in the loop must not list
    // them twice.
    level.getSpecialGenerators(types);
    std::vector<std::string_view> ids;
    for (const SpecialGeneratorType* t : types)
        ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<std::string_view>{"custom1", "custom2", "custom3", "diamonds",
                                                  "fish", "food_1", "food_2", "food_3", "stone",
                                                  "tile", "waterfish"}));
}

// A new Level is not the same as a reset one: hintGravity is null and Red is off until reset sets
// Auto and turns the colours on. The test then gives the fields values other than their defaults,
// so that each later check depends on reset.
TEST(LevelTest, ResetGivesTheHeaderDefaultsAndEmptiesEverything) {
    Level level;
    EXPECT_EQ(level.info.hintGravity, nullptr);
    EXPECT_FALSE(level.info.colors().has(Color::Red));
    level.info.limit = 20;
    level.info.mode = &LevelMode::Tasks;
    level.info.excludedSeeds = "1 2";
    level.info.restrictedBoosters().push_back("hammer");
    level.info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find("dog"), 3));
    level.info.auto_valves = true;
    level.field.cells.getCell(0, 0);
    level.appendWave(Wave::Create("w"));
    level.appendZone(Zone::Make("z", 0, 0, 1, 1));
    level.getSpecialGenerator(SpecialGeneratorType::Stone);
    level.script.main = "main";
    level.script.addChunk(ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "a"));
    level.tags.add(CellTag::Make("t"));
    // Puts a mark on a cell that refers to one of the level's own tags, so reset has to clear
    // cells and tags that are linked to each other.
    level.field.cells.getCell(0, 0).setTag(level.tags.getAt(0));

    level.reset();
    EXPECT_EQ(level.info.limit, 0);
    EXPECT_EQ(level.info.mode, nullptr);
    EXPECT_EQ(level.info.hintGravity, &GravityHintMode::Auto);
    EXPECT_FALSE(level.info.excludedSeeds.has_value());
    EXPECT_TRUE(level.info.restrictedBoosters().empty());
    EXPECT_TRUE(level.info.tasks().empty());
    EXPECT_FALSE(level.info.auto_valves);
    for (const Color* color : Color::ALL)
        EXPECT_TRUE(level.info.colors().has(*color));
    EXPECT_TRUE(level.info.colors().default_generator().useDefaults());
    EXPECT_EQ(level.field.cells.count(), 0u);
    EXPECT_TRUE(level.getWaves().empty());
    EXPECT_TRUE(level.zones().empty());
    EXPECT_EQ(level.findSpecialGenerator(SpecialGeneratorType::Stone), nullptr);
    EXPECT_FALSE(level.script.main.has_value());
    EXPECT_TRUE(level.script.chunks().empty());
    EXPECT_EQ(level.tags.count(), 0);
}

// Cells are visited neither in creation order nor in plain ascending order. On the field (0, 0)
// comes before (1, 0) although it was created later, and in wave b it comes before (-1, -1). Equal
// coordinates in different grids are reported separately, so (0, 0) appears twice.
TEST(LevelTest, VisitCellsGoesFieldFirstThenWavesInOrder) {
    Level level;
    level.field.cells.getCell(1, 0);
    level.field.cells.getCell(0, 0);
    Wave* a = Wave::Create("a");
    a->cells.getCell(5, 5);
    Wave* b = Wave::Create("b");
    b->cells.getCell(-1, -1);
    b->cells.getCell(0, 0);
    level.appendWave(a);
    level.appendWave(b);
    std::vector<std::pair<int32_t, int32_t>> seen;
    level.visitCells([&](int32_t r, int32_t c, Cell&) { seen.emplace_back(r, c); });
    EXPECT_EQ(seen,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {5, 5}, {0, 0}, {-1, -1}}));
}

// Each case gives the text, the numbers read from it and some seeds with their remapped values.
// The remaps follow the values in the order given, adding one whenever the seed has reached the
// value: with "2 3", seed 2 becomes 3 and then 4, but with "3 2" it passes 3 unchanged and ends at
// 3.
TEST(ExcludedRangeTest, ParseAndRemap) {
    struct Case {
        std::optional<std::string_view> text;
        std::vector<int32_t> values;
        std::vector<std::pair<int32_t, int32_t>> remaps;
    };
    // Parsing skips what holds no number, such as "x", a lone sign or a bare "0x", and stops at
    // the first character that does not fit, so "7abc" gives 7. Values wrap to 32 bits: 4294967297
    // is 2^32 + 1 and gives 1, and -2147483649 gives 2147483647.
    const Case cases[] = {
        {"2 3", {2, 3}, {{0, 0}, {1, 1}, {2, 4}, {3, 5}}},
        {"3 2", {3, 2}, {{2, 3}}},
        {std::nullopt, {}, {{0, 0}, {7, 7}}},
        {"", {}, {{4, 4}}},
        {"5  x 7abc", {5, 7}, {{5, 6}}},
        {"-3 +4 0x1f 0XA 0x \t12", {-3, 4, 31, 10, 12}, {}},
        {"4294967297 -2147483649", {1, 2147483647}, {}},
        {"- + 0x", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? std::string(*c.text) : "none");
        const ExcludedRange& range = ExcludedRange::Parse(c.text);
        EXPECT_EQ(range.values(), c.values);
        for (const auto& [seed, remapped] : c.remaps)
            EXPECT_EQ(range.remap(seed), remapped);
    }
    // Different texts give the same object, so a returned range must be used before the next
    // Parse; keeping the reference across calls would show the later text's values.
    EXPECT_EQ(&ExcludedRange::Parse("1"), &ExcludedRange::Parse(std::nullopt));
    // The step past the largest value wraps to the smallest 32-bit integer.
    EXPECT_EQ(ExcludedRange::Parse("2147483647").remap(2147483647), -2147483647 - 1);
}

TEST(LevelColorsTest, StoreAfterResetAndSetFromCount) {
    LevelColors colors;
    colors.reset();
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { colors.store(s); }),
              "{\"colors\":[{\"id\":0},{\"id\":31},{\"id\":1},{\"id\":2},{\"id\":3},{\"id\":4},"
              "{\"id\":5},{\"id\":6}]}");
    // Leaves just ids 1 to 6 on, so 0 and 31 vanish from the output. After reset neither
    // lockVisual nor gen was written; they appear now because both differ from their defaults.
    colors.setFromCount(6);
    colors.setLockVisual(true);
    colors.default_generator().setUseDefaults(false);
    // Clears the weights first so that Green is the only one that is not zero, and zero weights
    // are left out of the stored list.
    colors.default_generator().resetWeightsToZero();
    colors.default_generator().setWeightForColor(Color::Green, 4);
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { colors.store(s); }),
              "{\"lockVisual\":true,\"colors\":[{\"id\":1},{\"id\":2},{\"id\":3},{\"id\":4},"
              "{\"id\":5},{\"id\":6}],\"gen\":{\"weight\":[{\"id\":3,\"w\":4}]}}");

    LevelColors back;
    // Starts from reset, where ids 0 and 31 are on and the generator uses its defaults, so the
    // read has to switch these off rather than just add to them.
    back.reset();
    testing_io::binaryRoundTrip([&](kestrel::IStore& s) { colors.store(s); },
                                [&](kestrel::IRead& r) { back.read(r); });
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { back.store(s); }),
              storedJson([&](kestrel::IStore& s) { colors.store(s); }));
}

TEST(LevelColorsTest, SetFromCountBounds) {
    LevelColors colors;
    colors.reset();
    colors.setFromCount(0);
    for (const Color* c : Color::ALL)
        EXPECT_FALSE(colors.has(*c));
    colors.setFromCount(2);
    EXPECT_TRUE(colors.has(Color::Purple));
    EXPECT_TRUE(colors.has(Color::Blue));
    EXPECT_FALSE(colors.has(Color::Green));
    try {
        // The error names index 6, the zero-based position of the seventh colour. The six before
        // it are switched on before the throw, so a failed call still changes the set: only Purple
        // and Blue were on beforehand.
        colors.setFromCount(7);
        ADD_FAILURE() << "no error";
    } catch (const LevelDataError& e) {
        EXPECT_EQ(e.code(), "invalid_color_index");
        EXPECT_STREQ(e.what(), "color index '6' is out of bounds");
    }
    for (const Color* c : Color::Exacts)
        EXPECT_TRUE(colors.has(*c));
}

TEST(LevelColorsTest, ReadTable) {
    struct Case {
        const char* json;
        std::vector<const Color*> enabled;
        bool lockVisual;
    };
    // Bit 0 stands for Purple and bit 2 for Green, so 5 turns on those two. When "colors" is
    // present it wins over "bits", even with 63 there, and an empty list means no colours, unlike
    // a missing one.
    const Case cases[] = {
        {R"({"bits":5})", {&Color::Purple, &Color::Green}, false},
        {R"({"bits":0,"lockVisual":true})", {}, true},
        {R"({"colors":[{"id":31},{"id":0}],"bits":63})", {&Color::Colorless, &Color::Super}, false},
        {R"({"colors":[]})", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LevelColors colors;
        // Switches every colour on first, so a read that only added colours would fail on those
        // the case leaves out.
        colors.reset();
        JsonRead in(c.json);
        colors.read(in.reader);
        for (const Color* color : Color::ALL) {
            const bool on = std::find(c.enabled.begin(), c.enabled.end(), color) != c.enabled.end();
            EXPECT_EQ(colors.has(*color), on) << color->name;
        }
        EXPECT_EQ(colors.lockVisual(), c.lockVisual);
        // Without "gen" the weights stay as they were.
        EXPECT_TRUE(colors.default_generator().useDefaults());
    }
}

TEST(LevelColorsTest, ReadFailures) {
    struct Case {
        const char* json;
        const char* code;
        const char* message;
    };
    // With neither "colors" nor "bits" there is no set to read, and negative bits give the same
    // error. An entry without an id is reported as index -1.
    const Case cases[] = {
        {R"({})", "bad_colorset", "invalid colorset"},
        {R"({"bits":-1})", "bad_colorset", "invalid colorset"},
        {R"({"colors":[{}]})", "invalid_color_index", "color index '-1' is invalid"},
        {R"({"colors":[{"id":9}]})", "invalid_color_index", "color index '9' is invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LevelColors colors;
        colors.reset();
        JsonRead in(c.json);
        try {
            colors.read(in.reader);
            ADD_FAILURE() << "no error";
        } catch (const LevelError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ScriptChunkTest, NormalizeSource) {
    struct Case {
        std::optional<std::string_view> in;
        std::optional<std::string> out;
    };
    // A carriage return and a line feed next to each other, in either order, become one newline,
    // and a lone one of either kind also becomes one. Pairs are taken from the left: "\r\n\r" is a
    // pair and a single, giving two newlines. Empty text becomes no text at all.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"a\n\rb", "a\nb"},
        {"a\r\n\rb", "a\n\nb"},
        {"a\nb", "a\nb"},
        {"\r\r\n\n\r\n", "\n\n\n\n"},
        {"x\r", "x\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptChunk::NormalizeSource(c.in), c.out);
    }
}

// copySource normalises line ends and appends, so two calls give "a\nb", whereas copyData replaces
// the content. Without a length copyData runs to the end of the source, and an offset equal to the
// source's length is allowed and gives empty content.
TEST(ScriptChunkTest, ContentCopies) {
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_GLOBAL, "lib");
    EXPECT_EQ(chunk->content.length(), 0u);
    chunk->copySource("a\r\n");
    chunk->copySource("b");
    EXPECT_EQ(chunk->content.toString(), "a\nb");
    const auto source = kestrel::ByteArray::fromString("0123456789");
    chunk->copyData(source, 3, 4);
    EXPECT_EQ(chunk->content.toString(), "3456");
    chunk->copyData(source, 8);
    EXPECT_EQ(chunk->content.toString(), "89");
    chunk->copyData(source);
    EXPECT_EQ(chunk->content.toString(), "0123456789");
    chunk->copyData(source, 10);
    EXPECT_EQ(chunk->content.toString(), "");
    chunk->copyData(source, 2, 1);
    // Offset 11 lies past the ten bytes and fails even with length 0, and 8 + 3 ends one byte too
    // far. With offset 1 and SIZE_MAX the sum wraps to 0, so a check that simply adds the two
    // would let it through.
    for (auto [offset, length] : {std::pair<size_t, size_t>{11, 0}, {8, 3}, {1, SIZE_MAX}}) {
        EXPECT_THROW(chunk->copyData(source, offset, length), kestrel::RangeError);
        EXPECT_EQ(chunk->content.toString(), "2");  // left as it was
    }
    chunk->dispose();
    // Content and type must come from this Make call, with nothing carried over from the chunk
    // just disposed.
    ScriptChunk* again = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "next");
    EXPECT_EQ(again->content.length(), 0u);
    EXPECT_EQ(again->type, ScriptChunk::TYPE_LOCAL);
    again->dispose();
}

}  // namespace
}  // namespace match3
