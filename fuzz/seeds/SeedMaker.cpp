// Writes the starting corpus of every fuzz target with the project's own writers:
//   fuzz_seeds <output folder> <level fixtures folder> <engine configuration>
// Each target gets <output folder>/<target>/<seed>. The level fixtures (source form) are
// read and written again as archives for the targets that work on archives; the engine
// configuration (the game's, data/engine_constants.json) and variants of it seed the target
// that plays the demo under a configuration.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/LuaStateSnapshot.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/play/SampleLevels.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "serialize/CSVWriter.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "support/AtlasTableWriter.h"
#include "support/AudioBundleWriter.h"
#include "support/GameConstants.h"
#include "support/ImageWriters.h"
#include "support/LevelCollectionWriter.h"
#include "support/ParticleRecordWriter.h"
#include "support/PngWriter.h"
#include "support/RecordCopy.h"
#include "support/ResourceBundleWriter.h"
#include "support/SnapshotRig.h"

using namespace kestrel;
using namespace match3;
namespace fs = std::filesystem;

namespace {

using Fill = std::function<void(IStore&)>;
using Copy = fuzz::RecordCopy;

fs::path gOut;

void put(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path dir = gOut / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

ByteArray archiveOf(const Fill& fill) {
    ByteArray out;
    StoreBinaryArchive store;
    store.setData(out);
    fill(store);
    store.finalize();
    return out;
}

ByteArray jsonOf(const Fill& fill) {
    ByteArray out;
    StorePrettyJSON store;
    store.begin(out);
    fill(store);
    store.finalize();
    return out;
}

// A record with a member of every kind of the fuzz vocabulary, and `depth` more levels of
// objects and lists below it.
void vocabularyRecord(IStore& store, int depth, double number) {
    store.storeBoolean(Copy::BOOLEANS[0], true);
    store.storeInt(Copy::INTS[0], -7);
    store.storeInt(Copy::INTS[1], std::numeric_limits<int32_t>::max());
    store.storeNumber(Copy::NUMBERS[0], number);
    store.storeNumber(Copy::NUMBERS[1], -0.0);
    store.storeText(Copy::TEXTS[0], "t\xc3\xa9xt \"quoted\"\n");
    store.storeStringID(Copy::TEXTS[1], "id");
    store.storeText(Copy::TEXTS[2], "");
    ByteArray data = ByteArray::fromString(std::string("\x00\x01\xff", 3));
    store.storeData(Copy::DATA[0], data);
    if (depth <= 0)
        return;
    store.storeObjectBegin(Copy::OBJECTS[0]);
    vocabularyRecord(store, depth - 1, number * 3);
    store.storeObjectEnd();
    store.storeListBegin(Copy::LISTS[0]);
    for (int i = 0; i < 3; ++i) {
        store.storeListElementBegin();
        if (i != 1)
            vocabularyRecord(store, depth - 1, number + i);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeListBegin(Copy::LISTS[1]);
    store.storeListEnd();
}

void nested(IStore& store, int depth) {
    store.storeInt(Copy::INTS[0], depth);
    if (depth == 0)
        return;
    if (depth % 2) {
        store.storeObjectBegin(Copy::OBJECTS[1]);
        nested(store, depth - 1);
        store.storeObjectEnd();
    } else {
        store.storeListBegin(Copy::LISTS[0]);
        store.storeListElementBegin();
        nested(store, depth - 1);
        store.storeListElementEnd();
        store.storeListEnd();
    }
}

void recordSeeds() {
    const std::vector<std::pair<std::string, Fill>> records = {
        {"empty", [](IStore&) {}},
        {"flat", [](IStore& s) { vocabularyRecord(s, 0, 1.5); }},
        {"tree", [](IStore& s) { vocabularyRecord(s, 2, 0.1); }},
        {"nested", [](IStore& s) { nested(s, 40); }},
        {"wrong-kinds",
         [](IStore& s) {
             s.storeText(Copy::BOOLEANS[0], "true");
             s.storeNumber(Copy::INTS[0], 3.75);
             s.storeInt(Copy::NUMBERS[0], 12);
             s.storeBoolean(Copy::TEXTS[0], false);
             s.storeText(Copy::DATA[0], "AAEC");
             s.storeInt(Copy::OBJECTS[0], 1);
             s.storeObjectBegin(Copy::LISTS[0]);
             s.storeObjectEnd();
         }},
    };
    for (const auto& [name, fill] : records) {
        put("archive", name, archiveOf(fill).view());
        put("json", name + ".json", jsonOf(fill).view());
    }
    put("archive", "special-numbers", archiveOf([](IStore& s) {
                                          s.storeNumber(Copy::NUMBERS[0], std::nan(""));
                                          s.storeNumber(Copy::NUMBERS[1], -HUGE_VAL);
                                      }).view());
}

void csvSeeds() {
    const std::vector<std::vector<std::vector<std::string>>> tables = {
        {{"key", "en", "de"}, {"hello", "Hello, world", "Hallo \"Welt\""}, {"multi", "a\nb", ""}},
        {{""}, {}, {"", "", "x"}, {"cr\rcell", "\xe2\x82\xac"}},
    };
    int n = 0;
    for (const auto& table : tables) {
        ByteArray out;
        CSVWriter writer(out);
        for (const auto& row : table) {
            for (const std::string& cell : row)
                writer.writeCell(cell);
            writer.endLine();
        }
        put("csv", "table-" + std::to_string(n++), out.view());
    }
}

void codecSeeds() {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::vector<std::pair<std::string, std::string>> payloads = {
        {"empty", ""},
        {"one", "a"},
        {"two", "ab"},
        {"bytes", all},
        {"text", "level-data: the quick brown fox jumps over the lazy dog, again and again"},
    };
    for (const auto& [name, payload] : payloads) {
        const ByteArray bytes = ByteArray::fromString(payload);
        const std::string text = Base64::encode(bytes);
        put("base64", name, text);
        put("inflate", name + ".zlib", Zlib::compress(bytes, 9).view());
        put("inflate", name + ".raw", Zlib::deflateRaw(bytes, 9).view());
        put("inflate", name + ".stored", Zlib::compress(bytes, 0).view());
    }
    put("base64", "spaced", "QU\n JD\tRA==\r\n");
    // Inflates beyond the targets' cap.
    const ByteArray zeros(std::vector<uint8_t>(2u << 20, 0));
    put("inflate", "bomb.zlib", Zlib::compress(zeros, 9).view());
    put("inflate", "bomb.raw", Zlib::deflateRaw(zeros, 9).view());
}

// Small images of each format, translucent pixels among them, and a PNG whose header claims
// more than the targets' limits.
void imageSeeds() {
    using namespace testing_support;
    const std::vector<uint8_t> rgba = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 9, 9, 9, 9};
    const auto asText = [](const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    };
    put("image_decode", "two-by-two.png", asText(WritePng(2, 2, rgba)));
    put("image_decode", "one.png", asText(WritePng(1, 1, {1, 2, 3, 4})));
    put("image_decode", "claims-huge.png", asText(WritePng(100000, 100000, {1, 2, 3, 4}, 1)));
    put("image_decode", "grey.jpg", asText(WriteJpeg(9, 7, 100)));
    put("image_decode", "two-by-two.webp", asText(WriteWebpLossless(rgba, 2, 2)));
    // Files of a block or two whose headers claim the targets' largest image: their data ends
    // long before it does.
    const auto jpegClaiming = [](std::vector<uint8_t> jpeg) {
        for (size_t i = 2; i + 8 < jpeg.size(); ++i)
            if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
                jpeg[i + 5] = 512 >> 8;
                jpeg[i + 6] = 512 & 255;
                jpeg[i + 7] = 2048 >> 8;
                jpeg[i + 8] = 2048 & 255;
                break;
            }
        return jpeg;
    };
    put("image_decode", "claims-large.jpg", asText(jpegClaiming(WriteJpeg(8, 8, 10))));
    put("image_decode", "claims-large-progressive.jpg",
        asText(jpegClaiming(WriteJpeg(8, 8, 10, true))));
    std::vector<uint8_t> webp = WriteWebpLossless(rgba, 2, 2);
    // 14 bits each of width - 1 and height - 1 after the lossless signature byte.
    uint32_t bits = webp[21] | (webp[22] << 8) | (webp[23] << 16) | (uint32_t{webp[24]} << 24);
    bits = (bits & ~0x0fffffffu) | 2047u | (511u << 14);
    for (int i = 0; i < 4; ++i)
        webp[21 + i] = static_cast<uint8_t>(bits >> (8 * i));
    put("image_decode", "claims-large.webp", asText(webp));

    // Cache files: a picture as the cache writes them, one larger than a slice, a file that is
    // no picture, and one whose picture has no pixels.
    put("avatar_cache_file", "two-by-two.png", asText(WritePng(2, 2, rgba)));
    put("avatar_cache_file", "wide.png",
        asText(WritePng(600, 40, std::vector<uint8_t>(600 * 40 * 4, 200))));
    put("avatar_cache_file", "corrupt", "not a picture");
    put("avatar_cache_file", "empty.png", asText(WritePng(0, 0, {})));
}

void moveSeeds() {
    std::vector<EngineMovePtr> moves;
    moves.emplace_back(InteractMoveSwap::Make(1, 2, 1, 3));
    moves.emplace_back(InteractMoveUse::Make(-4, 5));
    moves.emplace_back(BoosterHammerMove::Make(3, 3));
    moves.emplace_back(BoosterCrossMove::Make(0, 7));
    moves.emplace_back(BoosterHandMove::Make(2, 2, 3, 2));
    moves.emplace_back(BoosterShuffleMove::Make());
    moves.emplace_back(BoosterFrogLineMove::Make(6, 1));
    moves.emplace_back(BoosterWandMove::Make(4, 0));
    moves.emplace_back(BoosterMalletMove::Make(5, 5));
    for (const EngineMovePtr& move : moves) {
        const Fill fill = [&](IStore& s) { move->serialize(s); };
        const std::string name(move->getTypeID());
        put("move", name + ".json", jsonOf(fill).view());
        put("move", name + ".archive", archiveOf(fill).view());
    }
}

void environmentSeeds() {
    Match3Environment full;
    full.allowValeSplash = false;
    full.allowBuyMoves = true;
    full.allowFinish = true;
    full.scoreGoal = 12000;
    full.extraMoves = 5;
    for (const PrelevelBoost* boost : PrelevelBoost::All())
        full.prelevel_boosts.push_back(boost);
    Match3Environment some;
    some.scoreGoal = 1;
    some.prelevel_boosts.push_back(&PrelevelBoost::AddTint);
    const std::vector<std::pair<std::string, const Match3Environment*>> envs = {{"full", &full},
                                                                                {"some", &some}};
    for (const auto& entry : envs) {
        const Match3Environment* env = entry.second;
        const std::string& name = entry.first;
        const Fill fill = [env](IStore& s) { env->save(s); };
        put("environment", name + ".json", jsonOf(fill).view());
        put("environment", name + ".archive", archiveOf(fill).view());
    }
}

// Node records of parsed sequences: JSON as it is, the archive after the zero byte that tells
// it from a sequence text.
void sequenceSeeds() {
    using namespace match3::sequence;
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"every-kind", "[2: 1 2, 1: 3*L-] + {3: stone v2, 1: !2@egg'1, &pool'}, @(&a, (), N)"},
        {"covers", "aquarium #2 #3, catsbusket red v3, gum v2, 1 frozen, jam + ice v2"},
    };
    for (const auto& [name, text] : texts) {
        GeneratorPtr tree = GeneratorParser::Instance().parse(text);
        const Fill fill = [&](IStore& s) { GeneratorRegistry::Save(*tree, s); };
        put("sequence", name + ".json", jsonOf(fill).view());
        put("sequence", name + ".archive", std::string(1, '\0') + archiveOf(fill).toString());
    }
}

