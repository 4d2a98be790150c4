/*
 * Fixes the text and the binary form that LevelWriter gives a level, down to key order and
 * left-out defaults. A test builds a level with emptyLevel or richLevel, may change it, and saves
 * it through sourceOf or compressedOf; at, jsonAt and keysOf pick parts out of the parsed text,
 * and archiveOf unpacks the binary form. Saves go through the shared LevelWriter::Instance()
 * unless a test passes its own writer, so the tests also check that a save, finished or refused,
 * leaves nothing behind for the next. The expected constants belong to emptyLevel and richLevel
 * and must change together with them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonText.h"
#include "data/Value.h"
#include "data/Zlib.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/DeduplicateColorWeights.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Portal.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "math/CRC32.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "utils/ByteArray.h"

using kestrel::ByteArray;
using kestrel::Value;
using namespace match3;

namespace {

// Printed by tests/tools/level_golden.py, which builds the same two levels from the level
// file's key tables: the archive inside the compressed form (length and CRC-32) and the
// source form as compact JSON with its keys in writer order.
constexpr size_t kEmptyArchiveLength = 633;
// The checksum is taken over the unpacked archive, not the compressed file, so a difference in
// compression alone does not change it.
constexpr uint32_t kEmptyArchiveCrc = 0x8985e8cfu;
constexpr size_t kRichArchiveLength = 4510;
constexpr uint32_t kRichArchiveCrc = 0xba262e9bu;
// Compared as one string, so the order of keys counts as much as their values. The adjacent raw
// literals join without any whitespace, which is the form compact() returns. Some things that
// richLevel creates are missing here because the writer leaves them out, such as blocked cells and
// borders or corners at their starting gravity.
const char* const kRichJson =
    R"({"format":"G3VX","version":65536,"info":{"colorset":{"lockVisual":true,"colors":[{"id":31},)"
    R"({"id":1},{"id":2},{"id":3},{"id":5}],"gen":{"weight":[{"id":31,"w":100},{"id":1,"w":100},)"
    R"({"id":3,"w":100},{"id":4,"w":100},{"id":5,"w":100},{"id":6,"w":100}]}},"excludedseeds":"3 7",)"
    R"("limit":25,"prelevel_delay":2,"mode":"fishes","hintgravitymode":"never",)"
    R"("restricted_boosters":[{"booster":"hammer"}],"tasks":[{"type":"stone","count":12}],)"
    R"("auto_valves":true,"bubbles_override":true},"tags":[{"name":"alpha"},{"name":null}],)"
    R"("field":{"cells":[{"row":0,"column":0,"weight":0,"subchip":{"id":"energycube"},)"
    R"("tags":[{"tag":0,"bit":true},{"tag":1,"bit":false}]},{"row":1,"column":0,)"
    R"("type":"fallthrough","mut":"x_jam","dir":"left"},{"row":1,"column":1,"weight":0},)"
    R"({"row":2,"column":0,"type":"fallaway","weight":1}],"borders":[{"row":1,"column":0,)"
    R"("v":false,"g":0},{"row":1,"column":1,"v":true,"g":0,"plate":{"id":"blocker","level":0}},)"
    R"({"row":2,"column":0,"v":true,"g":1}],"portals":[{"type":"normal","sourceRow":0,)"
    R"("sourceColumn":0,"targetRow":2,"targetColumn":0,"sourceSide":"bottom","targetSide":"top"},)"
    R"({"type":"belt","sourceRow":1,"sourceColumn":1,"targetRow":1,"targetColumn":0,)"
    R"("sourceSide":"left","targetSide":"right"}],"corners":[{"row":1,"column":0,"g":0},)"
    R"({"row":0,"column":1,"g":9}],"generators":[{"row":0,"column":0,"side":"top","new_seq":true},)"
    R"({"row":1,"column":1,"side":"left","seq":"abc","edgeonly":true,"valve":"t1",)"
    R"("weight":[{"id":5,"w":50}]}],"fossils":{"fossils":[{"type":"2x1","rotation":"base","row":3,)"
    R"("column":3}]},"padlocks":{"padlocks":[{"guid":"g-1","coords":[{"row":0,"col":0}],)"
    R"("tasks":[{"type":"stone","count":3}]}]},"liquid":{"cells":[{"row":0,"col":0,"level":2,)"
    R"("type":1}]}},"script":{"main":"levels/a","chunks":[{"name":"main","type":1,)"
    R"("content":"cHJpbnQoMSkK"},{"name":"lib","type":2,"content":"AP8K"}]},"waves":[{"name":"intro",)"
    R"("repeat":false,"startup":true,"cells":[{"row":0,"column":0,"type":"normal"},{"row":0,)"
    R"("column":1,"mut":"make_fishy","weight":2}],"fossils":{},"borders":[{"row":0,"column":0,)"
    R"("v":true,"g":0,"plate":{"id":"solid","level":0}}]},{"name":"","cells":[],"fossils":{},)"
    R"("borders":[]}],"zones":[{"name":"Start","r0":0,"c0":0,"r1":8,"c1":8},{"name":"z","r0":5,)"
    R"("c0":4,"r1":1,"c1":2}],"color-weights":[{"w":[{"id":0,"value":0},{"id":31,"value":5},)"
    R"({"id":1,"value":10},{"id":2,"value":20},{"id":3,"value":30},{"id":4,"value":0},)"
    R"({"id":5,"value":0},{"id":6,"value":40}]},{"w":[{"id":0,"value":0},{"id":31,"value":5},)"
    R"({"id":1,"value":10},{"id":2,"value":20},{"id":3,"value":30},{"id":4,"value":0},)"
    R"({"id":5,"value":0},{"id":6,"value":40}]},{"w":[{"id":0,"value":0},{"id":31,"value":6},)"
    R"({"id":1,"value":10},{"id":2,"value":20},{"id":3,"value":30},{"id":4,"value":0},)"
    R"({"id":5,"value":0},{"id":6,"value":40}]}],"special-generators":[{"type":"custom2","max":2,)"
    R"("percent":500,"count":0,"mode":"generate","seq":"s","counters":null,"tag":"t"},)"
    R"({"type":"fish","max":0,"percent":0,"mode":"spawn","seq":null,"counters":null,"tag":null},)"
    R"({"type":"stone","max":1,"percent":10000,"mode":"spawn","seq":null,"counters":null,)"
    R"("tag":null}]})";

// The source text of a reset level with a mode, written out from the key tables.
const char* const kEmptySource =
    "{\n"
    "\t\"format\":\"G3VX\",\n"
    "\t\"version\":65536,\n"
    "\t\"info\":{\n"
    "\t\t\"colorset\":{\n"
    "\t\t\t\"colors\":[\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":0\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":31\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":1\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":2\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":3\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":4\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":5\n\t\t\t\t},\n"
    "\t\t\t\t{\n\t\t\t\t\t\"id\":6\n\t\t\t\t}\n"
    "\t\t\t]\n"
    "\t\t},\n"
    "\t\t\"limit\":0,\n"
    "\t\t\"prelevel_delay\":0,\n"
    "\t\t\"mode\":\"tiles\",\n"
    "\t\t\"hintgravitymode\":\"auto\"\n"
    "\t},\n"
    "\t\"tags\":[\n"
    "\t],\n"
    "\t\"field\":{\n"
    "\t\t\"cells\":[\n\t\t],\n"
    "\t\t\"borders\":[\n\t\t],\n"
    "\t\t\"portals\":[\n\t\t],\n"
    "\t\t\"corners\":[\n\t\t],\n"
    "\t\t\"generators\":[\n\t\t],\n"
    "\t\t\"fossils\":{\n\t\t}\n"
    "\t},\n"
    "\t\"script\":{\n"
    "\t\t\"main\":null,\n"
    "\t\t\"chunks\":[\n\t\t]\n"
    "\t}\n"
    "}";

// A reset level has to be given a mode before it can be saved: the writer refuses one whose mode
// is null with unset_game_mode.
std::unique_ptr<Level> emptyLevel() {
    auto level = std::make_unique<Level>();
    level->reset();
    level->info.mode = &LevelMode::Tiles;
    return level;
}

// Values go in by position, and the positions stand for color ids 0, 31, 1, 2, 3, 4, 5, 6 in that
// order. So {0, 5, 10} gives id 31 the value 5 and id 1 the value 10. A shorter list leaves the
// remaining entries as Make() set them; a list must not be longer than these eight.
CellColorWeight* weightOf(std::initializer_list<int32_t> values) {
    CellColorWeight* weight = CellColorWeight::Make();
    size_t i = 0;
    for (int32_t v : values)
        weight->weights[i++] = v;
    return weight;
}

// The level of tests/tools/level_golden.py's rich_level.
std::unique_ptr<Level> richLevel() {
    // A change to any value below has to be carried over to kRichJson, kRichArchiveLength and
    // kRichArchiveCrc, and to the script that prints them.
    auto level = emptyLevel();
    LevelInfo& info = level->info;
    LevelColors& colors = info.colors();
    // A reset level starts with all eight colors, as kEmptySource shows. Without clear() the five
    // colors below would be added to that list and not replace it.
    colors.clear();
    for (const Color* c : {&Color::Super, &Color::Purple, &Color::Blue, &Color::Green, &Color::Red})
        colors.add(*c);
    colors.setLockVisual(true);
    // The weights are filled first, so that the later zero for Blue is not overwritten. In the
    // file the list then holds ids 31, 1, 3, 4, 5 and 6 at 100 each, while Blue, id 2, is left out
    // because its weight is 0.
    colors.default_generator().initializeWeights();
    colors.default_generator().setUseDefaults(false);
    colors.default_generator().setWeightForColor(Color::Blue, 0);
    info.excludedSeeds = "3 7";
    info.limit = 25;
    info.prelevelDelay = 2;
    info.mode = &LevelMode::Fishes;
    info.hintGravity = &GravityHintMode::Never;
    info.restrictedBoosters().push_back("hammer");
    info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find("stone"), 12));
    info.auto_valves = true;
    info.bubbles_override = true;

    // Cells refer to tags by their position in the level's list, so the order of the two add()
    // calls gives alpha the number 0 and the unnamed tag the number 1. The unnamed one is written
    // with a null name.
    CellTag* alpha = CellTag::Make("alpha");
    CellTag* unnamed = CellTag::Make(std::nullopt);
    level->tags.add(alpha);
    level->tags.add(unnamed);

    // One object used by two cells. The writer numbers weight tables by object, so both cells get
    // "weight":0 and the table is written once.
    CellColorWeight* shared = weightOf({0, 5, 10, 20, 30, 0, 0, 40});
    LevelField& field = level->field;
    Cell& origin = field.cells.getCell(0, 0);
    origin.setColorWeight(shared);
    origin.setSubchip(SubchipTemplate::Make(SubchipRegistry::Energycube()));
    origin.setTag(*alpha);
    // An unset tag is still recorded on the cell: it is written as {"tag":1,"bit":false}, which is
    // different from a tag that the cell does not mention.
    origin.unsetTag(*unnamed);
    Cell& fallthrough = field.cells.getCell(1, 0);
    fallthrough.type = &CellType::Fallthrough;
    fallthrough.mutator = &CellMutator::XJam;
    fallthrough.direction = &Side::Left;
    Cell& normal = field.cells.getCell(1, 1);
    // In the field the normal type is the default, so this cell is written without a type key.
    normal.type = &CellType::Normal;
    normal.setColorWeight(shared);
    Cell& fallaway = field.cells.getCell(2, 0);
    fallaway.type = &CellType::FallAway;
    // Equal in value to the shared table but a separate object, so it takes number 1 and is
    // written a second time. Merging equal tables is the job of DeduplicateColorWeights, not of
    // the writer.
    fallaway.setColorWeight(weightOf({0, 5, 10, 20, 30, 0, 0, 40}));
    Cell& blocked = field.cells.getCell(0, 1);
    // A blocked field cell is not written, and its weight table is not either: color-weights in
    // kRichJson has three entries, none of them all ones.
    blocked.type = &CellType::Blocked;
    blocked.setColorWeight(weightOf({1, 1, 1, 1, 1, 1, 1, 1}));

    // getBorder creates the border it is asked for. These two keep their starting gravity and have
    // no plate, so they exist in the level but not in the file.
    field.borders.getBorder(0, 0, Side::Bottom);
    field.borders.getBorder(0, 0, Side::Right);
    // Gravity 0 differs from what a bottom border starts with, so this one is written. The right
    // border of (1,1) keeps its starting gravity of 0 and is written because of its plate.
    field.borders.getBorder(1, 0, Side::Bottom).gravity = 0;
    field.borders.getBorder(1, 1, Side::Right)
        .setPlate(PlateTemplate::Make(PlateRegistry::Blocker()));
    field.borders.getBorder(2, 0, Side::Right).gravity = 1;
    // Left at its starting gravity, this corner is not written, while the two below are, including
    // the one set to 0.
    field.corners.getCorner(0, 0, Side::RightBottom);
    field.corners.getCorner(1, 0, Side::RightBottom).gravity = 0;
    field.corners.getCorner(0, 1, Side::RightBottom).gravity = 9;
    field.portals.add(Portal::Make("normal", 0, 0, 2, 0, Side::Bottom, Side::Top));
    field.portals.add(Portal::Make("belt", 1, 1, 1, 0, Side::Left, Side::Right));
    field.generators.add(Generator::Make(0, 0, Side::Top));
    Generator* weighted = Generator::Make(1, 1, Side::Left);
    weighted->sequence = "abc";
    // A generator starts with new_sequence on, as "new_seq":true on the plain one above shows.
    // Once it is false the key is left out.
    weighted->new_sequence = false;
    weighted->edgeOnly = true;
    weighted->valve = "t1";
    // Zeroing has to come before the Red weight is set, or the 50 would be wiped out. Zero weights
    // are not listed, so the file holds the single entry {"id":5,"w":50}.
    weighted->resetWeightsToZero();
    weighted->setWeightForColor(Color::Red, 50);
    weighted->setUseDefaults(false);
    field.generators.add(weighted);
    field.fossils.add(FossilTemplate::Make(FossilType::Fossil_2x1, 3, 3, FossilRotation::Base));
    Padlock* padlock = Padlock::Make();
    padlock->guid = "g-1";
    padlock->add(0, 0);
    padlock->addTask(LevelTask::Make(*LevelTaskType::Find("stone"), 3));
    field.padlocks.add(padlock);
    LiquidCell& liquid = field.liquid.getCell(0, 0);
    liquid.level = 2;
    liquid.type = 1;

    level->script.main = "levels/a";
    ScriptChunk* main = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "main");
    // The text form carries chunk content as Base64, so these nine characters become cHJpbnQoMSkK.
    main->copySource("print(1)\n");
    level->script.addChunk(main);
    ScriptChunk* lib = ScriptChunk::Make(ScriptChunk::TYPE_GLOBAL, "lib");
    // A zero byte and a byte that is not valid UTF-8 show that content is handled by length and
    // not as text: the three bytes 00 FF 0A become AP8K.
    const uint8_t bytes[] = {0, 255, 10};
    lib->content.writeBytes(bytes, sizeof bytes);
    level->script.addChunk(lib);

    Wave* intro = Wave::Create("intro");
    // Both flags are set against their defaults, since a wave writes them only then.
    intro->repeat = false;
    intro->startup = true;
    // Unlike a field cell, a wave cell of normal type is written with its type. The blocked cell
    // after it is dropped, as in the field.
    intro->cells.getCell(0, 0).type = &CellType::Normal;
    intro->cells.getCell(1, 0).type = &CellType::Blocked;
    Cell& fishy = intro->cells.getCell(0, 1);
    fishy.mutator = &CellMutator::MakeFishy;
    // Differs from the shared table in the second value alone, 6 in place of 5, and gets number 2
    // because the field's tables are numbered before those of the waves.
    fishy.setColorWeight(weightOf({0, 6, 10, 20, 30, 0, 0, 40}));
    intro->borders.getBorder(0, 0, Side::Right)
        .setPlate(PlateTemplate::Make(PlateRegistry::Solid()));
    intro->borders.getBorder(1, 0, Side::Bottom);
    level->appendWave(intro);
    // An empty name is written as "" and not as null. The wave also shows which keys stay when
    // there is no content: cells, fossils and borders.
    level->appendWave(Wave::Create(""));
    level->appendZone(Zone::Make("Start", 0, 0, 8, 8));
    // The second corner lies above and to the left of the first. The writer keeps the corners as
    // given and does not sort them.
    level->appendZone(Zone::Make("z", 5, 4, 1, 2));

    // Stone is requested before Custom2 and Fish, yet the file lists custom2, fish, stone, because
    // special generators are written in order of type id. FullCount appears there as 10000.
    SpecialGenerator& stone = level->getSpecialGenerator(SpecialGeneratorType::Stone);
    stone.max = 1;
    stone.percent = SpecialGenerator::FullCount;
    stone.mode = &SpecialGeneratorMode::Spawn;
    SpecialGenerator& custom = level->getSpecialGenerator(SpecialGeneratorType::Custom2);
    custom.max = 2;
    custom.percent = 500;
    // Setting the count to 0 is not the same as leaving it unset: here "count":0 is written, while
    // the other two generators have no count key.
    custom.count = 0;
    custom.mode = &SpecialGeneratorMode::Generate;
    custom.sequence = "s";
    custom.tag = "t";
    level->getSpecialGenerator(SpecialGeneratorType::Fish).mode = &SpecialGeneratorMode::Spawn;
    return level;
}

// Returns the level in its indented text form. The buffer is new for each call, so the result
// holds this one save and nothing else.
std::string sourceOf(Level& level, LevelWriter& writer = LevelWriter::Instance()) {
    ByteArray out;
    writer.saveText(level, out);
    return out.toString();
}

// Returns the level in its compressed binary form, byte for byte as saveBinary leaves it.
ByteArray compressedOf(Level& level, LevelWriter& writer = LevelWriter::Instance()) {
    ByteArray out;
    writer.saveBinary(level, out);
    return out;
}

// Unpacks the binary form and rewinds it, so that a ReadBinaryArchive given the result starts at
// the first byte.
ByteArray archiveOf(Level& level) {
    ByteArray archive = kestrel::Zlib::uncompress(compressedOf(level));
    archive.setPosition(0);
    return archive;
}

// Parsing and writing again removes tabs and line breaks but keeps the order of keys, so a
// comparison still notices keys that have moved.
std::string compact(const std::string& source) {
    return kestrel::JsonText::compact(kestrel::JsonParser::parse(source));
}

// The member at a dotted path ("waves.0.cells"; numbers index lists) of the source form,
// or undefined.
Value at(const std::string& source, std::string_view path) {
    // Each round takes one key off the front of the path and steps into value. For "waves.0.cells"
    // the keys are "waves", then "0" used as a list index, then "cells". A missing step makes
    // value undefined, which ends the loop early, and an empty path returns the whole document.
    Value value = kestrel::JsonParser::parse(source);
    while (!path.empty() && !value.isUndefined()) {
        const size_t dot = path.find('.');
        const std::string key(path.substr(0, dot));
        // On the last key no dot is found: substr(0, npos) above has already taken the whole rest,
        // and the empty path ends the loop.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (value.isArray()) {
            // A list needs a numeric key; std::stoul throws on a word. An index past the end gives
            // undefined and does not throw.
            const size_t index = std::stoul(key);
            value = index < value.asArray()->size() ? (*value.asArray())[index] : Value();
        } else if (value.isRecord()) {
            const Value* member = value.asRecord()->find(key);
            // The member lives inside the record that value holds. The conditional first copies it
            // into a temporary, so it is complete before value is overwritten.
            value = member ? *member : Value();
        } else {
            // A number, string, boolean or null has no members, so a path that goes on past one
            // ends as undefined.
            value = Value();
        }
    }
    return value;
}

// Keeps a missing key apart from one written as null: the first gives <absent>, the second gives
// null. No JSON value is written as <absent>, so the two cannot be confused.
std::string jsonAt(const std::string& source, std::string_view path) {
    const Value value = at(source, path);
    return value.isUndefined() ? "<absent>" : kestrel::JsonText::compact(value);
}

// Lists the keys in the order in which the record holds them, which the tests take as the order of
// writing. The value must be a record; call it on a path that is known to exist.
std::vector<std::string> keysOf(const Value& record) {
    std::vector<std::string> keys;
    for (const auto& entry : *record.asRecord())
        keys.push_back(entry.first);
    return keys;
}

// The text is compared character by character here, tabs and line breaks included, which the
// compact comparisons elsewhere cannot do. It also shows which empty parts are written, such as
// tags and the field's lists, and which are left out, such as tasks, waves, zones and
// color-weights.
TEST(LevelWriter, EmptyLevelInBothEncodings) {
    auto level = emptyLevel();
    EXPECT_EQ(sourceOf(*level), kEmptySource);
    const ByteArray archive = archiveOf(*level);
    EXPECT_EQ(archive.length(), kEmptyArchiveLength);
    EXPECT_EQ(kestrel::CRC32::hash(archive), kEmptyArchiveCrc);
}

// The text form shows where a difference lies; the archive is checked by length and checksum
// alone. The rich level holds no tiles, covers or chips, so those cell keys are checked in the
// test of cell key order below.
TEST(LevelWriter, EveryKeyInBothEncodings) {
    auto level = richLevel();
    EXPECT_EQ(compact(sourceOf(*level)), kRichJson);
    const ByteArray archive = archiveOf(*level);
    EXPECT_EQ(archive.length(), kRichArchiveLength);
    EXPECT_EQ(kestrel::CRC32::hash(archive), kRichArchiveCrc);
}

TEST(LevelWriter, WritingAgainGivesTheSameBytes) {
    auto rich = richLevel();
    auto empty = emptyLevel();
    // Both forms are saved once as the reference, and each later save of the same unchanged level
    // has to match them exactly.
    const ByteArray compressed = compressedOf(*rich);
    const std::string source = sourceOf(*rich);
    EXPECT_EQ(compressedOf(*rich), compressed);
    EXPECT_EQ(sourceOf(*rich), source);
    // Saving another level in between changes nothing, and writers share nothing.
    compressedOf(*empty);
    sourceOf(*empty);
    // A separate writer has to give the same bytes as the shared one, even though the shared one
    // has already saved two other forms of two levels.
    LevelWriter own;
    EXPECT_EQ(compressedOf(*rich, own), compressed);
    EXPECT_EQ(sourceOf(*rich, own), source);

    // A buffer positioned at its start is replaced by the file, positioned at its end.
    ByteArray reused = ByteArray::fromString("stale content that is longer than nothing");
    reused.setPosition(0);
    LevelWriter::Instance().saveBinary(*rich, reused);
    EXPECT_EQ(reused, compressed);
    EXPECT_EQ(reused.position(), reused.length());
}

// Checks which cells are written and when their type is, in the field and in a wave. Each case
// saves a level with the one cell at (2,-1), which also shows that negative coordinates are kept.
TEST(LevelWriter, CellRules) {
    struct Case {
        bool inWave;
        const CellType* type;
        const char* cells;
    };
    // In the field, no type and the normal type give the same record without a type key. A wave
    // keeps them apart: no type gives no key, and the normal type gives "type":"normal". A blocked
    // cell is dropped in both places.
    const Case cases[] = {
        {false, nullptr, R"([{"row":2,"column":-1}])"},
        {false, &CellType::Normal, R"([{"row":2,"column":-1}])"},
        {false, &CellType::Fallthrough, R"([{"row":2,"column":-1,"type":"fallthrough"}])"},
        {false, &CellType::FallAway, R"([{"row":2,"column":-1,"type":"fallaway"}])"},
        {false, &CellType::Blocked, "[]"},
        {true, nullptr, R"([{"row":2,"column":-1,"mut":"x_jam"}])"},
        {true, &CellType::Normal, R"([{"row":2,"column":-1,"type":"normal","mut":"x_jam"}])"},
        {true, &CellType::Fallthrough,
         R"([{"row":2,"column":-1,"type":"fallthrough","mut":"x_jam"}])"},
        {true, &CellType::Blocked, "[]"},
    };
    for (const Case& c : cases) {
        auto level = emptyLevel();
        Wave* wave = Wave::Create("w");
        // The wave is added in the field cases too. It stays empty there and does not affect the
        // field's list.
        level->appendWave(wave);
        // Wave cells carry a mutator, so a dropped blocked wave cell is one with content.
        Cell& cell = (c.inWave ? wave->cells : level->field.cells).getCell(2, -1);
        cell.type = c.type;
        if (c.inWave)
            cell.mutator = &CellMutator::XJam;
        const std::string path = c.inWave ? "waves.0.cells" : "field.cells";
        const std::string source = sourceOf(*level);
        SCOPED_TRACE(path + " " + (c.type ? std::string(c.type->id) : "no type"));
        EXPECT_EQ(jsonAt(source, path), c.cells);
    }
}

// Fills one cell with everything that it can write in this test and checks the order of its keys,
// which does not follow the order of the setters below.
TEST(LevelWriter, CellKeysInTableOrderWithTilesAndCoversByLayer) {
    auto level = emptyLevel();
    CellTag* tag = CellTag::Make("t");
    level->tags.add(tag);
    Cell& cell = level->field.cells.getCell(0, 0);
    cell.type = &CellType::FallAway;
    cell.mutator = &CellMutator::XJam;
    cell.setColorWeight(CellColorWeight::Make());
    cell.direction = &Side::Top;
    cell.setSubchip(SubchipTemplate::Make(SubchipRegistry::Energycube()));
    cell.tiles.put(TileTemplate::Make(TileRegistry::Jam()));
    cell.tiles.put(TileTemplate::Make(TileRegistry::Golden(0)));
    // Put in with the higher argument first, so that the order in the file has to come from the
    // cell's own layering and not from the order of the calls.
    cell.covers.put(CoverTemplate::Make(CoverRegistry::Frozen(1)));
    cell.covers.put(CoverTemplate::Make(CoverRegistry::Bound(0)));
    // A regular chip is accepted without container data. An egg in the same state is refused, as
    // the table of refused levels shows.
    cell.setChip(ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Red), nullptr));
    cell.setTag(*tag);
    // Both chains need at least two elements, or the comparisons below would say nothing about
    // order or about the commas between records.
    ASSERT_NE(cell.tiles.top->next, nullptr);
    ASSERT_NE(cell.covers.top->next, nullptr);

    const std::string source = sourceOf(*level);
    const Value record = at(source, "field.cells.0");
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"row", "column", "type", "mut", "weight", "dir", "subchip",
                                        "tiles", "covers", "chip", "tags"}));
    // One element per tile and cover, each the kind's own record, in the cell's order
    // (ascending layer).
    std::string tiles = "[";
    // The expected list is put together from each template's own store(), so this test checks the
    // wrapping and the order of the elements and not the fields of a tile or cover. Two tiles give
    // "[", the first record, a comma, the second record, and the closing bracket added in the
    // comparison.
    for (const TileTemplate* t = cell.tiles.top; t; t = t->next)
        tiles += (t == cell.tiles.top ? "" : ",") +
                 testing_io::storedJson([t](kestrel::IStore& s) { t->store(s); });
    std::string covers = "[";
    for (const CoverTemplate* c = cell.covers.top; c; c = c->next)
        covers += (c == cell.covers.top ? "" : ",") +
                  testing_io::storedJson([c](kestrel::IStore& s) { c->store(s); });
    EXPECT_EQ(jsonAt(source, "field.cells.0.tiles"), tiles + "]");
    EXPECT_EQ(jsonAt(source, "field.cells.0.covers"), covers + "]");
    EXPECT_EQ(jsonAt(source, "field.cells.0.tags"), R"([{"tag":0,"bit":true}])");
}

// A border is left out only if it has no plate and its gravity is the default of its side, which
// is 2 for a bottom border and 0 for a right one. So gravity 0 is written for a bottom border and
// skipped for a right one.
TEST(LevelWriter, BorderRules) {
    struct Case {
        const Side* side;
        int32_t gravity;
        bool plate;
        const char* borders;
    };
    // The v key tells the sides apart, false for bottom and true for right. A plate makes the
    // border appear even at the default gravity, and that gravity is then written with it.
    const Case cases[] = {
        {&Side::Bottom, 2, false, "[]"},
        {&Side::Bottom, 0, false, R"([{"row":1,"column":2,"v":false,"g":0}])"},
        {&Side::Bottom, 1, false, R"([{"row":1,"column":2,"v":false,"g":1}])"},
        {&Side::Bottom, 2, true,
         R"([{"row":1,"column":2,"v":false,"g":2,"plate":{"id":"blocker","level":0}}])"},
        {&Side::Right, 0, false, "[]"},
        {&Side::Right, 2, false, R"([{"row":1,"column":2,"v":true,"g":2}])"},
        {&Side::Right, 0, true,
         R"([{"row":1,"column":2,"v":true,"g":0,"plate":{"id":"blocker","level":0}}])"},
    };
    for (const Case& c : cases) {
        // The same expected text serves the field and the wave, so both must follow one set of
        // rules.
        for (const bool inWave : {false, true}) {
            auto level = emptyLevel();
            Wave* wave = Wave::Create("w");
            level->appendWave(wave);
            CellBorder& border =
                (inWave ? wave->borders : level->field.borders).getBorder(1, 2, *c.side);
            border.gravity = c.gravity;
            if (c.plate)
                border.setPlate(PlateTemplate::Make(PlateRegistry::Blocker()));
            SCOPED_TRACE(std::string(c.side->id) + " g" + std::to_string(c.gravity) +
                         (c.plate ? " with plate" : "") + (inWave ? " in a wave" : ""));
            EXPECT_EQ(jsonAt(sourceOf(*level), inWave ? "waves.0.borders" : "field.borders"),
                      c.borders);
        }
    }
}

TEST(LevelWriter, BordersAndCornersInAscendingKeyOrder) {
    auto level = emptyLevel();
    BorderSet& borders = level->field.borders;
    // Created out of order: cell (0,1) comes before (-1,-1) and (0,0), and its right border before
    // its bottom one. The file must not reflect this order.
    borders.getBorder(0, 1, Side::Right).gravity = 1;
    borders.getBorder(0, 1, Side::Bottom).gravity = 0;
    borders.getBorder(-1, -1, Side::Right).gravity = 1;
    borders.getBorder(0, 0, Side::Bottom).gravity = 0;
    CornerSet& corners = level->field.corners;
    corners.getCorner(0, 1, Side::RightBottom).gravity = 1;
    corners.getCorner(0, 0, Side::RightBottom).gravity = 2;
    // Created but left at its starting gravity, which makes it the corner that must be missing
    // from the list.
    corners.getCorner(1, 0, Side::RightBottom);
    corners.getCorner(-1, -1, Side::RightBottom).gravity = 0;
    const std::string source = sourceOf(*level);
    // Spiral indices: (0,0) 0, (-1,-1) 1, (0,1) 7; of one cell the bottom border comes first.
    EXPECT_EQ(jsonAt(source, "field.borders"),
              R"([{"row":0,"column":0,"v":false,"g":0},{"row":-1,"column":-1,"v":true,"g":1},)"
              R"({"row":0,"column":1,"v":false,"g":0},{"row":0,"column":1,"v":true,"g":1}])");
    // A corner at 16 is left out; one at 0 is written.
    EXPECT_EQ(jsonAt(source, "field.corners"),
              R"([{"row":0,"column":0,"g":2},{"row":-1,"column":-1,"g":0},)"
              R"({"row":0,"column":1,"g":1}])");
}

// Follows the numbers that weight tables get. The field goes first, in spiral order: cell (0,1)
// gives shared the number 0, (1,1) uses 0 again, and (2,2) gives equal the number 1. Then come the
// waves: (0,0) gives waveOnly the number 2, and (1,1) goes back to 0.
TEST(LevelWriter, ColorWeightsNumberedByFirstUse) {
    auto level = emptyLevel();
    Wave* wave = Wave::Create("w");
    level->appendWave(wave);
    CellColorWeight* waveOnly = weightOf({0, 0, 9});
    CellColorWeight* shared = weightOf({0, 0, 1});
    // The same values as shared in another object, which must still get a number of its own.
    CellColorWeight* equal = weightOf({0, 0, 1});
    // The wave's cell comes first in spiral order, but the field is written first.
    wave->cells.getCell(0, 0).setColorWeight(waveOnly);
    wave->cells.getCell(1, 1).setColorWeight(shared);
    level->field.cells.getCell(1, 1).setColorWeight(shared);
    level->field.cells.getCell(2, 2).setColorWeight(equal);
    level->field.cells.getCell(0, 1).setColorWeight(shared);

    const std::string source = sourceOf(*level);
    EXPECT_EQ(jsonAt(source, "field.cells"),
              R"([{"row":0,"column":1,"weight":0},{"row":1,"column":1,"weight":0},)"
              R"({"row":2,"column":2,"weight":1}])");
    EXPECT_EQ(jsonAt(source, "waves.0.cells"),
              R"([{"row":0,"column":0,"weight":2},{"row":1,"column":1,"weight":0}])");
    ASSERT_EQ(at(source, "color-weights").asArray()->size(), 3u);
    // Ties the number to its content: table 2 must be waveOnly, whose third value, 9, belongs to
    // color id 1.
    EXPECT_EQ(jsonAt(source, "color-weights.2.w.2"), R"({"id":1,"value":9})");
}

// Checks the pass that makes cells with equal tables point to one object. Tables count as equal
// only if their values for ids 0 and 31 agree as well, which otherColorless and otherSuper test
// with one changed value each.
TEST(DeduplicateColorWeights, CellsWithEqualValuesShareTheFirstObject) {
    auto level = emptyLevel();
    Wave* wave = Wave::Create("w");
    level->appendWave(wave);
    CellColorWeight* first = weightOf({0, 0, 1, 2});
    CellColorWeight* equal = weightOf({0, 0, 1, 2});
    CellColorWeight* otherColorless = weightOf({3, 0, 1, 2});
    CellColorWeight* otherSuper = weightOf({0, 3, 1, 2});
    CellColorWeight* equalInWave = weightOf({0, 0, 1, 2});
    LevelField& field = level->field;
    field.cells.getCell(0, 0).setColorWeight(first);
    field.cells.getCell(1, 0).setColorWeight(equal);
    field.cells.getCell(0, 1).setColorWeight(equal);
    field.cells.getCell(1, 1).setColorWeight(otherColorless);
    field.cells.getCell(2, 0).setColorWeight(otherSuper);
    // Creates a cell without a weight table; the pass has to leave it without one.
    field.cells.getCell(2, 1);
    wave->cells.getCell(5, 5).setColorWeight(equalInWave);

    const std::string before = sourceOf(*level);
    // Five objects are in use before the pass: first, equal, otherColorless, otherSuper and
    // equalInWave. The writer alone does not merge the three that are equal.
    EXPECT_EQ(at(before, "color-weights").asArray()->size(), 5u);

    DeduplicateColorWeights::Apply(*level);
    // From here on the test compares only with objects that cells still hold; equal and
    // equalInWave have lost their cells and should not be used again.
    EXPECT_EQ(field.cells.findCell(1, 0)->colorWeight(), first);
    EXPECT_EQ(field.cells.findCell(0, 1)->colorWeight(), first);
    EXPECT_EQ(wave->cells.findCell(5, 5)->colorWeight(), first);
    // The four holders are the field cells (0,0), (1,0) and (0,1) and the wave cell (5,5), so the
    // merge reaches across the field and the waves and keeps the reference count exact.
    EXPECT_EQ(first->refs(), 4);
    EXPECT_EQ(field.cells.findCell(1, 1)->colorWeight(), otherColorless);
    EXPECT_EQ(field.cells.findCell(2, 0)->colorWeight(), otherSuper);
    EXPECT_EQ(field.cells.findCell(2, 1)->colorWeight(), nullptr);

    const std::string after = sourceOf(*level);
    // The table left for each distinct set of values: first, otherColorless and otherSuper. ASSERT
    // is used because the lookups after it rely on this list.
    ASSERT_EQ(at(after, "color-weights").asArray()->size(), 3u);
    EXPECT_EQ(jsonAt(after, "field.cells.1.weight"), jsonAt(after, "field.cells.0.weight"));
    // Number 0 belongs to the table of field cell (0,0), so the wave cell now refers to the
    // field's table.
    EXPECT_EQ(jsonAt(after, "waves.0.cells.0.weight"), "0");

    // The records of one call are forgotten: another level keeps its own equal object.
    auto other = emptyLevel();
    CellColorWeight* own = weightOf({0, 0, 1, 2});
    other->field.cells.getCell(0, 0).setColorWeight(own);
    DeduplicateColorWeights::Apply(*other);
    EXPECT_EQ(other->field.cells.findCell(0, 0)->colorWeight(), own);
}

TEST(LevelWriter, WaveFlagsOnlyWhenNotTheirDefaults) {
    struct Case {
        bool repeat;
        bool startup;
        std::vector<std::string> keys;
    };
    // A wave repeats and does not start at once by default, so repeat is written only when false
    // and startup only when true. If present, they stand between name and cells, with repeat
    // first.
    const Case cases[] = {
        {true, false, {"name", "cells", "fossils", "borders"}},
        {false, false, {"name", "repeat", "cells", "fossils", "borders"}},
        {true, true, {"name", "startup", "cells", "fossils", "borders"}},
        {false, true, {"name", "repeat", "startup", "cells", "fossils", "borders"}},
    };
    for (const Case& c : cases) {
        auto level = emptyLevel();
        Wave* wave = Wave::Create("w");
        wave->repeat = c.repeat;
        wave->startup = c.startup;
        level->appendWave(wave);
        const std::string source = sourceOf(*level);
        SCOPED_TRACE(std::string("repeat ") + (c.repeat ? "true" : "false") + ", startup " +
                     (c.startup ? "true" : "false"));
        EXPECT_EQ(keysOf(at(source, "waves.0")), c.keys);
        // The key lists above show only that a flag is present; its value is checked here in the
        // cases that write it.
        if (!c.repeat) {
            EXPECT_EQ(jsonAt(source, "waves.0.repeat"), "false");
        }
        if (c.startup) {
            EXPECT_EQ(jsonAt(source, "waves.0.startup"), "true");
        }
    }
}

TEST(LevelWriter, SpecialGeneratorsAscendingByTypeId) {
    auto level = emptyLevel();
    // One generator of each type is requested, so the expected list below must name all of them
    // and has to grow when a type is added.
    for (const SpecialGeneratorType* type : SpecialGeneratorType::All)
        level->getSpecialGenerator(*type).mode = &SpecialGeneratorMode::Spawn;
    const Value list = at(sourceOf(*level), "special-generators");
    std::vector<std::string> types;
    for (const Value& element : *list.asArray())
        types.push_back(element.asRecord()->find("type")->asString());
    // This is plain string order by id, not an order of meaning: custom1 to custom3 come first and
    // waterfish last.
    EXPECT_EQ(types, (std::vector<std::string>{"custom1", "custom2", "custom3", "diamonds", "fish",
                                               "food_1", "food_2", "food_3", "stone", "tile",
                                               "waterfish"}));
}

// Text that is not set is null in the text form, while a read from the archive falls back to the
// default given by the caller. Chunk content is Base64 in the text form and raw bytes in the
// archive.
TEST(LevelWriter, UnsetTextsAndChunkBytesPerEncoding) {
    auto level = emptyLevel();
    level->tags.add(CellTag::Make(std::nullopt));
    level->getSpecialGenerator(SpecialGeneratorType::Fish).mode = &SpecialGeneratorMode::Spawn;
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "c");
    // A brace, a zero, two bytes that are not valid UTF-8 here and a line break, all of which
    // would be altered or misread if the content were treated as text.
    const uint8_t bytes[] = {'{', 0, 0x80, 0xFF, '\n'};
    chunk->content.writeBytes(bytes, sizeof bytes);
    level->script.addChunk(chunk);

    const std::string source = sourceOf(*level);
    EXPECT_EQ(jsonAt(source, "script.main"), "null");
    EXPECT_EQ(jsonAt(source, "tags.0.name"), "null");
    for (const char* key : {"seq", "counters", "tag"})
        EXPECT_EQ(jsonAt(source, std::string("special-generators.0.") + key), "null") << key;
    // Five bytes make one full group of three and a rest of two, hence the single padding sign: 7B
    // 00 80 gives ewCA, and FF 0A gives /wo=.
    EXPECT_EQ(jsonAt(source, "script.chunks.0.content"), R"("ewCA/wo=")");

    const ByteArray archive = archiveOf(*level);
    kestrel::ReadBinaryArchive read;
    read.setData(archive);
    // A default that differs from an empty optional, so that getting it back shows that the
    // archive supplied no string for the key.
    const std::optional<std::string> absent = "<absent>";
    // Members are found by name: script is opened here before tags, although the text form lists
    // tags first. Each successful begin call needs its matching end call, innermost first, before
    // the next part can be opened.
    ASSERT_TRUE(read.beginReadObject("script"));
    EXPECT_EQ(read.readString("main", absent), absent);
    ASSERT_TRUE(read.beginReadList("chunks"));
    ASSERT_TRUE(read.beginReadListElement());
    ByteArray content;
    // No Base64 step is needed here: the archive gives back the very bytes that were put into the
    // chunk.
    ASSERT_TRUE(read.readData("content", content));
    EXPECT_EQ(content, chunk->content);
    read.endReadListElement();
    read.endReadList();
    read.endReadObject();
    ASSERT_TRUE(read.beginReadList("tags"));
    ASSERT_TRUE(read.beginReadListElement());
    EXPECT_EQ(read.readString("name", absent), absent);
    read.endReadListElement();
    read.endReadList();
    ASSERT_TRUE(read.beginReadList("special-generators"));
    ASSERT_TRUE(read.beginReadListElement());
    for (const char* key : {"seq", "counters", "tag"})
        EXPECT_EQ(read.readString(key, absent), absent) << key;
    read.endReadListElement();
    read.endReadList();
    read.finalize();
}

// Each save below would give a file that the reader rejects; the writer refuses it instead,
// before the caller's buffer or stream sees a byte.
TEST(LevelWriter, RefusesLevelsTheReaderRejects) {
    // Each case makes one change to a sound rich level. The code and the message are what the
    // LevelDataError must carry, and ghost is a tag that belongs to no level's list.
    struct Case {
        const char* name;
        std::function<void(Level&, CellTag& ghost)> spoil;
        const char* code;
        const char* message;
        // The cell the error names in its cell field, for errors raised inside a cell.
        std::optional<CellPosition> cell = std::nullopt;
    };
    // The errors about tags, chips and covers are raised inside a cell and fill the error's cell
    // field. Range errors leave it empty, even for a cell, and give the position in the message
    // only. The limit holds in both directions: 16383 is the last accepted value, and 16384 and
    // -16384 are refused.
    const Case cases[] = {
        {"no mode", [](Level& level, CellTag&) { level.info.mode = nullptr; }, "unset_game_mode",
         "cannot save a level without a game mode"},
        {"field cell tag outside the list",
         [](Level& level, CellTag& ghost) { level.field.cells.getCell(2, -1).setTag(ghost); },
         "missing_tag", "tag 'ghost' is not in the level's tag list", CellPosition{2, -1}},
        {"wave cell unnamed tag outside the list",
         [](Level& level, CellTag& ghost) {
             // Without a name the message cannot quote the tag and says "an unnamed tag". The
             // wave's name is put in front, since the cell position alone would not say which grid
             // is meant.
             ghost.name = std::nullopt;
             Wave* wave = Wave::Create("w1");
             // An unset tag is written by its number as well, so it needs a place in the tag list
             // just as a set one does.
             wave->cells.getCell(0, 3).unsetTag(ghost);
             level.appendWave(wave);
         },
         "missing_tag", "in wave 'w1': an unnamed tag is not in the level's tag list",
         CellPosition{0, 3}},
        {"egg without container data",
         [](Level& level, CellTag&) {
             level.field.cells.getCell(1, 1).setChip(
                 ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
         },
         "missing_chip_data", "chip 'egg' has no container data", CellPosition{1, 1}},
        {"drill without drill data",
         [](Level& level, CellTag&) {
             level.field.cells.getCell(0, 0).covers.put(
                 CoverTemplate::Make(CoverTypeDrill::Get(Side::Right, Color::Red)));
         },
         "missing_cover_data", "cover 'drill' has no drill data", CellPosition{0, 0}},
        {"cell beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) { level.field.cells.getCell(16384, 0); },
         "coordinate_out_of_range", "cell (16384,0): coordinate out of range (limit 16383)"},
        {"portal end beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) {
             // The source end is in range and the target is not, so the message must name the end
             // that is wrong.
             level.field.portals.add(
                 Portal::Make(Portal::TYPE_NORMAL, 0, 0, -20000, 1, Side::Bottom, Side::Top));
         },
         "coordinate_out_of_range",
         "portal target (-20000,1): coordinate out of range (limit 16383)"},
        {"wave border beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) {
             // Border keys fit in 32 bits just beyond the bound at the ring's first cell.
             Wave* wave = Wave::Create("w1");
             // Gravity 0 is not the default of a bottom border, so this border is one that would
             // be written.
             wave->borders.getBorder(-16384, -16384, Side::Bottom).gravity = 0;
             level.appendWave(wave);
         },
         "coordinate_out_of_range",
         "wave 'w1' border (-16384,-16384): coordinate out of range (limit 16383)"},
        {"fossil beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) {
             level.field.fossils.add(
                 FossilTemplate::Make(FossilType::Fossil_2x1, 0, 17000, FossilRotation::Base));
         },
         "coordinate_out_of_range", "fossil (0,17000): coordinate out of range (limit 16383)"},
        {"wave fossil beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) {
             Wave* wave = Wave::Create("w1");
             wave->fossils.add(FossilTemplate::Make(FossilType::Fossil_4x2, -17000, 0,
                                                    FossilRotation::RotateLeft));
             level.appendWave(wave);
         },
         "coordinate_out_of_range",
         "wave 'w1' fossil (-17000,0): coordinate out of range (limit 16383)"},
        {"padlock cell beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) {
             Padlock* padlock = Padlock::Make();
             // The padlock has no guid or tasks; the position of its one cell is enough for the
             // refusal.
             padlock->add(1, 20000);
             level.field.padlocks.add(padlock);
         },
         "coordinate_out_of_range",
         "padlock cell (1,20000): coordinate out of range (limit 16383)"},
        {"liquid cell beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) { level.field.liquid.getCell(16384, 2).level = 1; },
         "coordinate_out_of_range", "liquid cell (16384,2): coordinate out of range (limit 16383)"},
        {"zone corner beyond the coordinates the reader accepts",
         [](Level& level, CellTag&) { level.appendZone(Zone::Make("Z", 0, 0, 3, 16400)); },
         "coordinate_out_of_range",
         "zone 'Z' corner (3,16400): coordinate out of range (limit 16383)"},
    };
    // Saved before the first refusal, as the reference for the save that follows each case.
    const ByteArray expected = compressedOf(*richLevel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellTag* ghost = CellTag::Make("ghost");
        {
            // The level is built anew for each case because spoil changes it. The inner block ends
            // its life before the ghost tag is disposed of, since its cells may still refer to
            // that tag.
            auto level = richLevel();
            c.spoil(*level, *ghost);
            // Both forms have to refuse the level with the same code, message and cell.
            for (const bool binary : {true, false}) {
                ByteArray out = ByteArray::fromString("kept");
                // A position in the middle, neither start nor end, would give away a writer that
                // rewinds or appends before its checks are done.
                out.setPosition(1);
                try {
                    if (binary)
                        LevelWriter::Instance().saveBinary(*level, out);
                    else
                        LevelWriter::Instance().saveText(*level, out);
                    // Reached only if no error was thrown. The test goes on, so the buffer checks
                    // below still report what was written.
                    ADD_FAILURE() << "saved without an error";
                } catch (const LevelDataError& e) {
                    EXPECT_EQ(e.code(), c.code);
                    EXPECT_EQ(std::string(e.what()), c.message);
                    EXPECT_EQ(e.cell(), c.cell);
                }
                EXPECT_EQ(out.toString(), "kept");
                EXPECT_EQ(out.position(), 1u);
            }
        }
        // No level's list holds this tag, so the test releases it by hand. Each case makes a new
        // one, because a case may change its name.
        ghost->dispose();
        // The writer is usable again at once.
        EXPECT_EQ(compressedOf(*richLevel()), expected);
    }
}

TEST(LevelWriter, BlockedCellContentIsNotChecked) {
    // A blocked cell is not written, so what it holds cannot spoil the file.
    auto level = emptyLevel();
    CellTag* ghost = CellTag::Make("ghost");
    Cell& cell = level->field.cells.getCell(0, 0);
    cell.type = &CellType::Blocked;
    // In a cell that is written, this tag would cause the missing_tag error. Here the save
    // succeeds and the list is simply empty.
    cell.setTag(*ghost);
    EXPECT_EQ(jsonAt(sourceOf(*level), "field.cells"), "[]");
    // Destroys the level through its unique_ptr; this is not Level::reset(). It has to happen
    // before the tag is disposed of, because the cell still refers to it.
    level.reset();
    ghost->dispose();
}

}  // namespace
