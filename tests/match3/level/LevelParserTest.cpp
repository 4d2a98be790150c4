/*
 * Drives the level reader from bytes to a filled level and checks what it accepts, converts,
 * refuses and copies. Input is JSON text put together by levelJson, a fixture file or a
 * zlib-compressed archive. failureOf turns a thrown error into kind, code, message and cell, so
 * that cases can compare plain values. Conversions of older input are seen through captured
 * warnings, so the capture has to exist before the read starts. The copy tests write levels back
 * to text with sourceOf and compare the texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/Zlib.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelParser.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Portal.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/LogCapture.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

using kestrel::ByteArray;

// Fixture names are appended directly, so the slash at the end has to stay.
const std::string kLevels = std::string(GEMVALE_TEST_DATA) + "/levels/";

// Binary mode hands the bytes over unchanged on every platform. A file that cannot be opened gives
// an empty array and no error here; the reader then fails with the RangeError it raises for empty
// input.
ByteArray fixture(const std::string& name) {
    std::ifstream in(kLevels + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ByteArray::fromString(text.str());
}

// A source level of the given info, field and further root members (each after a comma).
std::string levelJson(std::string_view info = R"("mode":"tiles")",
                      std::string_view field = R"("cells":[])", std::string_view more = "") {
    // A field argument replaces the default as a whole, so a case that adds only borders or
    // portals still has to spell out an empty cells list.
    return R"({"format":"G3VX","version":65536,"info":{)" + std::string(info) + R"(},"field":{)" +
           std::string(field) + "}" + std::string(more) + "}";
}

// The view is returned after the local parser is gone, so it must not point into that parser.
std::string_view parse(Level& level, std::string_view bytes) {
    LevelGenericParser parser;
    return parser.parseData(level, ByteArray::fromString(bytes));
}

// Serves as the equality test for levels: two of them count as equal when the writer gives the
// same text. A difference that the writer does not put into the text would go unnoticed.
std::string sourceOf(Level& level) {
    ByteArray out;
    LevelWriter writer;
    writer.saveText(level, out);
    return out.toString();
}

// A raised error as plain strings. The kind "none" stands for a read that finished without one.
struct Failure {
    std::string kind;
    std::string code;
    std::string message;
    // "(row,column)" of the cell the error names, "-" for none.
    std::string cell = "-";
};

// The position is asked for through the base class, so one helper serves all the error types
// caught in failureOf.
std::string cellOf(const std::exception& e) {
    const auto cell = CellErrorPosition::Of(e);
    return cell ? "(" + std::to_string(cell->row) + "," + std::to_string(cell->column) + ")" : "-";
}

// Runs the read and describes the error it raised: kind, code ("-" for none), message and
// cell.
Failure failureOf(const std::function<void()>& read) {
    // The first matching handler wins, so a more derived error type has to stand before its base.
    // Exceptions of other types are not caught and fail the test.
    try {
        read();
    } catch (const LevelError& e) {
        return {e.kind(), e.code(), e.what(), cellOf(e)};
    } catch (const kestrel::KestrelError& e) {
        return {e.kind(), e.code(), e.what(), cellOf(e)};
    } catch (const kestrel::Error& e) {
        return {e.kind(), "-", e.what(), cellOf(e)};
    }
    return {"none", "", ""};
}

// The level is thrown away, so this form suits cases that look at the error alone. Cases that also
// check the level pass their own read function.
Failure failureOf(std::string_view bytes) {
    Level level;
    return failureOf([&] { parse(level, bytes); });
}

// The conversion messages a read logged, rendered.
std::vector<std::string> warnings(const testing_support::LogCapture& log) {
    std::vector<std::string> out;
    // A warning from any other sender fails the test here, even when its text matches.
    for (const auto& line : log.at("warning")) {
        EXPECT_EQ(line.sender, "level-parser");
        out.push_back(line.text);
    }
    return out;
}

// The comparison is on the whole text, so the fixed heading, line break and tab are part of what
// the cases expect.
std::string conversion(const std::string& message) {
    return "Should resave level, deprecated feature detected:\n\t" + message;
}

// A level with content to recognise: limit 7 and one cell at (1,1).
void fillMarked(Level& level) {
    parse(level, levelJson(R"("mode":"tiles","limit":7)", R"("cells":[{"row":1,"column":1}])"));
}

bool isMarked(const Level& level) {
    // One mark sits in the info and the other in the field, and both have to be present. A level
    // that was reset therefore no longer counts as marked.
    return level.info.limit == 7 && level.field.cells.findCell(1, 1) != nullptr;
}

// Holds just the format tag and the version, which is enough for a read that is expected to stop
// at the tag.
ByteArray compressedArchive(std::string_view format) {
    ByteArray archive;
    kestrel::StoreBinaryArchive store;
    store.setData(archive);
    store.storeStringID("format", format);
    store.storeInt("version", LevelParser::VERSION);
    // Compression takes the bytes as they are at the call, so the archive is finalized first.
    store.finalize();
    return kestrel::Zlib::compress(archive);
}

TEST(LevelParserTest, ErrorFixtures) {
    std::ifstream table(kLevels + "errors/expected.txt");
    // Without the table the loop would have nothing to check, so a file that cannot be opened ends
    // the test at once.
    ASSERT_TRUE(table.good());
    std::string line;
    int32_t count = 0;
    while (std::getline(table, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string file, kind, code, cell;
        // A table line is four words and then the message, which may contain blanks itself.
        // Reading the words with >> and the rest with getline keeps the message whole; the one
        // blank left in front of it is then removed. The cell column holds "-" when the error
        // names no cell.
        fields >> file >> kind >> code >> cell;
        std::string message;
        std::getline(fields, message);
        if (!message.empty() && message[0] == ' ')
            message.erase(0, 1);
        SCOPED_TRACE(file);
        const Failure f = failureOf(fixture("errors/" + file).toString());
        EXPECT_EQ(f.kind, kind);
        EXPECT_EQ(f.code, code);
        EXPECT_EQ(f.message, message);
        EXPECT_EQ(f.cell, cell);
        ++count;
    }
    // Guards against a table that has lost its lines, with which the loop would pass without
    // testing much.
    EXPECT_GE(count, 15);
}

TEST(LevelParserTest, RecognisesTheEncoding) {
    Level level;
    EXPECT_EQ(parse(level, levelJson()), LevelGenericParser::TYPE_SOURCE);
    // White space before the brace must not hide that this is JSON. The same level is read into
    // again, so the mode check also shows that the second read replaced the first.
    EXPECT_EQ(parse(level, " \r\n\t" + levelJson(R"("mode":"jam")")),
              LevelGenericParser::TYPE_SOURCE);
    EXPECT_EQ(level.info.mode, &LevelMode::Jam);

    Level original;
    fillMarked(original);
    ByteArray compressed;
    LevelWriter writer;
    writer.saveBinary(original, compressed);
    // The writer leaves the position at the end, and the array is passed on like that. The reader
    // must therefore not depend on where the position stands.
    EXPECT_EQ(compressed.position(), compressed.length());
    EXPECT_EQ(LevelGenericParser::Instance().parseData(level, compressed),
              LevelGenericParser::TYPE_COMPRESSED);
    EXPECT_TRUE(isMarked(level));
}

TEST(LevelParserTest, UnrecognisedInputLeavesTheLevelUnchanged) {
    // A null message means that the text is not compared, as for empty input, where kind and code
    // are enough.
    struct Case {
        const char* name;
        ByteArray input;
        const char* kind;
        const char* code;
        const char* message;
    };
    // The inputs fail at different points: text that begins like JSON but breaks off, text that is
    // neither encoding, an archive that inflates but has another tag, and no bytes at all.
    const Case cases[] = {
        {"first byte { but no JSON", ByteArray::fromString("{\"format\":"), "LevelDataError",
         "unknown_format", "unknown file format"},
        {"neither zlib nor JSON", ByteArray::fromString("G3VX level"), "LevelDataError",
         "unknown_format", "unknown file format"},
        {"compressed with another tag", compressedArchive("G3VY"), "LevelDataError",
         "unknown_format", "unknown file format"},
        {"empty", ByteArray(), "RangeError", "-", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        // The level has content beforehand, so that a reset would show. The marks have to survive,
        // which means the input is recognised before the level is touched.
        fillMarked(level);
        const Failure f = failureOf([&] { LevelGenericParser().parseData(level, c.input); });
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.code, c.code);
        if (c.message) {
            EXPECT_EQ(f.message, c.message);
        }
        EXPECT_TRUE(isMarked(level));
    }

    // A zlib stream that holds no archive: the archive reader's error passes through.
    Level level;
    fillMarked(level);
    const Failure f = failureOf([&] {
        LevelGenericParser().parseData(level, kestrel::Zlib::compress(ByteArray::fromString("x")));
    });
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The rest of the text is left open.
    EXPECT_EQ(f.message.rfind("invalid archive: ", 0), 0u) << f.message;
    EXPECT_TRUE(isMarked(level));

    // A source file with the wrong tag is recognised, so the level is reset before it fails.
    Level reset;
    fillMarked(reset);
    EXPECT_EQ(failureOf([&] { parse(reset, R"({"format":"G3VY"})"); }).code, "invalid_format");
    EXPECT_FALSE(isMarked(reset));
    // The marked limit was 7, so 0 shows that the level went back to its initial state and not
    // merely lost the cell.
    EXPECT_EQ(reset.info.limit, 0);
}

TEST(LevelParserTest, InflatingIsCapped) {
    ByteArray huge;
    // One byte over the limit is the smallest size that has to be refused. The size follows the
    // constant, but the expected message spells out 67108864 (64 times 1024 times 1024), so a
    // change of the limit has to be made in the text too.
    huge.setLength(LevelGenericParser::MAX_INFLATED_SIZE + 1);
    const ByteArray bomb = kestrel::Zlib::compress(huge, 1);
    Level level;
    fillMarked(level);
    const Failure f = failureOf([&] { LevelGenericParser().parseData(level, bomb); });
    EXPECT_EQ(f.kind, "LevelDataError");
    EXPECT_EQ(f.code, "data_too_large");
    EXPECT_EQ(f.message, "level data inflates beyond the limit of 67108864 bytes");
    // The size check comes before the level is reset, so the old content is still there.
    EXPECT_TRUE(isMarked(level));
}

TEST(LevelParserTest, ConversionsOfOlderFiles) {
    // One older form of input, the message it should log and a check of the level it becomes. A
    // null message stands for an old form that is accepted silently. An ASSERT inside a check
    // leaves that check and not the whole test.
    struct Case {
        const char* name;
        std::string json;
        const char* message;  // the one conversion message, or none
        std::function<void(Level&)> check;
    };
    const Case cases[] = {
        {"trophy mode", levelJson(R"("mode":"trophy")"),
         "Obsolete level mode: trophy, corrected to Fishes",
         [](Level& l) { EXPECT_EQ(l.info.mode, &LevelMode::Fishes); }},
        {"unknown task type",
         levelJson(R"("mode":"tasks","tasks":[{"type":"stone","count":5},{"type":"bogus",
                   "count":2},{"type":"jam"}])"),
         "Invalid task type bogus",
         [](Level& l) {
             // The unknown task is dropped and leaves no gap, so three entries become two and jam
             // moves up to index 1. Its missing count reads as 0.
             ASSERT_EQ(l.info.tasks().size(), 2u);
             EXPECT_EQ(l.info.tasks()[0].type, LevelTaskType::Find("stone"));
             EXPECT_EQ(l.info.tasks()[0].count, 5);
             EXPECT_EQ(l.info.tasks()[1].type, LevelTaskType::Find("jam"));
             EXPECT_EQ(l.info.tasks()[1].count, 0);
         }},
        {"single-source script",
         levelJson(R"("mode":"tiles")", R"("cells":[])",
                   R"(,"script":{"src":"a\n\rb\r\nc\rd","main":"x","chunks":[{"name":"y"}]})"),
         "Old script format found",
         [](Level& l) {
             // A single source takes over completely: the main name "x" and the listed chunk "y"
             // are ignored, and one local chunk called "main" remains.
             EXPECT_EQ(l.script.main, "main");
             ASSERT_EQ(l.script.chunks().size(), 1u);
             const ScriptChunk& chunk = *l.script.chunks()[0];
             EXPECT_EQ(chunk.name, "main");
             EXPECT_EQ(chunk.type, ScriptChunk::TYPE_LOCAL);
             // A line feed and a carriage return next to each other count as one line end in
             // either order, and a lone carriage return counts as one too. Each becomes a single
             // line feed.
             EXPECT_EQ(chunk.content.toString(), "a\nb\nc\nd");
         }},
        {"dense field",
         levelJson(R"("mode":"tiles")",
                   R"("rows":2,"columns":3,"cells":[{"row":7},{},{},{},{"type":"fallthrough"},
                   {"type":"blocked"}])"),
         "Small field used",
         [](Level& l) {
             // In a dense field the place in the list gives the position, row by row, and a row
             // key in the cell is ignored. With 3 columns, entry 4 lands at row 4 / 3 = 1 and
             // column 4 - 3 = 1, and entry 5 at (1,2).
             EXPECT_EQ(l.field.cells.count(), 6u);
             EXPECT_EQ(l.field.cells.findCell(7, 0), nullptr);
             EXPECT_EQ(l.field.cells.findCell(0, 0)->type, &CellType::Normal);
             EXPECT_EQ(l.field.cells.findCell(1, 1)->type, &CellType::Fallthrough);
             EXPECT_EQ(l.field.cells.findCell(1, 2)->type, &CellType::Blocked);
         }},
        {"generator cell types",
         levelJson(R"("mode":"tiles")", R"("cells":[{"row":2,"column":3,"type":"generator"}])",
                   R"(,"waves":[{"name":"w","cells":[{"row":4,"column":5,"type":"generator"}]}])"),
         "Old generators",
         [](Level& l) {
             // The old cell type is split in two: the cell becomes normal, and a generator on its
             // top side appears at the same position.
             EXPECT_EQ(l.field.cells.findCell(2, 3)->type, &CellType::Normal);
             EXPECT_EQ(l.getWaves()[0]->cells.findCell(4, 5)->type, &CellType::Normal);
             // The generator from the wave also goes into the list of the field, after the one
             // from the field itself.
             ASSERT_EQ(l.field.generators.count(), 2u);
             const Generator& first = *l.field.generators.at(0);
             EXPECT_EQ(first.row(), 2);
             EXPECT_EQ(first.column(), 3);
             EXPECT_EQ(&first.side(), &Side::Top);
             EXPECT_TRUE(first.new_sequence);
             EXPECT_EQ(l.field.generators.at(1)->row(), 4);
             EXPECT_EQ(l.field.generators.at(1)->column(), 5);
         }},
        {"attach_trophy mutator",
         levelJson(R"("mode":"tiles")", R"("cells":[{"mut":"attach_trophy"}])"),
         "AttachTrophy feature converted to MakeFish",
         [](Level& l) {
             EXPECT_EQ(l.field.cells.findCell(0, 0)->mutator, &CellMutator::MakeFishy);
         }},
        {"fish chip",
         levelJson(R"("mode":"tiles")", R"("cells":[{"mut":"x_jam","chip":{"id":"fish"}}])"),
         "Obsolete chip detected: fish, replaced with 'fishy' mutator",
         [](Level& l) {
             // The chip goes away and its meaning moves to the mutator, which replaces the x_jam
             // given in the same cell.
             const Cell& cell = *l.field.cells.findCell(0, 0);
             EXPECT_EQ(cell.mutator, &CellMutator::MakeFishy);
             EXPECT_EQ(cell.chip(), nullptr);
         }},
        {"chocolate chip",
         levelJson(
             R"("mode":"tiles")",
             R"("cells":[{"covers":[{"id":"hotlava","level":1}],"chip":{"id":"chocolate"}}])"),
         "Obsolete chip detected: chocolate, replaced with chocolate cover",
         [](Level& l) {
             // The chip turns into a chocolate cover of level 0. That cover takes the place of the
             // covers listed in the cell, so the hotlava is gone and nothing lies beneath.
             const Cell& cell = *l.field.cells.findCell(0, 0);
             EXPECT_EQ(cell.chip(), nullptr);
             ASSERT_NE(cell.covers.top, nullptr);
             EXPECT_EQ(cell.covers.top->type, &CoverRegistry::Chocolate(0));
             EXPECT_EQ(cell.covers.top->next, nullptr);
         }},
        {"fishes special generator",
         levelJson(R"("mode":"tiles")", R"("cells":[])",
                   R"(,"special-generators":[{"type":"fishes","max":5,"mode":"generate"}])"),
         "Obsolete special gen for 'fishes' replaced with 'fish'",
         [](Level& l) {
             // Stored under the type Fish, with the maximum and the mode carried over. The trophy
             // case below ends at the same type and logs the same text.
             const SpecialGenerator* g = l.findSpecialGenerator(SpecialGeneratorType::Fish);
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->max, 5);
             EXPECT_EQ(g->mode, &SpecialGeneratorMode::Generate);
         }},
        {"trophy special generator",
         levelJson(R"("mode":"tiles")", R"("cells":[])",
                   R"(,"special-generators":[{"type":"trophy"}])"),
         "Obsolete special gen for 'fishes' replaced with 'fish'",
         [](Level& l) { EXPECT_NE(l.findSpecialGenerator(SpecialGeneratorType::Fish), nullptr); }},
        {"colour count and hint gravity flag",
         levelJson(R"("mode":"tiles","colors":3,"hintgravity":true)"), nullptr,
         [](Level& l) {
             // A plain number switches on that many exact colours by id, so 3 means the ids 1 to
             // 3. Colorless and super stay off.
             for (const Color* color : Color::ALL) {
                 const bool on =
                     color == &Color::Purple || color == &Color::Blue || color == &Color::Green;
                 EXPECT_EQ(l.info.colors().has(*color), on) << color->id;
             }
             // A true flag means Always when no mode is given. The next case has both keys, and
             // there the mode text decides: it is unknown, so the result is Auto although the flag
             // is true.
             EXPECT_EQ(l.info.hintGravity, &GravityHintMode::Always);
         }},
        {"unknown hint gravity mode",
         levelJson(R"("mode":"tiles","hintgravitymode":"sometimes","hintgravity":true)"), nullptr,
         [](Level& l) { EXPECT_EQ(l.info.hintGravity, &GravityHintMode::Auto); }},
        {"single tile and cover objects",
         levelJson(R"("mode":"tiles")",
                   R"("cells":[{"tile":{"id":"gum"},"cover":{"id":"stone","level":2},
                   "covers":[{"id":"stone","level":0}]}])"),
         nullptr,
         [](Level& l) {
             // A single object is accepted in place of a list. With both cover and covers present,
             // the top cover is the level 0 entry of the list and not the level 2 of the single
             // object.
             const Cell& cell = *l.field.cells.findCell(0, 0);
             ASSERT_NE(cell.tiles.top, nullptr);
             EXPECT_EQ(cell.tiles.top->type->id(), "gum");
             ASSERT_NE(cell.covers.top, nullptr);
             EXPECT_EQ(cell.covers.top->type, &CoverRegistry::Stone(0));
         }},
        {"food special generator without mode",
         levelJson(R"("mode":"tiles")", R"("cells":[])",
                   R"(,"special-generators":[{"type":"food","max":2}])"),
         nullptr,
         [](Level& l) {
             // The plain name "food" maps to Food_1. Without their keys, the mode becomes Spawn
             // and the count -1.
             const SpecialGenerator* g = l.findSpecialGenerator(SpecialGeneratorType::Food_1);
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->mode, &SpecialGeneratorMode::Spawn);
             EXPECT_EQ(g->count, -1);
         }},
        {"trophy mode before an old script",
         levelJson(R"("mode":"trophy")", R"("cells":[{"mut":"attach_trophy"}])",
                   R"(,"script":{"src":"x"})"),
         "Obsolete level mode: trophy, corrected to Fishes",
         [](Level& l) { EXPECT_EQ(l.script.chunks().size(), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own capture, created before the read, so messages of earlier cases do
        // not count.
        testing_support::LogCapture log;
        Level level;
        // A failed read ends the whole test, since the checks below would look at a level that is
        // only partly filled.
        ASSERT_EQ(failureOf([&] { parse(level, c.json); }).kind, "none");
        // One read logs at most one message. The last case has three old forms (the trophy mode,
        // the attach_trophy mutator and the single-source script) and expects just the message for
        // the mode, while the script is still converted.
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{conversion(c.message)}
                      : std::vector<std::string>{};
        EXPECT_EQ(warnings(log), expected);
        c.check(level);
    }
}

TEST(LevelParserTest, OldFormatFixtureLogsOneMessagePerRead) {
    const ByteArray old = fixture("old-format.match3");
    testing_support::LogCapture log;
    LevelGenericParser parser;
    Level level;
    // Both reads use the same parser object. Whatever holds a read to one message has to start
    // afresh each time, or the second entry would be missing.
    parser.parseData(level, old);
    parser.parseData(level, old);
    const std::string expected = conversion("Obsolete level mode: trophy, corrected to Fishes");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{expected, expected}));
    // The captured template keeps the placeholder, while the rendered text above has the mode
    // filled in.
    EXPECT_EQ(log.at("warning")[0].tmpl,
              "Should resave level, deprecated feature detected:\n\t"
              "Obsolete level mode: $(mode), corrected to Fishes");
}

// Colour weights are bounded as generator weights are, so that the eight of a cell sum inside
// 32 bits; the error names the entry, the colour and the first cell that uses it.
TEST(LevelParserTest, ColourWeightsOutsideZeroToAMillionAreRefusedNamingTheCell) {
    // Both ends of the range are accepted. An entry without an id is reported as colour 1,
    // otherwise the id given is named. In the last case each weight still fits 32 bits signed, but
    // two of them make 3000000000, which does not; eight weights at the bound make 8000000.
    const struct {
        const char* weights;
        Failure failure;
    } cases[] = {
        {R"({"value":0},{"value":1000000})", {"none", "", ""}},
        {R"({"value":1000001})",
         {"LevelDataError", "invalid_color_weight",
          "colour weight entry 1 has weight 1000001 for colour 1; weights must be 0 to 1000000",
          "(2,3)"}},
        {R"({"id":31,"value":-1})",
         {"LevelDataError", "invalid_color_weight",
          "colour weight entry 1 has weight -1 for colour 31; weights must be 0 to 1000000",
          "(2,3)"}},
        {R"({"value":1500000000},{"value":1500000000})",
         {"LevelDataError", "invalid_color_weight",
          "colour weight entry 1 has weight 1500000000 for colour 1; weights must be 0 to "
          "1000000",
          "(2,3)"}},
    };
    for (const auto& c : cases) {
        // The tested weights are entry 1 of the list. The cells (2,3) and (4,0) both use it and
        // the error names the first, while the cell at (0,0) uses the valid entry 0 and is not
        // named.
        const std::string json = levelJson(
            R"("mode":"tiles")",
            R"("cells":[{"row":0,"column":0,"weight":0},{"row":2,"column":3,"weight":1},
               {"row":4,"column":0,"weight":1}])",
            std::string(R"(,"color-weights":[{"w":[{"value":5}]},{"w":[)") + c.weights + "]}]");
        const Failure failure = failureOf(json);
        EXPECT_EQ(failure.kind, c.failure.kind) << c.weights;
        EXPECT_EQ(failure.code, c.failure.code) << c.weights;
        EXPECT_EQ(failure.message, c.failure.message) << c.weights;
        EXPECT_EQ(failure.cell, c.failure.cell) << c.weights;
    }
}

TEST(LevelParserTest, KeysAbsentOrOutOfRangeTakeTheirDefaults) {
    // One level gathers many records with missing, empty or unusual keys; the blocks below check
    // them part by part. The read has to succeed, so none of these inputs counts as an error.
    const std::string json = levelJson(
        R"("mode":"tiles","excludedseeds":"","restricted_boosters":[{"booster":""},
           {"booster":"hammer"},{}],"limit":12)",
        R"("cells":[{"row":1},{"row":2,"weight":-1},{"row":3,"weight":2},
           {"row":4,"weight":1},{"row":5,"weight":1},{"row":5,"column":1,"weight":0},
           {"row":6,"type":"fallaway"},{"row":6,"chip":{"id":"normal","color":1}},
           {"row":7,"tags":[{"tag":0},{"tag":1,"bit":false}]}],
           "borders":[{"row":0,"column":0},{"row":0,"column":1,"v":true,"g":1}],
           "corners":[{"row":1,"column":1}],
           "portals":[{"sourceRow":1,"targetRow":2,"sourceSide":"bottom","targetSide":"top"}])",
        R"(,"color-weights":[{"w":[{"value":1}]},{"w":[{"value":2}]}],
           "tags":[{"name":"a"},{}],
           "waves":[{"cells":[{"column":3},{"row":-1,"column":3,"chip":{"id":"normal","color":2}}]}],
           "zones":[{"name":"Start","r1":8,"c1":9},{}],
           "special-generators":[{"type":"stone","max":4,"count":3},{"type":"stone","max":6}],
           "script":{"chunks":[{"content":"AAE="},{"type":2,"name":"g"}]})");
    Level level;
    ASSERT_EQ(failureOf([&] { parse(level, json); }).kind, "none");

    // An empty text reads as no value at all. In the same way, the empty and the missing booster
    // are dropped from the list below.
    EXPECT_FALSE(level.info.excludedSeeds.has_value());
    EXPECT_EQ(level.info.restrictedBoosters(), (std::vector<std::string>{"hammer"}));
    EXPECT_EQ(level.info.limit, 12);
    EXPECT_EQ(level.info.hintGravity, &GravityHintMode::Auto);

    const CellSet& cells = level.field.cells;
    EXPECT_EQ(cells.findCell(1, 0)->type, &CellType::Normal);
    // The list has two entries, so -1 and 2 are both outside it. Such a cell simply gets no
    // weights.
    EXPECT_EQ(cells.findCell(2, 0)->colorWeight(), nullptr);
    EXPECT_EQ(cells.findCell(3, 0)->colorWeight(), nullptr);
    ASSERT_NE(cells.findCell(4, 0)->colorWeight(), nullptr);
    // The entry has no id, so its value goes to purple, the colour with id 1.
    EXPECT_EQ(cells.findCell(4, 0)->colorWeight()->weights[Color::Purple.get_index()], 2);
    // Cells that name the same entry share one object, so a change made through one cell shows in
    // the other.
    EXPECT_EQ(cells.findCell(4, 0)->colorWeight(), cells.findCell(5, 0)->colorWeight());
    EXPECT_NE(cells.findCell(5, 1)->colorWeight(), cells.findCell(5, 0)->colorWeight());
    // A position named twice is read twice into the same cell.
    EXPECT_EQ(cells.findCell(6, 0)->type, &CellType::Normal);
    EXPECT_NE(cells.findCell(6, 0)->chip(), nullptr);
    const Cell& tagged = *cells.findCell(7, 0);
    // A tag without a bit key counts as set; it is off only when the file says so.
    ASSERT_NE(tagged.getTag(level.tags.getAt(0)), nullptr);
    EXPECT_TRUE(tagged.getTag(level.tags.getAt(0))->bit);
    ASSERT_NE(tagged.getTag(level.tags.getAt(1)), nullptr);
    EXPECT_FALSE(tagged.getTag(level.tags.getAt(1))->bit);
    EXPECT_EQ(level.tags.getAt(1).name, std::nullopt);

    // Without the v key a border lies on the bottom of its cell, and with it on the right. A
    // corner belongs to the right bottom of its cell.
    EXPECT_EQ(level.field.borders.findBorder(0, 0, Side::Bottom)->gravity, 0);
    EXPECT_EQ(level.field.borders.findBorder(0, 1, Side::Right)->gravity, 1);
    EXPECT_EQ(level.field.corners.findCorner(1, 1, Side::RightBottom)->gravity, 0);

    // Collects the addresses of the visited portals. They belong to the level, so the list is good
    // only while the level lives and keeps them.
    struct Portals : IPortalVisitor {
        std::vector<const Portal*> seen;
        void visitPortal(Portal& p) override { seen.push_back(&p); }
    } portals;
    level.field.portals.iterate(portals);
    ASSERT_EQ(portals.seen.size(), 1u);
    EXPECT_EQ(portals.seen[0]->type, "normal");
    EXPECT_EQ(portals.seen[0]->sourceRow, 1);
    EXPECT_EQ(portals.seen[0]->sourceColumn, 0);
    EXPECT_EQ(portals.seen[0]->targetRow, 2);

    ASSERT_EQ(level.getWaves().size(), 1u);
    const Wave& wave = *level.getWaves()[0];
    // A wave without a name gets an empty text, whereas the tag, the zone and the script chunk
    // without one have no value at all.
    EXPECT_EQ(wave.name, "");
    EXPECT_TRUE(wave.repeat);
    EXPECT_FALSE(wave.startup);
    // A wave cell without a row gets row -1, where a field cell gets 0. Both records therefore
    // mean (-1,3), and the count of 1 shows that they met in one cell. Its type stays unset and
    // does not become normal.
    ASSERT_NE(wave.cells.findCell(-1, 3), nullptr);
    EXPECT_EQ(wave.cells.findCell(-1, 3)->type, nullptr);
    EXPECT_EQ(wave.cells.count(), 1u);

    ASSERT_EQ(level.zones().size(), 2u);
    EXPECT_EQ(level.zones()[0]->name, "Start");
    // The r1 and c1 keys are the far corner of the zone.
    EXPECT_EQ(level.zones()[0]->maxRow, 8);
    EXPECT_EQ(level.zones()[0]->maxColumn, 9);
    EXPECT_EQ(level.zones()[1]->name, std::nullopt);

    const SpecialGenerator* stone = level.findSpecialGenerator(SpecialGeneratorType::Stone);
    ASSERT_NE(stone, nullptr);
    // The later record of the same type replaces the earlier one as a whole: the maximum is 6, and
    // the count falls back to -1 instead of keeping 3.
    EXPECT_EQ(stone->max, 6);
    EXPECT_EQ(stone->count, -1);

    EXPECT_EQ(level.script.main, "");
    ASSERT_EQ(level.script.chunks().size(), 2u);
    EXPECT_EQ(level.script.chunks()[0]->type, ScriptChunk::TYPE_LOCAL);
    EXPECT_EQ(level.script.chunks()[0]->name, std::nullopt);
    // Content is held as raw bytes, so a zero byte is kept and does not end it.
    EXPECT_EQ(level.script.chunks()[0]->content.bytes(), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(level.script.chunks()[1]->type, ScriptChunk::TYPE_GLOBAL);
    EXPECT_EQ(level.script.chunks()[1]->content.length(), 0u);
}

// With one tag in the list, only index 0 is valid. A colour weight index outside its list is read
// as no weight, but a tag index outside its list is an error that names the cell.
TEST(LevelParserTest, TagIndexOutsideTheListNamesTheCell) {
    const Failure f = failureOf(levelJson(R"("mode":"tiles")",
                                          R"("cells":[{"row":2,"column":1,"tags":[{"tag":1}]}])",
                                          R"(,"tags":[{"name":"a"}])"));
    EXPECT_EQ(f.kind, "RangeError");
    EXPECT_EQ(f.message, "tag index 1 is out of bounds (1 tags)");
    EXPECT_EQ(f.cell, "(2,1)");
}

// The type has no default, unlike most keys left out above, so its absence is refused and shows up
// in the message as the word null.
TEST(LevelParserTest, SpecialGeneratorWithoutTypeIsNamedNull) {
    const Failure f = failureOf(
        levelJson(R"("mode":"tiles")", R"("cells":[])", R"(,"special-generators":[{"max":1}])"));
    EXPECT_EQ(f.kind, "LevelParseError");
    EXPECT_EQ(f.code, "invalid_generator_type");
    EXPECT_EQ(f.message, "invalid generator type 'null'");
}

TEST(LevelParserTest, CoordinatesAreBounded) {
    struct Case {
        const char* field;
        const char* more;
        const char* message;
    };
    // Each record kind has its own prefix in the message, and a coordinate that is left out
    // appears as 0. The smallest 32-bit value is included because it has no positive counterpart,
    // so a check by absolute value would overflow. In the padlock and zone cases the first
    // position is valid and the error names the second.
    const Case cases[] = {
        {R"("cells":[{"row":16384}])", "", "cell (16384,0): coordinate out of range"},
        {R"("cells":[{"row":-2147483648,"column":5}])", "",
         "cell (-2147483648,5): coordinate out of range"},
        {R"("cells":[])", R"(,"waves":[{"name":"w","cells":[{"row":0,"column":-40000}]}])",
         "wave 'w' cell (0,-40000): coordinate out of range"},
        {R"("cells":[],"borders":[{"row":1,"column":16384,"v":true}])", "",
         "border (1,16384): coordinate out of range"},
        {R"("cells":[])", R"(,"waves":[{"name":"w","cells":[],"borders":[{"row":20000}]}])",
         "wave 'w' border (20000,0): coordinate out of range"},
        {R"("cells":[],"corners":[{"row":-16384,"g":3}])", "",
         "corner (-16384,0): coordinate out of range"},
        {R"("cells":[],"portals":[{"sourceRow":40000,"sourceColumn":2,"sourceSide":"bottom",
           "targetSide":"top"}])",
         "", "portal source (40000,2): coordinate out of range"},
        {R"("cells":[],"portals":[{"targetColumn":40000,"sourceSide":"bottom",
           "targetSide":"top"}])",
         "", "portal target (0,40000): coordinate out of range"},
        {R"("cells":[],"generators":[{"row":99999,"side":"top"}])", "",
         "generator (99999,0): coordinate out of range"},
        {R"("cells":[],"fossils":{"fossils":[{"type":"2x1","rotation":"base","column":17000}]})",
         "", "fossil (0,17000): coordinate out of range"},
        {R"("cells":[],"liquid":{"cells":[{"row":3,"col":-17000,"level":1}]})", "",
         "liquid cell (3,-17000): coordinate out of range"},
        {R"("cells":[],"padlocks":{"padlocks":[{"guid":"g","coords":[{"row":1},{"row":2,
           "col":2000000000}]}]})",
         "", "padlock cell (2,2000000000): coordinate out of range"},
        {R"("cells":[])", R"(,"zones":[{"name":"Z","r0":-1,"c0":-1,"r1":3,"c1":16400}])",
         "zone 'Z' corner (3,16400): coordinate out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Failure f = failureOf(levelJson(R"("mode":"tiles")", c.field, c.more));
        EXPECT_EQ(f.kind, "LevelDataError");
        EXPECT_EQ(f.code, "coordinate_out_of_range");
        // The ending is the same for all record kinds, so it is added here and left out of the
        // table.
        EXPECT_EQ(f.message, std::string(c.message) + " (limit 16383)");
    }

    // The bound for a dense size is one higher than the bound for a coordinate, because 16384 rows
    // are numbered 0 to 16383.
    const Failure dense =
        failureOf(levelJson(R"("mode":"tiles")", R"("rows":16385,"columns":1,"cells":[])"));
    EXPECT_EQ(dense.kind, "LevelDataError");
    EXPECT_EQ(dense.code, "field_size_out_of_range");
    EXPECT_EQ(dense.message,
              "dense field of 16385 rows and 1 columns: size out of range (limit 16384)");
    // The largest dense size passes the bound and then needs its cells.
    EXPECT_EQ(failureOf(levelJson(R"("mode":"tiles")", R"("rows":16384,"columns":16384,
                                  "cells":[{}])"))
                  .code,
              "not_enough_cells");

    // Positions at the bound read, borders and liquid included.
    Level level;
    // The range is inclusive and has the same reach on both sides of zero, so 16383 and -16383 are
    // still read.
    parse(level, levelJson(R"("mode":"tiles")",
                           R"("cells":[{"row":16383,"column":-16383}],
                              "borders":[{"row":-16383,"column":16383,"v":true,"g":2}],
                              "liquid":{"cells":[{"row":16383,"col":16383,"level":1}]})"));
    EXPECT_NE(level.field.cells.findCell(16383, -16383), nullptr);
    EXPECT_EQ(level.field.borders.findBorder(-16383, 16383, Side::Right)->gravity, 2);
    EXPECT_NE(level.field.liquid.findCell(16383, 16383), nullptr);
}

TEST(LevelParserTest, CopyFromMakesSeparateEqualRecords) {
    Level source;
    LevelGenericParser().parseData(source, fixture("all-kinds.match3"));
    // Written before the copy is made, so that it can be compared with the copy both now and after
    // the source has been edited.
    const std::string written = sourceOf(source);
    Level copy;
    // The target already has content. Anything left over from it would show up in the written
    // text.
    fillMarked(copy);
    copy.copyFrom(source);
    EXPECT_EQ(sourceOf(copy), written);

    // The first elements are accessed below, so the fixture has to have at least one of each.
    ASSERT_FALSE(source.getWaves().empty());
    ASSERT_FALSE(source.zones().empty());
    ASSERT_FALSE(source.script.chunks().empty());
    ASSERT_GT(source.field.cells.count(), 0u);
    EXPECT_NE(copy.getWaves()[0], source.getWaves()[0]);
    EXPECT_NE(copy.zones()[0], source.zones()[0]);
    EXPECT_NE(copy.script.chunks()[0], source.script.chunks()[0]);
    // The addresses of all source cells are gathered first, and then no cell of the copy may be
    // among them. A shared cell would tie the two levels together.
    std::vector<const Cell*> sourceCells;
    source.field.cells.visit([&](int32_t, int32_t, Cell& c) { sourceCells.push_back(&c); });
    copy.field.cells.visit([&](int32_t row, int32_t column, Cell& c) {
        EXPECT_EQ(std::find(sourceCells.begin(), sourceCells.end(), &c), sourceCells.end())
            << row << "," << column;
    });

    // Editing the source afterwards leaves the copy alone.
    source.info.limit += 1;
    // The edits touch the info, a wave and the field. Had the copy kept a pointer to any of these,
    // its text would change as well.
    source.getWaves()[0]->name += "x";
    source.field.cells.removeCell(0, 0);
    EXPECT_EQ(sourceOf(copy), written);
}

TEST(LevelParserTest, CopyOntoItselfLeavesTheLevelEqual) {
    Level level;
    LevelGenericParser().parseData(level, fixture("all-kinds.match3"));
    const std::string written = sourceOf(level);
    // Source and target are the same object, so the content has to be taken out in full before the
    // target is cleared. Clearing it first would leave nothing to copy.
    level.copyFrom(level);
    EXPECT_EQ(sourceOf(level), written);
}

TEST(LevelParserTest, FailedCopyLeavesTheTargetIntact) {
    // The far cell is in the model's range, so it is written, but beyond the file's bound.
    Level far;
    fillMarked(far);
    far.info.limit = 3;
    // Asking for the cell creates it, as the lookup near the end of this test relies on.
    far.field.cells.getCell(20000, 0);

    Level target;
    LevelGenericParser().parseData(target, fixture("all-kinds.match3"));
    const std::string written = sourceOf(target);
    // The copy is refused with the error of the reader, and a plain read of source text resets its
    // level before such an error. To keep the target intact, the copy must not read straight into
    // it.
    const Failure f = failureOf([&] { target.copyFrom(far); });
    EXPECT_EQ(f.code, "coordinate_out_of_range");
    EXPECT_EQ(f.message, "cell (20000,0): coordinate out of range (limit 16383)");
    EXPECT_EQ(sourceOf(target), written);

    // Copying onto itself has to hold to the same rule: after the failure, the limit and the far
    // cell are still there.
    EXPECT_EQ(failureOf([&] { far.copyFrom(far); }).code, "coordinate_out_of_range");
    EXPECT_EQ(far.info.limit, 3);
    EXPECT_NE(far.field.cells.findCell(20000, 0), nullptr);

    // A level without a mode is refused by the writer, before anything is read.
    Level modeless;
    EXPECT_EQ(failureOf([&] { target.copyFrom(modeless); }).kind, "LevelDataError");
    EXPECT_EQ(sourceOf(target), written);
}

TEST(LevelParserTest, LevelInstanceCopy) {
    LevelInstance source;
    source.seed = 42;
    // The instance owns its level, so a copy needs a level of its own; two owners of one object
    // would both delete it.
    source.level = std::make_unique<Level>();
    fillMarked(*source.level);

    LevelInstance copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.seed, 42);
    ASSERT_NE(copy.level, nullptr);
    // Another address with the same marks shows that the content was copied and the pointer was
    // not.
    EXPECT_NE(copy.level.get(), source.level.get());
    EXPECT_TRUE(isMarked(*copy.level));

    LevelInstance empty;
    empty.seed = 7;
    // Copying from an instance without a level removes the level held so far, so nothing stale
    // stays next to the new seed.
    copy.copyFrom(empty);
    EXPECT_EQ(copy.seed, 7);
    EXPECT_EQ(copy.level, nullptr);
}

}  // namespace
}  // namespace match3