// Older-form sequence texts: those of the legacy-sequence fixture's generators and the cases
// the reader's tests pin (loops that make nothing, fish, override marks), and snapshot
// elements of such a sequence part way through its text.
void sequenceOldSeeds(const fs::path& levels) {
    std::ifstream in(levels / "play-legacy-sequences.match3", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    Level level;
    LevelGenericParser().parseData(level, ByteArray::fromString(file));
    for (size_t i = 0; i < level.field.generators.count(); ++i) {
        const Generator& generator = *level.field.generators.at(i);
        if (!generator.new_sequence && generator.sequence)
            put("sequence_old", "fixture-" + std::to_string(i), *generator.sequence);
    }
    const std::vector<std::string> texts = {
        "12",  "1L", "-L",  "|3L",  "f3",    "ff",  "(1)",        "12)",  "1@",
        "1d",  "2O", "0?3", "S*SB", "4M6T*", "B",   "1, 2 x 9 3", "1f*",  "{12}",
        "1)2", ")",  "()",  "(-|)", "({)",   "(_)", "{1f2}3",     "1B1B", "{B",
    };
    for (size_t i = 0; i < texts.size(); ++i)
        put("sequence_old", "text-" + std::to_string(i), texts[i]);
    put("sequence_old", "element", R"j({"seqp":1,"override":-2,"sequence":"12B"})j");
    put("sequence_old", "element-end", R"j({"seqp":3,"sequence":"(1)"})j");
}

// Level script texts: the chunks of the level fixtures that read, and texts that meet the
// sandbox (files, processes, precompiled code), the instruction budget and the memory cap.
void levelScriptSeeds(const fs::path& levels) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(levels))
        if (entry.path().extension() == ".match3")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        Level level;
        try {
            LevelGenericParser().parseData(level, ByteArray::fromString(text));
        } catch (const std::exception&) {
            continue;
        }
        const std::vector<ScriptChunk*>& chunks = level.script.chunks();
        for (size_t i = 0; i < chunks.size(); ++i)
            if (chunks[i]->content.length() > 0)
                put("level_script", file.stem().string() + "-" + std::to_string(i),
                    chunks[i]->content.view());
    }
    const std::vector<std::string> texts = {
        "dofile('/etc/passwd')",
        "io.open('/etc/passwd')",
        "os.execute('true')",
        "assert(load(string.dump(function() end)))()",
        "Do(string.dump(function() end))",
        "\x1bLua",
        "while true do end",
        "Do(function()\n  local n = 0\n  while true do n = n + 1 end\nend)",
        "local t = {}; for i = 1, 1e9 do t[i] = string.rep('x', 4096) .. i end",
        "OnTurnStart(function() Wait(1); Repeat() end)\nWhen('Score() >= 1', function() "
        "SpawnWave('opening') end)",
    };
    for (size_t i = 0; i < texts.size(); ++i)
        put("level_script", "text-" + std::to_string(i), texts[i]);
}

