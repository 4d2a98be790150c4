/*
 * Checks that the engine's configuration is read exactly, either into the right numbers, tables,
 * patterns and sequences or into an error with the right text. A test takes its own copy of the
 * parsed game configuration, may change entries in place and hands it to parseData() on a fresh
 * EngineConstants. Good results are compared with golden tables, which must keep the order of the
 * MATCH3_ENGINE name lists because both sides are matched by position. Bad input goes through
 * parseError(), which turns the thrown error into its message.
 */
#include "match3/engine/EngineConstants.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "EngineConstantsGolden.h"
#include "error/Error.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/NukePattern.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

using namespace match3;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// The game's engine configuration, the one file that tests, the headless player and the game
// read.
std::string configText() {
    // The path starts at the test data directory and climbs two levels. A file that cannot be
    // opened is not reported here; it gives an empty text.
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/../../data/engine_constants.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Value config() {
    // The file is parsed once per run, and each caller gets a slice of the result. Tests change
    // nested records in their slice and count on the next call to config() being unaffected.
    static const Value parsed = kestrel::JsonParser::parse(configText());
    return kestrel::ObjectUtil::Slice(parsed);
}

// Returns a reference into root, so changes through it reach the data that is parsed later. The
// entry must exist and be a record, because neither find() nor asRecord() is checked.
Record& member(Value& root, const char* name) {
    return *root.asRecord()->find(name)->asRecord();
}

// Parses into a new EngineConstants each time, so nothing remains from an earlier case. Only
// kestrel::Error is caught; any other exception fails the test by itself.
std::string parseError(const Value& data) {
    EngineConstants constants;
    try {
        constants.parseData(data);
    } catch (const kestrel::Error& e) {
        return e.what();
    }
    return "no error";
}

// Keeps the order of the cells, so comparisons also fix the order in which a pattern lists them.
// The pattern must not be null.
std::vector<std::vector<int32_t>> offsets(const CellsPattern* pattern) {
    std::vector<std::vector<int32_t>> out;
    for (const CellOffset* o : pattern->pattern)
        out.push_back({o->row, o->column});
    return out;
}

// The sizes are asserted before anything is indexed by them. A failed assertion leaves only this
// helper, so the caller goes on with its next pattern.
void expectPattern(const ExplosionPattern& pattern, const golden::PatternGolden& expected) {
    EXPECT_EQ(pattern.id(), expected.id);
    ASSERT_EQ(pattern.waves().size(), expected.waves.size()) << expected.id;
    for (size_t w = 0; w < expected.waves.size(); ++w) {
        const ExplosionWavePattern& wave = pattern.waves()[w];
        EXPECT_EQ(wave.time, expected.waves[w].time) << expected.id << " wave " << w;
        // A wave without cells has a null pattern but still has its time. The two sides must agree
        // on this before the cells can be compared.
        ASSERT_EQ(wave.pattern != nullptr, expected.waves[w].hasCells) << expected.id << " " << w;
        if (wave.pattern) {
            EXPECT_EQ(offsets(wave.pattern.get()), expected.waves[w].cells)
                << expected.id << " wave " << w;
        }
    }
}

// Before parsing, the two integers probed hold the same marker value, the patterns are null and
// the lists are empty. Asking an empty drag table for a sample gives 0 and does not read past its
// end.
TEST(EngineConstantsTest, FreshRecordHoldsNoValues) {
    EngineConstants constants;
    EXPECT_EQ(constants.SwapTime, -559038737);
    EXPECT_EQ(constants.PadlockUnlockEndDelay, -559038737);
    EXPECT_EQ(constants.Bomb, nullptr);
    EXPECT_EQ(constants.OmniOmni, nullptr);
    EXPECT_TRUE(constants.GardenDestroySeq.points.empty());
    EXPECT_TRUE(constants.ChipFallDragEq.samples.empty());
    EXPECT_EQ(constants.LineArrowDragEq.getSample(3), 0);
}

TEST(EngineConstantsTest, GameConfigurationNamesEveryEntryExactlyOnce) {
    // The JSON reader keeps the last of repeated keys, so repeats are looked for in the text.
    const std::string text = configText();
    auto count = [&](const std::string& name) {
        // The opening quote and the colon make this match whole keys only, so a longer name ending
        // in the same letters is not counted. A space before the colon in the file would hide a
        // key from the search.
        const std::string key = "\"" + name + "\":";
        size_t n = 0;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            ++n;
        return n;
    };
// The name lists apply this macro to each of their entries, so a name added to a list is checked
// here without further work.
#define MATCH3_EXPECT_ONCE(name) EXPECT_EQ(count(#name), 1u) << #name;
    MATCH3_ENGINE_INT_CONSTANTS(MATCH3_EXPECT_ONCE)
    MATCH3_ENGINE_EXPLOSIONS(MATCH3_EXPECT_ONCE)
    MATCH3_ENGINE_NUKES(MATCH3_EXPECT_ONCE)
    MATCH3_ENGINE_SEQUENCES(MATCH3_EXPECT_ONCE)
#undef MATCH3_EXPECT_ONCE
    Value data = config();
    // A constant added to or removed from "params" has to change this number too.
    EXPECT_EQ(member(data, "params").size(), 230u);
}

TEST(EngineConstantsTest, GameConfigurationParsesIntoTheGoldenTablesAndPatterns) {
    EngineConstants constants;
    constants.parseData(config());
    EXPECT_EQ(constants.SwapTime, 2000);
    EXPECT_EQ(constants.MaxRolls, 5);
    EXPECT_EQ(constants.ChipFallTerminalVelocity, 150000);

    EXPECT_EQ(constants.ChipFallDragEq.maxV, golden::FallMaxV);
    EXPECT_EQ(constants.ChipFallDragEq.stepV, golden::FallStepV);
    EXPECT_EQ(constants.ChipFallDragEq.samples, golden::FallSamples);
    // A probe holds a start speed and the expected t, half_t and v. sampleTime() must give the
    // same t as the full sample.
    for (const auto& probe : golden::FallLookups) {
        DragEqSample s;
        constants.ChipFallDragEq.sample(probe[0], s);
        EXPECT_EQ((std::vector<int32_t>{s.t, s.half_t, s.v}),
                  (std::vector<int32_t>{probe[1], probe[2], probe[3]}))
            << "v0 " << probe[0];
        EXPECT_EQ(constants.ChipFallDragEq.sampleTime(probe[0]), probe[1]);
    }
    EXPECT_EQ(constants.LineArrowDragEq.samples, golden::ArrowSamples);
    EXPECT_EQ(constants.LineArrowDragEq.cumulativeTime, golden::ArrowCumulative);
    // A probe holds a time and the distance expected for it.
    for (const auto& probe : golden::ArrowDistances)
        EXPECT_EQ(constants.LineArrowDragEq.sampleDistance(probe[0], 10000), probe[1])
            << "t " << probe[0];

    // Expanding the name list into an array gives the explosions in list order, which lets the
    // loop below pair them with the golden entries by index. The size check guards against a list
    // that has grown on one side only.
    const ExplosionPattern* explosions[] = {
#define MATCH3_EXPLOSION_POINTER(name) constants.name.get(),
        MATCH3_ENGINE_EXPLOSIONS(MATCH3_EXPLOSION_POINTER)
#undef MATCH3_EXPLOSION_POINTER
    };
    ASSERT_EQ(std::size(explosions), golden::Explosions.size());
    for (size_t i = 0; i < golden::Explosions.size(); ++i)
        expectPattern(*explosions[i], golden::Explosions[i]);

    const NukePattern* nukes[] = {
#define MATCH3_NUKE_POINTER(name) constants.name.get(),
        MATCH3_ENGINE_NUKES(MATCH3_NUKE_POINTER)
#undef MATCH3_NUKE_POINTER
    };
    ASSERT_EQ(std::size(nukes) * 5, golden::NukeVariants.size());
    // The golden table stores five variants per nuke, one after the other in the order of the
    // array below. The bottom variant of nuke 1 is therefore entry 1 * 5 + 3 = 8.
    for (size_t i = 0; i < std::size(nukes); ++i) {
        const ExplosionPattern* variants[] = {&nukes[i]->left, &nukes[i]->top, &nukes[i]->right,
                                              &nukes[i]->bottom, &nukes[i]->topLeft};
        for (size_t v = 0; v < 5; ++v)
            expectPattern(*variants[v], golden::NukeVariants[i * 5 + v]);
    }
    // A wave's pattern is named after its nuke, the variant and the index of the wave. This also
    // shows that OmniOmni comes first in the list.
    EXPECT_EQ(nukes[0]->left.waves()[1].pattern->name, "OmniOmni@left@1");

    // Sequences are held by value, unlike the explosions and nukes, so their addresses are taken
    // directly.
    const Sequence* sequences[] = {
#define MATCH3_SEQUENCE_POINTER(name) &constants.name,
        MATCH3_ENGINE_SEQUENCES(MATCH3_SEQUENCE_POINTER)
#undef MATCH3_SEQUENCE_POINTER
    };
    ASSERT_EQ(std::size(sequences), golden::Sequences.size());
    for (size_t i = 0; i < golden::Sequences.size(); ++i)
        EXPECT_EQ(sequences[i]->points, golden::Sequences[i].points) << golden::Sequences[i].name;
}

// One way to break a good configuration: change edits the copy in place, message is the whole text
// expected from the parser, and what names the case when it fails.
struct ErrorCase {
    const char* what;
    std::function<void(Value&)> change;
    std::string message;
};

// Gives the record of one wave for editing in place. The explosion must exist and have more than
// wave entries, since nothing is checked on the way.
Record& explosion(Value& root, const char* name, size_t wave) {
    return *(*member(root, "explosions").find(name)->asArray())[wave].asRecord();
}

TEST(EngineConstantsTest, ParserRejectsWithTheExactMessages) {
    // Each case starts from a valid configuration and spoils one thing, so the message can only
    // come from that change. set() replaces an entry or adds a new one, while append() adds a
    // second entry under the same key, which is how the duplicates are made. Removing all of
    // "params" is reported as a missing SwapTime, the first key looked for. A grid of only blank
    // lines has no lines left, and zero counts as an even number.
    const ErrorCase cases[] = {
        {"unknown key", [](Value& v) { member(v, "params").set("Bogus", 1); },
         "Invalid key 'Bogus'"},
        {"table entry as key", [](Value& v) { member(v, "params").set("ChipFallDragEq", 1); },
         "Invalid key 'ChipFallDragEq'"},
        {"missing key", [](Value& v) { member(v, "params").remove("SwapMoveLock"); },
         "Missing key 'SwapMoveLock'"},
        {"no params", [](Value& v) { v.asRecord()->remove("params"); }, "Missing key 'SwapTime'"},
        // A converted table never repeats a key, but a record built elsewhere can.
        {"duplicate key", [](Value& v) { member(v, "params").append("SwapTime", 7); },
         "Duplicate key 'SwapTime'"},
        {"duplicate explosion",
         [](Value& v) { member(v, "explosions").append("AltMine", ValueArray{}); },
         "Duplicate explosion 'AltMine'"},
        {"duplicate nuke", [](Value& v) { member(v, "nukes").append("Boomberry", Record{}); },
         "Duplicate nuke 'Boomberry'"},
        {"duplicate sequence",
         [](Value& v) { member(v, "sequences").append("PadlockUnlockSeq", Record{}); },
         "Duplicate sequence 'PadlockUnlockSeq'"},
        {"fraction", [](Value& v) { member(v, "params").set("SwapTime", 5.5); },
         "invalid value for 'SwapTime': expected int"},
        {"beyond 32 bits", [](Value& v) { member(v, "params").set("SwapTime", 2147483648.0); },
         "invalid value for 'SwapTime': expected int"},
        {"text value", [](Value& v) { member(v, "params").set("MaxRolls", "5"); },
         "invalid value for 'MaxRolls': expected int"},
        {"unknown explosion", [](Value& v) { member(v, "explosions").set("Bombs", ValueArray{}); },
         "Invalid explosion 'Bombs'"},
        {"missing explosion", [](Value& v) { member(v, "explosions").remove("AltMine"); },
         "Missing explosion 'AltMine'"},
        {"explosion not a list", [](Value& v) { member(v, "explosions").set("Bomb", 3); },
         "invalid value for 'Bomb': expected Array"},
        {"wave without time", [](Value& v) { explosion(v, "Bomb", 1).remove("time"); },
         "invalid value for 'time': expected int"},
        {"pattern not text", [](Value& v) { explosion(v, "Bomb", 0).set("pattern", 7); },
         "invalid value for 'pattern': expected String"},
        {"bad character", [](Value& v) { explosion(v, "Bomb", 0).set("pattern", "*x*"); },
         "Invalid character in explosion pattern 'Bomb'"},
        {"even columns", [](Value& v) { explosion(v, "Bomb", 0).set("pattern", "**\n**\n**"); },
         "Even number of columns in explosion pattern for 'Bomb'"},
        {"different columns",
         [](Value& v) { explosion(v, "Bomb", 0).set("pattern", "***\n*\n***"); },
         "Different number of columns in explosion pattern for 'Bomb'"},
        {"even lines", [](Value& v) { explosion(v, "AltBomb", 0).set("pattern", "*.*\n.*."); },
         "Even number of lines in explosion pattern for 'AltBomb'"},
        {"only blank lines",
         [](Value& v) { explosion(v, "Bomb", 0).set("pattern", " \n\t\r\n  "); },
         "Even number of lines in explosion pattern for 'Bomb'"},
        {"empty table for a section",
         [](Value& v) { v.asRecord()->set("explosions", ValueArray{}); },
         "Missing explosion 'Bomb'"},
        {"empty table for a nuke",
         [](Value& v) { member(v, "nukes").set("OmniOmni", ValueArray{}); },
         "invalid value for 'pattern': expected String"},
        {"section not a map", [](Value& v) { v.asRecord()->set("sequences", 4); },
         "invalid value for 'sequences': expected Object"},
        {"unknown nuke", [](Value& v) { member(v, "nukes").set("Omni", Record{}); },
         "Invalid nuke 'Omni'"},
        {"missing nuke", [](Value& v) { member(v, "nukes").remove("Boomberry"); },
         "Missing nuke 'Boomberry'"},
        {"nuke without pattern",
         [](Value& v) { member(v, "nukes").find("OmniOmni")->asRecord()->remove("pattern"); },
         "invalid value for 'pattern': expected String"},
        {"nuke without waves",
         [](Value& v) { member(v, "nukes").find("OmniOmni")->asRecord()->remove("waves"); },
         "invalid value for 'waves': expected Array"},
        {"nuke wave key not text",
         [](Value& v) {
             // Only the first wave's key becomes a number; the rest of the nuke stays valid.
             Record& nuke = *member(v, "nukes").find("TintOmniFirst")->asRecord();
             (*nuke.find("waves")->asArray())[0].asRecord()->set("key", 1);
         },
         "invalid value for 'key': expected String"},
        {"unknown sequence", [](Value& v) { member(v, "sequences").set("Seq", Record{}); },
         "Invalid sequence 'Seq'"},
        {"missing sequence", [](Value& v) { member(v, "sequences").remove("PadlockUnlockSeq"); },
         "Missing sequence 'PadlockUnlockSeq'"},
        {"sequence without steps",
         [](Value& v) {
             // A missing count is reported as a wrong type and not as a missing key, like the
             // missing "time" of a wave above.
             member(v, "sequences").find("GardenDestroySeq")->asRecord()->remove("steps");
         },
         "invalid value for 'steps': expected int"},
        {"sequence too long",
         [](Value& v) {
             // One step more than the limit of 4096.
             member(v, "sequences").find("GardenDestroySeq")->asRecord()->set("steps", 4097);
         },
         "Too many steps in sequence 'GardenDestroySeq' (at most 4096)"},
        // Inputs whose table searches would divide by zero, never start or loop.
        {"no acceleration", [](Value& v) { member(v, "params").set("ChipFallAcceleration", 0); },
         "Invalid value for 'ChipFallAcceleration': the fall needs an acceleration above 0"},
        {"slow terminal velocity",
         [](Value& v) { member(v, "params").set("ChipFallTerminalVelocity", 999); },
         "Invalid value for 'ChipFallTerminalVelocity': the fall needs a terminal velocity above "
         "10000 (one cell per second)"},
        {"terminal velocity of one cell",
         [](Value& v) { member(v, "params").set("ChipFallTerminalVelocity", 10000); },
         "Invalid value for 'ChipFallTerminalVelocity': the fall needs a terminal velocity above "
         "10000 (one cell per second)"},
        {"arrow minimum of a second",
         [](Value& v) { member(v, "params").set("ArrowMinTravelTime", 10000); },
         "Invalid value for 'ArrowMinTravelTime': the arrow needs a minimum time of 1 to 9999 "
         "ticks"},
        {"arrow minimum of zero",
         [](Value& v) { member(v, "params").set("ArrowMinTravelTime", 0); },
         "Invalid value for 'ArrowMinTravelTime': the arrow needs a minimum time of 1 to 9999 "
         "ticks"},
        // Durations are added to the engine's clock: one below 0 schedules behind it.
        {"negative swap time", [](Value& v) { member(v, "params").set("SwapTime", -1); },
         "Invalid value for 'SwapTime': a duration must be 0 or more ticks, not -1"},
        {"negative post-turn step",
         [](Value& v) { member(v, "params").set("PostExplodeDelay", -100000); },
         "Invalid value for 'PostExplodeDelay': a duration must be 0 or more ticks, not -100000"},
        {"negative explosion wave", [](Value& v) { explosion(v, "Bomb", 1).set("time", -5); },
         "Invalid value for 'time' of 'Bomb': a duration must be 0 or more ticks, not -5"},
        {"negative nuke wave",
         [](Value& v) {
             // Edits the second wave, so the check has to cover waves after the first.
             Record& nuke = *member(v, "nukes").find("Boomberry")->asRecord();
             (*nuke.find("waves")->asArray())[1].asRecord()->set("time", -800);
         },
         "Invalid value for 'time' of 'Boomberry': a duration must be 0 or more ticks, not -800"},
        // The dogs' and magnets' later steps are queued from these values.
        {"eaten sausage outlives a feeding",
         [](Value& v) { member(v, "params").set("DogSausageDestroyTime", 2500); },
         "Invalid value for 'DogSausageDestroyTime': an eaten sausage must decay between the "
         "middle and the end of every feeding (2000 to 2499 ticks)"},
        {"eaten sausage destroyed before the middle",
         [](Value& v) { member(v, "params").set("DogSausageDestroyTime", 1999); },
         "Invalid value for 'DogSausageDestroyTime': an eaten sausage must decay between the "
         "middle and the end of every feeding (2000 to 2499 ticks)"},
        {"bite counted before its feeding",
         [](Value& v) { member(v, "params").set("DogScoreToFeedEndTime", 2501); },
         "Invalid value for 'DogScoreToFeedEndTime': a bite must be counted within its feeding "
         "(0 to 2500 ticks)"},
        {"bump try before its hit",
         [](Value& v) { member(v, "params").set("MagnetBumpTime", 999); },
         "Invalid value for 'MagnetBumpTime': the next try must follow the bump's hit (at least "
         "'MagnetBumpDelay', 1000 ticks)"},
        {"change of cell after the next step",
         [](Value& v) { member(v, "params").set("MagnetChangeCellTime", 2500); },
         "Invalid value for 'MagnetChangeCellTime': a step must change cell before the next step "
         "(below 'MagnetMoveTime', 2500 ticks)"},
        {"negative sequence end",
         [](Value& v) {
             member(v, "sequences").find("GardenDestroySeq")->asRecord()->set("finish", -1);
         },
         "Invalid value for 'finish' of 'GardenDestroySeq': a duration must be 0 or more ticks, "
         "not -1"},
    };
    // Limits are tried from just outside. An eaten sausage may take 2000 to 2499 ticks, so 1999
    // and 2500 must both fail; the arrow's minimum of 1 to 9999 is tried with 0 and 10000. Some
    // limits come from other entries, such as MagnetBumpTime against the 1000 ticks of
    // MagnetBumpDelay, so changing those values in the configuration file changes the expected
    // messages as well.
    for (const ErrorCase& c : cases) {
        // A fresh copy per case keeps one change from reaching the next.
        Value data = config();
        c.change(data);
        EXPECT_EQ(parseError(data), c.message) << c.what;
    }
}

TEST(EngineConstantsTest, WholeNumbersInRealFormAndEdgeGridsAreAccepted) {
    Value data = config();
    // A real number without a fraction is taken as an integer, unlike the 5.5 rejected above.
    member(data, "params").set("SwapTime", 5.0);
    // Blank lines and the spaces around the star are dropped, which leaves a grid of one cell
    // whose only offset is (0, 0).
    explosion(data, "FizzPurpleExplosion", 0).set("pattern", "\r\n  *  \r\n");
    // Dots are empty cells. Offsets are counted from the middle of the grid, so the star in the
    // top row becomes (-1, 0).
    explosion(data, "AltMine", 0).set("pattern", ".*.\n***\n.*.");
    // An empty text is allowed and means a wave without cells, whereas a text of nothing but blank
    // lines is an error.
    explosion(data, "Bomb", 0).set("pattern", "");
    Record& nuke = *member(data, "nukes").find("Boomberry")->asRecord();
    // White space inside a line is dropped as well, so the two lines left are "ab" and "ba". Their
    // even width is accepted, because the odd-size rule of explosions does not hold for nuke
    // grids.
    nuke.set("pattern", "a b\r\n\r\n\tba\n");
    ValueArray waves{Record{{"key", "b"}, {"time", 10}}, Record{{"key", "z"}, {"time", 20}}};
    nuke.set("waves", waves);
    EngineConstants constants;
    constants.parseData(data);

    EXPECT_EQ(constants.SwapTime, 5);
    EXPECT_EQ(offsets(constants.FizzPurpleExplosion->waves()[0].pattern.get()),
              (std::vector<std::vector<int32_t>>{{0, 0}}));
    EXPECT_EQ(offsets(constants.AltMine->waves()[0].pattern.get()),
              (std::vector<std::vector<int32_t>>{{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(constants.Bomb->waves()[0].pattern, nullptr);
    // "a b" / "ba": b at (0, 1) and (1, 0); the letter z occurs nowhere.
    const ExplosionPattern& top = constants.Boomberry->top;
    ASSERT_EQ(top.waves().size(), 2u);
    EXPECT_EQ(top.waves()[0].time, 10);
    // The offsets fit a grid that is one quarter of the shape. Mirroring the columns turns (0, 1)
    // into (0, -1), and mirroring the rows by -1 - row turns (0, 1) into (-1, 1) and (1, 0) into
    // (-2, 0). Two cells in four quarters make eight, but (1, 0) and (-2, 0) are their own column
    // mirrors and are listed once, which leaves six.
    EXPECT_EQ(
        offsets(top.waves()[0].pattern.get()),
        (std::vector<std::vector<int32_t>>{{0, 1}, {1, 0}, {0, -1}, {-1, 1}, {-2, 0}, {-1, -1}}));
    // A wave whose letter is not in the grid is kept with its time, so the number and timing of
    // the waves do not depend on the drawing.
    EXPECT_EQ(top.waves()[1].time, 20);
    EXPECT_EQ(top.waves()[1].pattern, nullptr);
}

TEST(EngineConstantsTest, OffsetsAreInternedAcrossPatterns) {
    EngineConstants constants;
    constants.parseData(config());
    // In a 3 x 3 block listed row by row the centre is entry 1 * 3 + 1 = 4.
    const CellOffset* centre = constants.Bomb->waves()[0].pattern->pattern[4];
    // The pointers themselves are compared: equal offsets are one shared object, also across
    // different explosions, and not merely equal values.
    EXPECT_EQ(centre, CellOffset::Get(0, 0));
    EXPECT_EQ(constants.FizzPurpleExplosion->waves()[0].pattern->pattern[4], centre);
}

}  // namespace
