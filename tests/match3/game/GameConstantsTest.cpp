/*
 * Checks how GameConstants is filled from a tunables module, given as a Lua script or as JSON. The
 * fixture runs a module in Lua, optionally changes its table, and passes the result to parseData.
 * Good modules are compared field by field with a text record of expected values, and bad ones by
 * the exact error text. Scalars, blast patterns and color tables are covered, including the
 * scaling of some values by the cell size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

namespace match3 {
namespace {

// Each key's field, so that a declaration filling another key's field shows.
const std::map<std::string, double GameConstants::*> Numbers = {
    {"BorderSize", &GameConstants::BorderSize},
    {"CameraAccel", &GameConstants::CameraAccel},
    {"CameraMaxSpeed", &GameConstants::CameraMaxSpeed},
    {"BounceMin", &GameConstants::BounceMin},
    {"BounceFactor", &GameConstants::BounceFactor},
    {"BounceAccel", &GameConstants::BounceAccel},
    {"StretchFactor", &GameConstants::StretchFactor},
    {"StretchExp", &GameConstants::StretchExp},
    {"ChipSizeForStretch", &GameConstants::ChipSizeForStretch},
    {"SquashTime", &GameConstants::SquashTime},
    {"PortalTeleportOffset", &GameConstants::PortalTeleportOffset},
    {"MaxOffset", &GameConstants::MaxOffset},
    {"CoveredMaxOffset", &GameConstants::CoveredMaxOffset},
    {"PlatedMaxOffset", &GameConstants::PlatedMaxOffset},
    {"MaxHeight", &GameConstants::MaxHeight},
    {"CoveredMaxHeight", &GameConstants::CoveredMaxHeight},
    {"BoosterHammerDelay", &GameConstants::BoosterHammerDelay},
    {"BoosterCrossDelay", &GameConstants::BoosterCrossDelay},
    {"BoosterHandDelay", &GameConstants::BoosterHandDelay},
    {"ReshuffleTime", &GameConstants::ReshuffleTime},
    {"ReshuffleDelay", &GameConstants::ReshuffleDelay},
    {"WaveIndexInterval", &GameConstants::WaveIndexInterval},
    {"WaveSpawnTime", &GameConstants::WaveSpawnTime},
    {"PadlockSpawnDelay", &GameConstants::PadlockSpawnDelay},
    {"ObjectNudgeDelay", &GameConstants::ObjectNudgeDelay},
    {"HoneyBeeActiveChance", &GameConstants::HoneyBeeActiveChance},
    {"HoneyBeeActiveDelay", &GameConstants::HoneyBeeActiveDelay},
    {"HotlavaParticleChance", &GameConstants::HotlavaParticleChance},
    {"HotlavaParticleDelay", &GameConstants::HotlavaParticleDelay},
    {"BirdLurkingChance", &GameConstants::BirdLurkingChance},
    {"BirdLurkingDelay", &GameConstants::BirdLurkingDelay},
    {"CoverButterflyShakeTime", &GameConstants::CoverButterflyShakeTime},
    {"CoverButterflyShakeTimeOffset", &GameConstants::CoverButterflyShakeTimeOffset},
    {"FirstGoalHintDelay", &GameConstants::FirstGoalHintDelay},
    {"GoalHintMinShowTime", &GameConstants::GoalHintMinShowTime},
    {"GoalHintChangeTime", &GameConstants::GoalHintChangeTime},
    {"GravityHintTravelTime", &GameConstants::GravityHintTravelTime},
    {"GravityHintChangeTime", &GameConstants::GravityHintChangeTime},
    {"BaseHintDelay", &GameConstants::BaseHintDelay},
    {"ShortHintDelay", &GameConstants::ShortHintDelay},
    {"LongHintDelay", &GameConstants::LongHintDelay},
    {"FirstHintShowTime", &GameConstants::FirstHintShowTime},
    {"OtherHintShowTime", &GameConstants::OtherHintShowTime},
    {"HintChangeTime", &GameConstants::HintChangeTime},
    {"SpeechAppearTime", &GameConstants::SpeechAppearTime},
    {"SpeechDisappearTime", &GameConstants::SpeechDisappearTime},
    {"SpeechOffset", &GameConstants::SpeechOffset},
    {"SpeechPadding", &GameConstants::SpeechPadding},
    {"MissileStartDelay", &GameConstants::MissileStartDelay},
    {"MissileReadyTime", &GameConstants::MissileReadyTime},
    {"MissileOrbitRadius", &GameConstants::MissileOrbitRadius},
    {"MissileOrbitTrajectoryOffset", &GameConstants::MissileOrbitTrajectoryOffset},
    {"MissileOrbitTrajectoryAccel", &GameConstants::MissileOrbitTrajectoryAccel},
    {"MissileFlyStartDelay", &GameConstants::MissileFlyStartDelay},
    {"MissileFlySpeedHalf", &GameConstants::MissileFlySpeedHalf},
    {"MissileBezierRadius", &GameConstants::MissileBezierRadius},
    {"MissileBezierMinRadius", &GameConstants::MissileBezierMinRadius},
    {"MissileBezierMaxRadius", &GameConstants::MissileBezierMaxRadius},
    {"MissileHitOffset", &GameConstants::MissileHitOffset},
    {"MissileHitEffectOffset", &GameConstants::MissileHitEffectOffset},
    {"MissileEndFxOffset", &GameConstants::MissileEndFxOffset},
    {"MissilePreHitParticleOffset", &GameConstants::MissilePreHitParticleOffset},
    {"SpeechTapHintTime", &GameConstants::SpeechTapHintTime},
    {"DefaultRows", &GameConstants::DefaultRows},
    {"DefaultColumns", &GameConstants::DefaultColumns},
    {"ReplayHandDelay", &GameConstants::ReplayHandDelay},
    {"CameraDistanceToField", &GameConstants::CameraDistanceToField},
    {"SecondaryFieldOverlayAlpha", &GameConstants::SecondaryFieldOverlayAlpha},
    {"MissileHitParticleOffset", &GameConstants::MissileHitParticleOffset},
};
// Kept apart from Numbers because a pointer to an int32_t member has another type than one to a
// double member. A key belongs in exactly one of the two maps, and expectRecord looks here first.
const std::map<std::string, int32_t GameConstants::*> Integers = {
    {"GoalHintEveryNthTurn", &GameConstants::GoalHintEveryNthTurn},
    {"MoveHintsMainLoop", &GameConstants::MoveHintsMainLoop},
    {"MoveHintsSecondaryPath", &GameConstants::MoveHintsSecondaryPath},
    {"GravityHintJoinInterval", &GameConstants::GravityHintJoinInterval},
};

// A file that cannot be opened gives an empty string instead of an error; in expectRecord that
// shows as a key count of 0.
std::string ReadFile(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/tunables/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Googletest builds a new fixture for each test, so the Lua state is not shared between tests.
// Within one test, module() runs the script again on each call and overwrites the global `t`, so a
// change made for one case does not reach the next.
class GameConstantsTest : public ::testing::Test {
protected:
    // The module's data after `change` ran on its table `t`.
    kestrel::Value module(const std::string& file, const std::string& change = "") {
        // The leading "=" makes Lua use the rest as the chunk name as it stands in its messages.
        // The load leaves the chunk on the stack, the call replaces it with its one result, and
        // setGlobal pops that into `t`, so the three must stay in this order.
        lua.loadNamedString("=" + file, ReadFile(file));
        lua.call(0, 1);
        lua.setGlobal("t");
        // The change runs as Lua code in front of the return, so it may hold several statements
        // and see the whole module table.
        return kestrel::luatest::Eval(lua, change + " return t");
    }
    // Turns the outcome of a parse into text, so that a table of cases can compare refusals and
    // successes alike. The constants are new on each call, so nothing is left over from an earlier
    // case.
    static std::string failure(const kestrel::Value& data) {
        GameConstants constants;
        try {
            constants.parseData(constants, *data.asRecord());
        } catch (const kestrel::KestrelError& e) {
            return e.toString();
        } catch (const kestrel::Error& e) {
            return e.what();
        }
        // Stands for success; the case that sets GoalHintEveryNthTurn to 0 expects it.
        return "parsed";
    }
    // Compares the constants with a text record of whitespace-separated entries: "key" with a name
    // and a value, "blast" with a name and the nine numbers of one cell, "color" with a name and
    // ColorCount values. The names are looked up with at(), which throws on an unknown one, so a
    // misspelt entry cannot pass unnoticed.
    static void expectRecord(const GameConstants& c, const std::string& file) {
        const std::map<std::string, const GameConstants::Pattern*> patterns = {
            {"BlastBomb", &c.BlastBomb},
            {"BlastBombBomb", &c.BlastBombBomb},
            {"BlastSuperchipBomb", &c.BlastSuperchipBomb},
            {"BlastLineHor", &c.BlastLineHor},
            {"BlastLineVer", &c.BlastLineVer},
            {"BlastLineLine", &c.BlastLineLine},
            {"BlastLineBomb", &c.BlastLineBomb},
            {"BlastOmni", &c.BlastOmni},
            {"BlastTint", &c.BlastTint},
            {"BlastOmniDoubleHor", &c.BlastOmniDoubleHor},
            {"BlastTintDoubleHor", &c.BlastTintDoubleHor},
            {"BlastOmniDoubleVer", &c.BlastOmniDoubleVer},
            {"BlastTintDoubleVer", &c.BlastTintDoubleVer}};
        const std::map<std::string, const GameConstants::ColorTable*> tables = {
            {"ColorsNormal", &c.ColorsNormal},
            {"ColorsBright", &c.ColorsBright},
            {"ColorsAlt", &c.ColorsAlt},
            {"ColorsTintIn", &c.ColorsTintIn},
            {"ColorsTintOut", &c.ColorsTintOut}};
        // Counts the "blast" entries met so far for each pattern. A pattern's entries therefore
        // have to stand in the order of its cells: the first is compared with cell 0, the second
        // with cell 1.
        std::map<std::string, size_t> cellsSeen;
        size_t keys = 0;
        std::istringstream lines(ReadFile(file));
        std::string kind, name;
        while (lines >> kind >> name) {
            if (kind == "key") {
                double value;
                lines >> value;
                ++keys;
                if (Integers.count(name))
                    EXPECT_EQ(c.*Integers.at(name), value) << name;
                else
                    EXPECT_EQ(c.*Numbers.at(name), value) << name;
            } else if (kind == "blast") {
                const BlastPattern* pattern = patterns.at(name)->get();
                ASSERT_NE(pattern, nullptr) << name;
                // operator[] starts a new name at 0, and the postfix increment yields the index of
                // this cell while counting it.
                const size_t i = cellsSeen[name]++;
                // Stops before the access below when the record lists more cells than the pattern
                // has; too few are caught by the size check at the end.
                ASSERT_LT(i, pattern->cells.size()) << name;
                const BlastPatternCell& cell = pattern->cells[i];
                int32_t row, column;
                double delay, time, distance, jump, x, y, scale;
                lines >> row >> column >> delay >> time >> distance >> jump >> x >> y >> scale;
                const std::string where = name + " cell " + std::to_string(i);
                EXPECT_EQ(cell.offsetRow, row) << where;
                EXPECT_EQ(cell.offsetColumn, column) << where;
                // Equal up to a few units in the last place, which allows for rounding. Time,
                // distance and jump must match exactly, and the x and y easing values may differ
                // by up to 1e-9.
                EXPECT_DOUBLE_EQ(cell.delay, delay) << where;
                EXPECT_EQ(cell.time, time) << where;
                EXPECT_EQ(cell.distance, distance) << where;
                EXPECT_EQ(cell.jump, jump) << where;
                EXPECT_NEAR(cell.easingX->value, x, 1e-9) << where;
                EXPECT_NEAR(cell.easingY->value, y, 1e-9) << where;
                EXPECT_EQ(cell.easingScale->value, scale) << where;
            } else {
                // Any other word means that the record is malformed or that the reading has lost
                // its place, so the comparison stops here.
                ASSERT_EQ(kind, "color");
                // `expected` is filled from the stream on each pass; only `i` is initialised, as
                // the loop counter.
                for (uint32_t expected, i = 0; i < GameConstants::ColorCount; ++i) {
                    lines >> expected;
                    EXPECT_EQ((*tables.at(name))[i], expected) << name << " " << i;
                }
            }
        }
        // The 69 entries of Numbers and the 4 of Integers. A value that does not parse puts the
        // stream in a failed state and ends the loop early, which this count reveals. A new
        // tunable needs a map entry, a line in both expected records and a higher count here.
        EXPECT_EQ(keys, 73u);
        for (const auto& [field, pattern] : patterns) {
            // Works from the patterns back to the record: one that was parsed but is not listed
            // fails, and so does one with more cells than were listed.
            const auto seen = cellsSeen.find(field);
            // Patterns the module leaves out stay absent.
            ASSERT_EQ(bool(*pattern), seen != cellsSeen.end()) << field;
            if (*pattern) {
                EXPECT_EQ((*pattern)->cells.size(), seen->second) << field;
            }
        }
    }

    kestrel::LuaContext lua{"application"};
};

TEST_F(GameConstantsTest, AFullModuleGivesTheScriptsRecord) {
    GameConstants constants;
    constants.parseData(constants, *module("gamerender.lua").asRecord());
    expectRecord(constants, "expected.txt");
    // The cell size is also the length scale, the factor that turns lengths given in cells into
    // field units.
    EXPECT_EQ(constants.CellSize, 114);
    EXPECT_EQ(constants.getLengthScale(), 114);
    EXPECT_EQ(constants.ColorsBright[0], 0xFFFFFFFFu);
    // Derived patterns share the spline of their source.
    EXPECT_EQ(constants.BlastOmniDoubleVer->spline, constants.BlastOmni->spline);
    // The two splines keep the sharpness of their own blasts, so sharing is limited to patterns
    // derived from the same source.
    EXPECT_EQ(constants.BlastLineHor->spline->sharpness, 0.3);
    EXPECT_EQ(constants.BlastOmni->spline->sharpness, 0.35);
}

TEST_F(GameConstantsTest, TheModuleAsJsonGivesTheSameRecord) {
    // The fuzz target's seed reads the module this way.
    GameConstants constants;
    // The result is held to the same expected record as the Lua module, so the two ways of loading
    // cannot drift apart unnoticed.
    const kestrel::Value data =
        kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(ReadFile("gamerender.json")));
    constants.parseData(constants, *data.asRecord());
    expectRecord(constants, "expected.txt");
}

TEST_F(GameConstantsTest, OnlyTheThreeRequiredBlastsAndNoColorsParse) {
    GameConstants constants;
    constants.parseData(constants, *module("minimal.lua").asRecord());
    // The minimal record still lists all 73 scalar keys, because those are required. Patterns it
    // does not list must be null, not empty.
    expectRecord(constants, "minimal-expected.txt");
}

TEST_F(GameConstantsTest, KindsConvertAsDeclared) {
    GameConstants constants;
    // With a cell size of 114, the length MaxOffset 0.5 becomes 0.5 * 114 = 57, and StretchFactor,
    // an inverse length, becomes 1 / 114. MaxHeight is not scaled and stays 3. The Lua number 4.0
    // is accepted for an integer key because it is whole; 2.5 is refused in the cases below.
    constants.parseData(constants,
                        *module("minimal.lua",
                                "t.MaxOffset = 0.5 t.StretchFactor = 1 t.GoalHintEveryNthTurn = 4.0"
                                " t.MaxHeight = 3")
                             .asRecord());
    EXPECT_EQ(constants.MaxOffset, 57);
    EXPECT_EQ(constants.StretchFactor, 1.0 / 114);
    EXPECT_EQ(constants.GoalHintEveryNthTurn, 4);
    EXPECT_EQ(constants.MaxHeight, 3);
}

// Each case breaks one thing in the minimal module, which parses as it stands, so the error can
// come only from that change. The whole text is compared, including the error code where there is
// one, so rewording a message means changing its case here.
TEST_F(GameConstantsTest, BadModulesAreRefusedNamingWhat) {
    struct Case {
        std::string change, error;
    };
    // Joined with the rest of an assignment, for example " t.blasts[1].id = 5".
    const std::string blast = " t.blasts[1]";  // the "Line" entry of the minimal module
    // Some texts show the order of the steps. BounceAccel -0.5 is reported as -57, so the range
    // check sees the value after scaling by 114. Without any blasts, Line is the first one missed.
    // Sharpness must lie strictly between 0 and 1, as both ends are refused. A direction is
    // exactly two finite numbers, which rules out 'inf,0'. Colors are counted from 0, so 'red',
    // the second value, is reported as color 1.
    for (const Case& c : {
             // Assigning nil removes a key from a Lua table, so this is how a missing entry is
             // made.
             Case{"t.MaxOffset = nil", "Missing key 'MaxOffset'"},
             Case{"t.GoalHintEveryNthTurn = 2.5", "invalid node - expected int"},
             Case{"t.MaxHeight = 'high'", "invalid node - expected number"},
             Case{"t.ObjectNudgeDelay = 0",
                  "bad_tunable: Tunable 'ObjectNudgeDelay' must be above 0, not 0"},
             Case{"t.ObjectNudgeDelay = -1",
                  "bad_tunable: Tunable 'ObjectNudgeDelay' must be above 0, not -1"},
             Case{"t.ObjectNudgeDelay = 1/0",
                  "bad_tunable: Tunable 'ObjectNudgeDelay' must be above 0, not Infinity"},
             Case{"t.SquashTime = 0", "bad_tunable: Tunable 'SquashTime' must be above 0, not 0"},
             Case{"t.BounceAccel = -0.5",
                  "bad_tunable: Tunable 'BounceAccel' must be above 0, not -57"},
             // 0 is "never".
             Case{"t.GoalHintEveryNthTurn = 0", "parsed"},
             Case{"t.GoalHintEveryNthTurn = -1",
                  "bad_tunable: Tunable 'GoalHintEveryNthTurn' must be 0 or above, not -1"},
             Case{blast + ".id = 5", "invalid value for 'id': expected String"},
             Case{blast + ".id = 'Boom'", "unknown_blast_id: Unknown blast id Boom"},
             Case{"t.blasts[3] = nil", "missing_blast: Missing blast Tint"},
             Case{"t.blasts = nil", "missing_blast: Missing blast Line"},
             Case{"t.blasts = 3", "invalid value for 'blasts': expected Array"},
             Case{"t.blasts[4] = 'x'",
                  "invalid_entry: An entry of 'blasts' is not a table but String"},
             Case{blast + ".sharpness = 1",
                  "bad_blast: Blast Line: sharpness 1 must lie between 0 and 1"},
             Case{blast + ".sharpness = 0",
                  "bad_blast: Blast Line: sharpness 0 must lie between 0 and 1"},
             Case{blast + ".sharpness = 'x'", "invalid value for 'sharpness': expected Number"},
             Case{blast + ".pattern = nil", "invalid value for 'pattern': expected String"},
             Case{blast + ".waves[1].key = nil", "invalid value for 'key': expected String"},
             Case{blast + ".waves[1].time = true", "invalid value for 'time': expected Number"},
             Case{blast + ".waves[1].direction = 4",
                  "invalid value for 'direction': expected String"},
             Case{blast + ".waves[1].direction = '1'",
                  "bad_blast: Blast Line: direction '1' is not two numbers"},
             Case{blast + ".waves[1].direction = '1,2,3'",
                  "bad_blast: Blast Line: direction '1,2,3' is not two numbers"},
             Case{blast + ".waves[1].direction = 'a, 1'",
                  "bad_blast: Blast Line: direction 'a, 1' is not two numbers"},
             Case{blast + ".waves[1].direction = 'inf,0'",
                  "bad_blast: Blast Line: direction 'inf,0' is not two numbers"},
             Case{"t.colors = {{key = 'pink', values = {}}}",
                  "invalid_colors: Invalid colors key pink"},
             Case{"t.colors = {{values = {}}}", "invalid value for 'key': expected String"},
             Case{"t.colors = {{key = 'alt'}}", "invalid value for 'values': expected Array"},
             Case{"t.colors = {{key = 'alt', values = {1, 2, 3, 4, 5, 6, 7, 8}}}",
                  "too_many_colors: Too many colors for alt"},
             Case{"t.colors = {{key = 'alt', values = {1, 'red'}}}",
                  "invalid_color: Color 1 for alt is not a number"},
         }) {
        // The Lua change is printed on failure, since the cases have no names.
        EXPECT_EQ(failure(module("minimal.lua", c.change)), c.error) << c.change;
    }
}

TEST_F(GameConstantsTest, ARepeatedKeyIsRefused) {
    // A Lua table cannot hold the same key twice, so the duplicate is appended to a copy of the
    // parsed record. The second SquashTime is a valid value in itself, which leaves the repetition
    // as the one reason to refuse it.
    kestrel::Record data = *module("minimal.lua").asRecord();
    data.append("SquashTime", 1.0);
    EXPECT_EQ(failure(kestrel::Value(data)), "Duplicate key 'SquashTime'");
}

}  // namespace
}  // namespace match3