// The "REPL" archive inside the replay's compressed form.
void putReplay(const std::string& name, const GameReplay& replay) {
    ByteArray packed;
    replay.serialize(packed);
    const ByteArray archive = Zlib::uncompress(packed);
    put("replay", name, archive.view());
    put("archive", "replay-" + name, archive.view());
}

void replaySeeds(const ByteArray& levelData) {
    GameReplay empty;
    putReplay("empty", empty);

    GameReplay full;
    full.levelReference = std::make_shared<const LevelReference>("level-12", "c0ffee");
    full.seed = -123456;
    full.engineVersion = "1.4.0";
    full.presetID = "default";
    full.levelData = levelData;
    full.env.allowBuyMoves = true;
    full.env.scoreGoal = 500;
    full.env.prelevel_boosts.push_back(&PrelevelBoost::AddBomb);
    auto* seq = ReplayCommandMoveSequence::Make();
    seq->addMove(ReplayMove::Make(0, EngineMovePtr(InteractMoveSwap::Make(0, 0, 0, 1))));
    seq->addMove(ReplayMove::Make(15000, EngineMovePtr(BoosterHammerMove::Make(2, 3))));
    seq->addMove(ReplayMove::Make(20000, EngineMovePtr(BoosterShuffleMove::Make())));
    seq->addMove(ReplayMove::Make(25000, nullptr));
    full.commands.emplace_back(seq);
    full.commands.emplace_back(ReplayCommandMoveSequence::Make());
    full.commands.emplace_back(ReplayCommandSpecialAction::Make("wave"));
    full.commands.emplace_back(
        ReplayCommandSpecialAction::Make("pick", {Value(true), Value(2.5), Value("name")}));
    putReplay("full", full);

    // The older forms of the level reference and of the environment (in the root record).
    put("replay", "level-ref", archiveOf([](IStore& s) {
                                   s.storeStringID("tag", "REPL");
                                   s.storeText("level-ref", "#abc");
                                   s.storeBoolean("af", true);
                                   s.storeListBegin("commands");
                                   s.storeListElementBegin();
                                   s.storeStringID("id", "special_action");
                                   s.storeListElementEnd();
                                   s.storeListEnd();
                               }).view());
}

// The archives of the level fixtures that read; the compressed form of the smallest one.
ByteArray levelSeeds(const fs::path& levels) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(levels))
        if (entry.path().extension() == ".match3")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ByteArray smallest;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        Level level;
        try {
            LevelGenericParser().parseData(level, ByteArray::fromString(text));
        } catch (const std::exception&) {
            continue;
        }
        ByteArray packed;
        LevelWriter().saveBinary(level, packed);
        const ByteArray archive = Zlib::uncompress(packed);
        const std::string name = file.stem().string();
        put("level_archive", name, archive.view());
        put("archive", "level-" + name, archive.view());
        if (smallest.length() == 0 || packed.length() < smallest.length())
            smallest = packed;
    }
    return smallest;
}

// A 6 x 6 level the engine can play: colourless and coloured regular chips (a four among
// them, so the first turn makes a bonus) and a generator on top of every column; variant 1
// adds bonus chips, variants 1 and 2 a simple blocker, a tile and a plate.
std::unique_ptr<Level> playableLevel(int variant) {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->info.limit = 10;
    level->info.colors().reset();
    level->info.colors().setFromCount(variant == 2 ? 4 : 6);
    const int32_t size = 6;
    for (int32_t r = 0; r < size; ++r) {
        for (int32_t c = 0; c < size; ++c) {
            Cell& cell = level->field.cells.getCell(r, c);
            const ChipType* kind = &ChipRegistry::Regulars().Normal(Color::Colorless);
            if (r == 5 && c < 4)
                kind = &ChipRegistry::Regulars().Normal(Color::Red);
            else if (variant == 1 && r == 0 && c == 0)
                kind = &ChipRegistry::Regulars().LineHorizontal(Color::Blue);
            else if (variant == 1 && r == 0 && c == 1)
                kind = &ChipRegistry::Regulars().Omni();
            cell.setChip(ChipTemplate::Make(*kind, nullptr));
        }
        level->field.generators.add(Generator::Make(0, r, Side::Top));
    }
    if (variant > 0) {
        level->field.cells.getCell(2, 2).covers.put(CoverTemplate::Make(CoverRegistry::Honey(1)));
        level->field.cells.getCell(3, 3).tiles.put(TileTemplate::Make(TileRegistry::Ice(1)));
        level->field.borders.getBorder(1, 1, Side::Bottom)
            .setPlate(PlateTemplate::Make(PlateRegistry::TripleBlocker(1)));
    }
    return level;
}

// Levels the engine can play, written in both encodings.
void playSeeds() {
    for (int variant = 0; variant < 3; ++variant) {
        const std::unique_ptr<Level> level = playableLevel(variant);
        ByteArray packed;
        LevelWriter().saveBinary(*level, packed);
        put("level_play", "play-" + std::to_string(variant) + ".match3", packed.view());
        ByteArray text;
        LevelWriter().saveText(*level, text);
        put("level_play", "play-" + std::to_string(variant) + ".json", text.view());
    }
}

// The chip views' boards of every chip kind (tests/tools/level_fixtures.py), with and without
// fish bubbles, and the ground's boards (tiles, plates, a belt with equal directions, fossils at
// the rim and past the active frame), the single-cell blockers' boards (one with an aquarium of
// 2^31 - 1 fish), the layered covers' boards (a bank's and a magic box's counts of 2^31 - 1),
// the mechanisms' board (magnets, tracks, a track with two equal sides, a dog), the dogs' boards
// (sausage chains, one crossing the loaded edge), the liquid board, and the jewel boxes' and the 2x2 covers' play levels, in their text form and written back in
// the binary one. Level reading bounds every cover level (6 at most), refuses belt directions
// outside 0 to 3 and snake stripes outside 0 to 2, so larger values never reach the views from
// a level.
void fieldViewSeeds(const fs::path& levels) {
    for (const char* name :
         {"views-chips", "views-chips-bubbles", "views-ground", "views-ground-bad",
          "views-covers", "views-covers-bad", "views-covers2", "views-covers2-bad",
          "views-mechanisms",
          // Dogs with sausage chains both ways, one crossing the loaded edge, and a level where
          // the dog eats its chains.
          "views-dogs", "play-sausages",
          // Liquids: a front facing a hole, dry edge cells, a record no rise reaches.
          "views-liquid",
          // Jewel boxes (big and small) and ducks blocks, whose counts the mutations push past
          // their maxima.
          "play-jewels", "play-two-by-two",
          // Ice creams (door and balls), bookshelves and boomberries, the same, and every
          // collector kind at its counts.
          "play-collectors", "views-collectors"}) {
        std::ifstream in(levels / (std::string(name) + ".match3"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        if (text.empty())
            throw std::runtime_error(std::string("no level fixture ") + name);
        put("field_views", std::string(name) + ".match3", text);
        Level level;
        LevelGenericParser().parseData(level, ByteArray::fromString(text));
        ByteArray packed;
        LevelWriter().saveBinary(level, packed);
        put("field_views", std::string(name) + "-binary.match3", packed.view());
    }
}

// The speech of level scripts on the field views' boards: light, modal and sticky bubbles
// placed by word, anchored to the active frame and to a tag's cells, text keys ("#"), "%key%"
// texts, markup, long texts, a bad alignment and a tag on no cell; each in both encodings. Then levels followed
// by a shoutout part: the store's shoutouts (queued behind modal ones, one missing), templates
// of odd symbols and extras, and templates the reader refuses.
void fieldSpeechSeeds(const fs::path& levels) {
    const struct {
        const char* name;
        const char* level;
        const char* source;
    } speeches[] = {
        {"speech-kinds", "play-scripted",
         "OnStart(function()\n"
         "  Say('Match the <b>three</b> gems!', 'top')\n"
         "  SayModal('#game.shoutout.well_done', 'bottom')\n"
         "  SaySticky('A sticky note', Frame(), 'over')\n"
         "  Say('%VERSUS% and %missing%', 'center')\n"
         "  SayModal('Under the frame', Frame(), 'under')\n"
         "  ClearSay()\n"
         "  SaySticky(nil)\n"
         "  Say('#')\n"
         "end)\n"},
        {"speech-waits", "play-scripted",
         "Do(function()\n"
         "  SaySticky('Keep going', 'bottom')\n"
         "  Say('one'); Wait(0.5); SayModal('two', Frame()); Wait(0.5)\n"
         "  SaySticky('Another sticky', Frame(), 'auto'); Say('three', 'top')\n"
         "end)\n"},
        {"speech-long", "field-play",
         "OnStart(function()\n"
         "  Say(string.rep('a long line of words ', 300))\n"
         "  SayModal(string.rep('line\\n', 80), Frame(), 'over')\n"
         "  Say('<font size=\"900\">huge</font> <i><b>nested</i></b> &amp; &lt;')\n"
         "  SaySticky(string.rep('#', 2000))\n"
         "end)\n"},
        // The level gets the tags "exit" (two cells) and "nowhere" (none).
        {"speech-tags", "play-scripted",
         "OnStart(function()\n"
         "  Say('By the exit', 'exit', 'auto')\n"
         "  SayModal('Over the exit', 'exit', 'over')\n"
         "  SaySticky('Under the exit', 'exit', 'under')\n"
         "  Say('By nothing', 'nowhere')\n"
         "end)\n"},
        {"speech-bad-align", "field-play",
         "OnStart(function() Say('x', Frame(), 'sideways') end)\n"},
    };
    for (const auto& speech : speeches) {
        std::ifstream in(levels / (std::string(speech.level) + ".match3"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        if (text.empty())
            throw std::runtime_error(std::string("no level fixture ") + speech.level);
        Level level;
        LevelGenericParser().parseData(level, ByteArray::fromString(text));
        if (std::string_view(speech.name) == "speech-tags") {
            CellTag* exit = CellTag::Make("exit");
            level.tags.add(exit);
            level.tags.add(CellTag::Make("nowhere"));
            level.field.cells.getCell(2, 2).setTag(*exit);
            level.field.cells.getCell(3, 4).setTag(*exit);
        }
        level.script.reset();
        ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "speech");
        chunk->copySource(speech.source);
        level.script.addChunk(chunk);
        ByteArray written;
        LevelWriter().saveText(level, written);
        put("field_views", std::string(speech.name) + ".match3", written.view());
        ByteArray packed;
        LevelWriter().saveBinary(level, packed);
        put("field_views", std::string(speech.name) + "-binary.match3", packed.view());
    }

    std::ifstream in(levels / "field-play.match3", std::ios::binary);
    const std::string board{std::istreambuf_iterator<char>(in), {}};
    const struct {
        const char* name;
        const char* part;
    } shoutouts[] = {
        {"shoutouts-store",
         R"({"start": ["Endless", "WellDone", "Note", "Modal", "NoSuchShoutout"],)"
         R"( "later": ["TheirScore", "Broken", "AtLibrary", "Empty", "MovesFive"]})"},
        {"shoutouts-odd",
         R"({"templates": {"Odd": {"modal": true, "symbols": [)"
         R"({"library": "builtin", "symbol": "NoSuchSymbol", "fx": "ShoutoutHold"},)"
         R"( {"library": "@Nowhere", "symbol": "", "fx": ""},)"
         R"( {"library": "", "symbol": "x", "fx": "ShoutoutRaises", "extra": [)"
         R"({"script": "put_text", "target": "nothing", "id": "no.such.key"},)"
         R"( {"script": "put_game_score", "target": "label"}]}]},)"
         R"( "Shadowed": {"showOnSecondary": true, "symbols": [)"
         R"({"library": "builtin", "symbol": "WellDoneTitle", "fx": "ShoutoutEndless", "extra": [)"
         R"({"script": "put_text", "target": "label", "id": "%VERSUS%"},)"
         R"( {"script": "put_text", "target": "shadow", "id": "#game.shoutout.well_done"},)"
         R"( {"script": "put_game_score", "target": "shadow"}]}]},)"
         R"( "Blank": {}},)"
         R"( "start": ["Odd", "Shadowed", "Odd", "Blank"], "later": ["Shadowed", "WellDone"]})"},
        {"shoutouts-bad-extra",
         R"({"templates": {"Bad": {"symbols": [{"library": "builtin", "symbol": "1Move",)"
         R"( "fx": "ShoutoutHold", "extra": [{"script": "explode", "target": "label"}]}]}},)"
         R"( "start": ["Bad"]})"},
        {"shoutouts-bad-modal", R"({"templates": {"Bad": {"modal": "yes"}}, "start": ["Bad"]})"},
    };
    for (const auto& shoutout : shoutouts)
        put("field_views", std::string(shoutout.name) + ".match3",
            board + "\n#shoutouts\n" + shoutout.part);
}

// The header of an engine_play input (see fuzz_engine_play.cpp): the seed, the preset, the
// environment and the moves, each a kind byte and a cell byte.
struct PlayHeader {
    static constexpr uint8_t Finish = 1;
    static constexpr uint8_t Splash = 2;
    static constexpr uint8_t SwapRight = 1;
    static constexpr uint8_t Tap = 4;
    static constexpr uint8_t Finder = 5;
    // Queued during the turn in progress, `step` times 500 ticks after the clock.
    static constexpr uint8_t Queued(uint8_t kind, uint8_t step) { return kind | 8 | step << 4; }
    // A booster of the kind (0 hammer to 5 hand, 6 shuffle) at the cell.
    static constexpr uint8_t Booster(uint8_t kind) { return 6 | kind << 4; }

    int32_t seed = 1;
    uint8_t preset = 0;
    uint8_t environment = Finish | Splash;
    std::vector<std::pair<uint8_t, uint8_t>> moves;

    std::string bytes(const ByteArray& level) const {
        std::string out;
        for (int shift = 0; shift < 32; shift += 8)
            out += char(static_cast<uint32_t>(seed) >> shift & 0xFF);
        out += char(preset);
        out += char(environment);
        out += char(0);
        out += char(moves.size());
        for (const auto& [kind, cell] : moves) {
            out += char(kind);
            out += char(cell);
        }
        return out + std::string(level.view());
    }
};

void putPlay(const std::string& name, const PlayHeader& header, Level& level) {
    ByteArray text;
    LevelWriter().saveText(level, text);
    put("engine_play", name + ".json", header.bytes(text));
}

const std::set<std::string> SecondPresetFixtures{
    "play-bonuses",   "play-special-chips", "play-waterfish",
    "play-road-walk", "play-collectibles",  "play-critters",
};

// The playable levels and the level fixtures that read, under both presets, with moves of
// every kind: swaps and taps named by the input, the finder's moves, and a move queued
// during the start-up cascade.
void enginePlaySeeds(const fs::path& levels) {
    for (int variant = 0; variant < 3; ++variant) {
        const std::unique_ptr<Level> level = playableLevel(variant);
        PlayHeader finder;
        finder.moves = {{PlayHeader::Finder, 0}, {PlayHeader::Finder, 0}, {PlayHeader::Finder, 0}};
        putPlay("finder-" + std::to_string(variant), finder, *level);
        // The second preset on the board whose bonus chips break up the four.
        if (variant == 1) {
            finder.preset = 1;
            putPlay("finder-" + std::to_string(variant) + "-second-preset", finder, *level);
        }
        PlayHeader named;
        named.seed = 5 + variant;
        named.moves = {{PlayHeader::SwapRight, 32}, {PlayHeader::Tap, 1}, {PlayHeader::Finder, 0}};
        putPlay("named-" + std::to_string(variant), named, *level);
    }
    PlayHeader queued;
    queued.seed = 3;
    queued.moves = {{PlayHeader::Queued(PlayHeader::SwapRight, 2), 32}, {PlayHeader::Finder, 0}};
    putPlay("queued-move", queued, *playableLevel(0));
    // Every booster once, on the board with a blocker, a tile and a plate; without the
    // finish, which the level's empty goal would reach at once.
    PlayHeader boosters;
    boosters.seed = 4;
    boosters.environment = 0;
    // The cells of the hammer, mallet, cross, frog line, wand, hand (one with a right-hand
    // neighbour) and shuffle, which the engine accepts there.
    const uint8_t cells[] = {7, 12, 17, 22, 27, 8, 0};
    for (uint8_t kind = 0; kind < 7; ++kind)
        boosters.moves.push_back({PlayHeader::Booster(kind), cells[kind]});
    boosters.moves.push_back({PlayHeader::Finder, 0});
    putPlay("boosters", boosters, *playableLevel(1));

    for (const auto& entry : fs::directory_iterator(levels)) {
        if (entry.path().extension() != ".match3")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        PlayHeader finder;
        finder.moves = {{PlayHeader::Finder, 0}, {PlayHeader::Finder, 0}};
        const std::string stem = entry.path().stem().string();
        put("engine_play", "fixture-" + stem, finder.bytes(ByteArray::fromString(text)));
        // The fixtures of the bonus, special and obstacle chips also under the second preset,
        // whose bonus set they meet.
        if (SecondPresetFixtures.count(stem)) {
            finder.preset = 1;
            put("engine_play", "fixture-" + stem + "-second-preset",
                finder.bytes(ByteArray::fromString(text)));
        }
    }
}

// A board of bonus chips (bomb, line, tint, mine) among empty cells, fed by two generators:
// with seed 2 the game is won while chips are still falling in, and the end-of-level splash
// meets them.
std::unique_ptr<Level> splashLevel() {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    ChipMundaneRegistry& chips = ChipRegistry::Regulars();
    const std::vector<std::pair<std::pair<int32_t, int32_t>, const ChipType*>> cells = {
        {{0, 0}, &chips.Bomb(Color::Colorless)},
        {{0, 1}, &chips.LineHorizontal(Color::Colorless)},
        {{0, 3}, nullptr},
        {{1, 4}, &chips.Tint(Color::Colorless)},
        {{3, 0}, nullptr},
        {{5, 0}, nullptr},
        {{2, 5}, nullptr},
        {{0, 5}, &chips.Mine(Color::Colorless)},
    };
    for (const auto& [at, kind] : cells) {
        Cell& cell = level->field.cells.getCell(at.first, at.second);
        if (kind)
            cell.setChip(ChipTemplate::Make(*kind, nullptr));
    }
    for (const int32_t column : {0, 5}) {
        Generator* generator = Generator::Make(0, column, Side::Top);
        generator->new_sequence = false;
        level->field.generators.add(generator);
    }
    return level;
}

// Two chips 16,000 rows and columns apart: the frame spanning them has 256 million cells.
std::unique_ptr<Level> farApartLevel() {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->info.limit = 5;
    level->info.colors().reset();
    level->info.colors().setFromCount(3);
    for (const int32_t at : {-8000, 8000})
        level->field.cells.getCell(at, at).setChip(
            ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
    return level;
}

// Inputs that found engine faults.
void engineFaultSeeds() {
    PlayHeader finder;
    finder.moves = {{PlayHeader::Finder, 0}, {PlayHeader::Finder, 0}, {PlayHeader::Finder, 0}};
    // The second preset meets the four of the start-up cascade: bonus generation needs a
    // kind the engine has not built.
    PlayHeader secondPreset = finder;
    secondPreset.preset = 1;
    putPlay("second-preset-four", secondPreset, *playableLevel(0));
    PlayHeader splash = finder;
    splash.seed = 2;
    splash.moves.resize(8, {PlayHeader::Finder, 0});
    putPlay("splash-board", splash, *splashLevel());
    putPlay("far-apart-cells", finder, *farApartLevel());
}

// The game's configuration with one integer entry set to another value; the entry must be
// there.
std::string withEntry(const std::string& configuration, const std::string& key, int32_t value) {
    const std::string quoted = "\"" + key + "\":";
    const size_t at = configuration.find(quoted);
    if (at == std::string::npos)
        throw std::runtime_error("the engine configuration has no entry " + key);
    size_t from = at + quoted.size();
    while (from < configuration.size() && configuration[from] == ' ')
        ++from;
    size_t to = from;
    while (
        to < configuration.size() &&
        (configuration[to] == '-' || std::isdigit(static_cast<unsigned char>(configuration[to]))))
        ++to;
    return configuration.substr(0, from) + std::to_string(value) + configuration.substr(to);
}

// The game's engine configuration, and variants of it that found engine faults.
void demoConfigSeeds(const fs::path& constants) {
    std::ifstream in(constants, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.empty())
        throw std::runtime_error(constants.string() + ": no engine configuration");
    put("demo_config", "game.json", text);
    // Durations below zero, which found engine faults: a swap taking -1 ticks, and explosions
    // followed by a delay of -100,000 ticks.
    put("demo_config", "negative-swap-time.json", withEntry(text, "SwapTime", -1));
    put("demo_config", "negative-post-explode-delay.json",
        withEntry(text, "PostExplodeDelay", -100000));
}

// Manifests and chunks written by the collection writer of the tests: an empty tree, a few
// ranges, a one-slot table, colliding hashes and a full table.
void collectionSeeds() {
    using W = testing_support::LevelCollectionWriter;
    put("level_manifest", "empty", W::Manifest({}).view());
    put("level_manifest", "ranges",
        W::Manifest({{"1", "5", "c1"}, {"6", "9", "c2"}, {"a", "m", "c3"}, {"10", "99", "c4"}})
            .view());
    put("level_chunk", "one-slot", W::Chunk({{"1", "h1", "L1"}}, 1, 31, 37).view());
    put("level_chunk", "colliding",
        W::Chunk({{"a1", "ha", "A"}, {"b1", "hb", "B"}, {"x", "hx", "X"}}, 7, 0, 0).view());
    put("level_chunk", "full",
        W::Chunk({{"1", "h1", "L1"}, {"2", "h2", "L2"}, {"10", "h10", "L10"}}, 3, 31, 37).view());
}

}  // namespace

// Script packs as the reader sees them after inflating: "LUAP", a preload list and scripts.
void scriptPackSeeds() {
    auto pack = [](bool preload, const std::vector<std::pair<std::string, std::string>>& scripts) {
        ByteArray out;
        out.writeUTFBytes("LUAP");
        if (preload) {
            const std::string json = "[\"ui.main\",\"main\",\"game.app\"]";
            out.writeUTFBytes("GRPH");
            out.writeInt(static_cast<int32_t>(json.size()), Endian::LittleEndian);
            out.writeUTFBytes(json);
        }
        if (!scripts.empty()) {
            out.writeUTFBytes("DATA");
            for (const auto& [path, chunk] : scripts) {
                out.writeUnsignedShort(static_cast<uint16_t>(path.size()), Endian::LittleEndian);
                out.writeUTFBytes(path);
                out.writeInt(static_cast<int32_t>(chunk.size()), Endian::LittleEndian);
                out.writeUTFBytes(chunk);
            }
        }
        return out;
    };
    put("script_pack", "header", "LUAP");
    put("script_pack", "preload", pack(true, {}).view());
    const ByteArray full = pack(true, {{"ui/main.lua", "return {x = 1}"},
                                       {"game/app.lua", "local m = require('ui.main') return m"},
                                       {"empty.lua", ""}});
    put("script_pack", "full", full.view());
    put("script_pack", "full-zlib", Zlib::compress(full).view());
    put("script_pack", "unknown", "LUAPXTRA\x01\x02\x03\x04");
}

// Particle system records of every emitter kind, and one whose splines hold several nodes and
// blend node by node, from the tests' record writer.
void particleSeeds() {
    int i = 0;
    for (const testing::RawParticleRecord& raw : testing::SampleParticleRecords())
        put("particle_record", "sample-" + std::to_string(i++), raw.bytes().view());
    testing::RawParticleRecord burst = testing::SampleParticleRecords()[0];
    burst.maxParticles = 12;
    burst.needStartDeadCounter = 1;
    burst.orientParticles = 1;
    burst.splines[0] = testing::RawSpline{
        3, 77, false, -1, {0, 0.5, 1, 0, 1, 2, 3, 0, -1, 0, 0, 1, 0, 0, 1, 2, 0, 0, 0}};
    put("particle_record", "burst", burst.bytes().view());
}

// Audio bundle files from the tests' bundle writer: no items, items with filler around their
// data, an item whose range runs past the file.
void audioBundleSeeds() {
    put("audio_bundle_table", "empty", testing::AudioBundleBytes({}).view());
    put("audio_bundle_table", "three",
        testing::AudioBundleBytes({{"click", ByteArray::fromString("\xFF\xF3\x14\xC4")},
                                   {"", ByteArray()},
                                   {"boom \xE2\x9C\xA8", ByteArray::fromString("xyz")}},
                                  3)
            .view());
    put("audio_bundle_table", "past-the-end",
        testing::AudioBundleTableBytes({{"late", 20, 1000}, {"negative", -1, -5}}).view());
}

// Atlas tables from the tests' writer: two pieces after filler bytes, no pieces, a repeated
// name, and a trailer whose offset and piece count lie.
void atlasTableSeeds() {
    const std::vector<testing::AtlasTablePiece> two{
        {"a", 50, 25, 150, 100, 0.25, 0, 0.75, 1},
        {"b \xE2\x9C\xA8", 0, 0, 20, 10, 0.1, 0.2, 0.3, 0.4}};
    put("atlas_table", "two", testing::WriteAtlasTable(200, 100, two, 5).view());
    put("atlas_table", "empty", testing::WriteAtlasTable(1, 1, {}).view());
    put("atlas_table", "repeated",
        testing::WriteAtlasTable(64, 64, {{"x", 0, 0, 1, 1}, {"x", 1, 1, 2, 2}}).view());
    testing::AtlasTable lying;
    lying.width = 16;
    lying.height = 16;
    lying.pieces = two;
    lying.offset = 3;
    lying.pieceCount = 1000;
    put("atlas_table", "lying", lying.bytes().view());
}

// Resource bundles from the tests' bundle writer, as files (raw DEFLATE) and inflated: one of
// every item kind, one of the kinds this build registers, and shared, nested and damaged ones.
void bundleSeeds() {
    using testing::BundleRef;
    auto both = [](const std::string& name, const testing::ResourceBundleWriter& w) {
        put("bundle", name, w.file().view());
        put("bundle", name + "-inflated", w.content().view());
    };
    testing::ResourceBundleWriter every;
    const BundleRef atlas = every.atlas("ui/atlas0");
    const BundleRef sprite = every.sprite({-25, -50, 25, 50}, {-20, -40, 20, 45}, atlas, "button");
    const BundleRef slice =
        every.slice9({0, 0, 100, 40}, {0, 0, 100, 40}, {10, 5, 90, 35}, atlas, "panel");
    const BundleRef format = every.textFormat("Sans", 18, 0x123456);
    const BundleRef text = every.textField(format, "Hello", 120, 30, true, true);
    const BundleRef system =
        every.particleSystem(testing::SampleParticleRecords()[0], atlas, "spark");
    const BundleRef effect = every.particleEffect({system});
    testing::BundleWriterChild named = testing::Child(sprite);
    named.name = "icon";
    named.tx = 10;
    const BundleRef compound = every.compound(
        {named, testing::Child(slice), testing::Child(text), testing::Child(effect)});
    const BundleRef texture = every.texture("bg.png", true);
    const BundleRef image = every.image("photo");
    const BundleRef sfx = every.audioBundle("sfx");
    const BundleRef click = every.sound(1, sfx, "click");
    every.symbol("UI.Panel", compound);
    every.symbol("UI", every.group({atlas, texture, image, sfx, every.group({image})}));
    every.symbol("UI.Click", click);
    every.symbol("UI.Format", format);
    both("every-kind", every);

    testing::ResourceBundleWriter built;
    built.gap = 2;
    const BundleRef bg = built.texture("bg.png");
    const BundleRef photo = built.image("photo");
    const BundleRef audio = built.audioBundle("sfx");
    built.symbol("Bg", bg);
    built.symbol("Photo", photo);
    built.symbol("Click", built.sound(0, audio, "click"));
    built.symbol("Lib", built.group({bg, photo, audio}));
    built.symbol("Bg again", bg);
    both("registered-kinds", built);

    testing::ResourceBundleWriter empty;
    both("empty", empty);

    testing::ResourceBundleWriter cycle;
    cycle.symbol("G", cycle.group({BundleRef{1, 0}}));
    cycle.group({BundleRef{0, 0}});
    both("group-cycle", cycle);

    testing::ResourceBundleWriter taken;
    taken.symbol("G", taken.group({}));
    taken.symbol("G", taken.group({}));
    both("taken-tag", taken);
}

// Script states of the waves sample under small scripts, written by the engine's own script
// state writer: plain values, shared and self-holding tables, waves and triggers. (Their
// functions are dumps of this process, which the fuzzing process refuses to load.)
void luaStateSeeds() {
    class NoObjects final : public match3::IScriptSnapshotSaver {
    public:
        int32_t getZoneID(match3::EngineZone*) override { return 0; }
        int32_t getTaskID(match3::GoalTask*) override { return 0; }
        int32_t getDecorID(match3::Decor*) override { return 0; }
    };
    const std::pair<const char*, const char*> scripts[] = {
        {"plain", "n, f, s, yes = 7, -2.5, 'text', true"},
        {"tables", "shared = {1, 2, x = {y = 'z'}}; pair = {shared, shared, [false] = 0}"},
        {"cycle", "t = {}; t.self = t; t[1] = {back = t}"},
        {"globals", "g = _G; list = {_G, 'x'}"},
        {"waves", "w = Wave.GetList(); first = w[1]"},
        {"trigger", "h = Trigger.OnScore(function() end).trigger; h:repeating(true)"},
        {"function", "local up = {1}; f = function() return up[1] end"},
    };
    for (const auto& [name, source] : scripts) {
        match3::LevelInstance instance;
        instance.level = match3::SampleLevels::Waves();
        instance.seed = 1;
        match3::ScriptChunk* chunk =
            match3::ScriptChunk::Make(match3::ScriptChunk::TYPE_LOCAL, "seed");
        chunk->copySource(source);
        instance.level->script.addChunk(chunk);
        match3::Match3Environment env;
        match3::NullListener listener;
        match3::Match3Engine engine;
        engine.setListener(&listener);
        engine.setConstants(&fuzz::gameConstants());
        engine.initializeFromLevel(instance, match3::EnginePresetRegistry::Default(), &env);
        NoObjects ids;
        kestrel::ByteArray bytes;
        kestrel::StoreBinaryArchive store;
        store.setData(bytes);
        engine.script().save(ids, store);
        store.finalize();
        const std::vector<uint8_t>& blob = engine.script().snapshotState().blob();
        put("lua_state", name,
            std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
        engine.dispose();
    }
}

// One shallow and one full snapshot of every fixture level at its first rest that the saver
// writes, behind the byte that picks the level in the snapshot target.
void snapshotSeeds() {
    NullListener quiet;
    EngineSaver saver;
    for (size_t index = 0; index < fuzz::snapshotLevelCount(); ++index) {
        std::unique_ptr<Match3Engine> engine = fuzz::restedEngine(index, quiet);
        if (!engine)
            continue;
        for (const bool full : {false, true}) {
            ByteArray bytes;
            try {
                saver.save(*engine, full, bytes);
            } catch (const EngineExternalError&) {
                continue;
            }
            std::string seed(1, static_cast<char>(index));
            seed += bytes.view();
            put("snapshot", (full ? "full-" : "level-") + std::to_string(index), seed);
        }
        engine->dispose();
    }
}

// Save bytes: sorted-key JSON in a zlib stream as the save writer makes it, and a stream cut
// short.
void saveSeeds() {
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"player", "{\"boosters\":{\"bomb\":0},\"level\":12,\"name\":\"Ann\"}"},
             {"empty-object", "{}"},
             {"nested", "{\"a\":[1,2.5,{\"b\":null}],\"c\":\"\\u00e9\"}"}}) {
        const ByteArray packed = Zlib::compress(ByteArray::fromString(text), 6);
        put("save_data", name, packed.view());
        put("save_data", name + "-truncated", packed.view().substr(0, packed.length() - 5));
    }
}

// The daily service's answers: a zero byte before a "get_replay" answer (null, none, a
// written replay, a text that is no Base64, a number), a one byte before leaderboards.
void dailySeeds() {
    GameReplay replay;
    replay.levelReference = std::make_shared<const LevelReference>("daily-level", "c0ffee");
    replay.seed = 42;
    auto* seq = ReplayCommandMoveSequence::Make();
    seq->addMove(ReplayMove::Make(0, EngineMovePtr(InteractMoveSwap::Make(0, 0, 0, 1))));
    replay.commands.emplace_back(seq);
    const std::vector<std::pair<std::string, Value>> replays = {
        {"null", Value(nullptr)},
        {"none", Record{{"uid", "u2"}}},
        {"replay", Record{{"replay", replay.toBase64()}}},
        {"not-base64", Record{{"replay", "*"}}},
        {"number", Record{{"replay", 5}}},
    };
    for (const auto& [name, answer] : replays)
        put("daily_answer", "replay-" + name, std::string(1, '\0') + JsonText::compact(answer));
    const Value row = Record{{"uid", "u2"}, {"score", 1234}, {"profile", "{\"n\":1}"}};
    const std::vector<std::pair<std::string, Value>> boards = {
        {"top", Record{{"top", ValueArray{row, row}}}},
        {"holes", ValueArray{Value(1), Value(nullptr), Value(3)}},
        {"nested", Record{{"a", Record{{"b", ValueArray{Record{{"c", ValueArray{}}}}}}}}},
    };
    for (const auto& [name, answer] : boards)
        put("daily_answer", "board-" + name, "\1" + JsonText::compact(answer));
}

// The save service's "fetch_public" answers: none, a profile of each requested uid, a damaged
// record, records without a uid, and an answer that is no list.
void friendsSeeds() {
    const std::string ann = Base64::encode(Zlib::compress(
        ByteArray::fromString("{\"nickname\":\"text:Ann\",\"note\":null,\"level\":3}"), 6));
    const std::vector<std::pair<std::string, Value>> answers = {
        {"empty", ValueArray{}},
        {"both", ValueArray{Record{{"uid", "u1"}, {"data", ann}, {"extra", 1}},
                            Record{{"uid", "u2"}, {"data", ann}}}},
        {"damaged",
         ValueArray{Record{{"uid", "u1"}, {"data", "*"}}, Record{{"uid", "u2"}, {"data", ann}}}},
        {"no-uid", ValueArray{Value(5), Record{{"data", ann}}, Record{{"uid", 7}}}},
        {"not-list", Record{{"uid", "u1"}}},
    };
    for (const auto& [name, answer] : answers)
        put("friends_profiles", name, JsonText::compact(answer));
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: %s <output folder> <level fixtures folder> <engine configuration>\n",
                     argv[0]);
        return 2;
    }
    gOut = argv[1];
    try {
        recordSeeds();
        csvSeeds();
        codecSeeds();
        imageSeeds();
        moveSeeds();
        environmentSeeds();
        sequenceSeeds();
        sequenceOldSeeds(argv[2]);
        levelScriptSeeds(argv[2]);
        replaySeeds(levelSeeds(argv[2]));
        playSeeds();
        fieldViewSeeds(argv[2]);
        fieldSpeechSeeds(argv[2]);
        enginePlaySeeds(argv[2]);
        snapshotSeeds();
        engineFaultSeeds();
        demoConfigSeeds(argv[3]);
        collectionSeeds();
        scriptPackSeeds();
        particleSeeds();
        audioBundleSeeds();
        atlasTableSeeds();
        bundleSeeds();
        luaStateSeeds();
        saveSeeds();
        dailySeeds();
        friendsSeeds();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
