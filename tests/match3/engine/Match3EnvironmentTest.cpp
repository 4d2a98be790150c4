/*
 * Exercises saving, loading, text encoding and copying of Match3Environment, then the lookup of
 * engine presets. roundTrip sends an environment through a store archive and a read archive that
 * share one byte buffer, so the first test can compare what went in with what came out. The
 * loading test writes the archive by hand instead, which lets it mix a known boost id with entries
 * that name no boost. Boosts and presets are compared by address, because each of them is a single
 * shared object.
 */
#include "match3/engine/Match3Environment.h"

#include <gtest/gtest.h>

#include "match3/engine/EnginePresetRegistry.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;

namespace {

Match3Environment roundTrip(const Match3Environment& env) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    env.save(store);
    // The store is finalized before the buffer is rewound, so reading starts at the first byte of
    // a finished archive.
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    Match3Environment back;
    back.load(read);
    read.finalize();
    return back;
}

TEST(Match3EnvironmentTest, SaveLoadReproducesFieldsWithTheStatedQuirks) {
    Match3Environment env;
    env.allowValeSplash = false;
    env.allowBuyMoves = true;
    env.allowFinish = true;
    env.scoreGoal = 5000;
    env.extraMoves = 3;
    env.prelevel_boosts = {&PrelevelBoost::AddTint, &PrelevelBoost::DoubleFly};
    Match3Environment back = roundTrip(env);
    EXPECT_FALSE(back.allowValeSplash);
    EXPECT_TRUE(back.allowBuyMoves);
    EXPECT_TRUE(back.allowFinish);
    EXPECT_EQ(back.scoreGoal, 5000);
    EXPECT_EQ(back.extraMoves, 3);
    EXPECT_EQ(back.prelevel_boosts, env.prelevel_boosts);

    Match3Environment quirky;
    // Neither value survives the trip: a score goal of 0 comes back as -1, and -2 extra moves come
    // back as 0.
    quirky.scoreGoal = 0;
    quirky.extraMoves = -2;
    Match3Environment q = roundTrip(quirky);
    EXPECT_EQ(q.scoreGoal, -1);
    EXPECT_EQ(q.extraMoves, 0);
}

TEST(Match3EnvironmentTest, EncodeFollowsTheDefaultState) {
    Match3Environment env;
    EXPECT_FALSE(env.encode().has_value());
    env.scoreGoal = 0;  // no score goal, yet not the default state
    EXPECT_EQ(env.encode(), "{\n}");
    env.reset();
    // A negative move count differs from the default but is not written out, so the result is an
    // object without members and not an empty optional.
    env.extraMoves = -1;
    EXPECT_EQ(env.encode(), "{\n}");
    env.reset();
    env.allowFinish = true;
    env.extraMoves = 2;
    env.prelevel_boosts = {&PrelevelBoost::AddBomb};
    // Only the fields set since the reset appear, so there is no entry for the score goal or for
    // buying moves.
    EXPECT_EQ(
        env.encode(),
        "{\n\t\"af\":true,\n\t\"extra-moves\":2,\n\t\"prelevel_boosts\":[\n\t\t{\n\t\t\t\"id\":"
        "\"prelevel.add_bomb\"\n\t\t}\n\t]\n}");
}

TEST(Match3EnvironmentTest, LoadSkipsUnknownBoostsAndAppends) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeListBegin("prelevel_boosts");
    for (const char* id : {"prelevel.add_line", "prelevel.nope", ""}) {
        store.storeListElementBegin();
        store.storeText("id", id);
        store.storeListElementEnd();
    }
    // An element with no id field at all has to be passed over as well.
    store.storeListElementBegin();
    store.storeListElementEnd();
    store.storeListEnd();
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    Match3Environment env;
    // This boost is in the list before loading, which shows that load appends: the result is
    // AddOmni followed by AddLine.
    env.prelevel_boosts.push_back(&PrelevelBoost::AddOmni);
    env.load(read);
    ASSERT_EQ(env.prelevel_boosts.size(), 2u);
    EXPECT_EQ(env.prelevel_boosts[0], &PrelevelBoost::AddOmni);
    EXPECT_EQ(env.prelevel_boosts[1], &PrelevelBoost::AddLine);
    auto copy = env.clone();
    EXPECT_EQ(copy->prelevel_boosts, env.prelevel_boosts);
}

TEST(EnginePresetRegistryTest, PresetsAndLookups) {
    EXPECT_EQ(EnginePresetRegistry::Find("ambermoor"), &EnginePresetRegistry::Ambermoor);
    EXPECT_EQ(EnginePresetRegistry::Find("orbhavennew"), &EnginePresetRegistry::OrbhavenNew);
    // Lookup is case-sensitive, and a miss gives null.
    EXPECT_EQ(EnginePresetRegistry::Find("Ambermoor"), nullptr);
    EXPECT_EQ(EnginePresetRegistry::Find(""), nullptr);
    EXPECT_EQ(&EnginePresetRegistry::Default(), &EnginePresetRegistry::Ambermoor);
    EXPECT_EQ(&EnginePresetRegistry::GetEditorPreset(std::string("orbhavennew")),
              &EnginePresetRegistry::OrbhavenNew);
    // Unlike Find, the editor lookup has no null result: an unknown id and an absent one both fall
    // back to Ambermoor.
    EXPECT_EQ(&EnginePresetRegistry::GetEditorPreset(std::string("bogus")),
              &EnginePresetRegistry::Ambermoor);
    EXPECT_EQ(&EnginePresetRegistry::GetEditorPreset(std::nullopt),
              &EnginePresetRegistry::Ambermoor);
    const auto& alt = EnginePresetRegistry::OrbhavenNew;
    EXPECT_EQ(alt.bonusMode(), BonusMode::Alternate);
    EXPECT_EQ(alt.scoreBuilderMode(), EnginePresetRegistry::ModeAlt);
    EXPECT_TRUE(alt.reducedPickups() && alt.growsIntoEmptyCell());
    // Joined with "or" under EXPECT_FALSE, the check fails as soon as one of the three flags is
    // on.
    EXPECT_FALSE(alt.allowColorShuffle() || alt.consumeArrows() || alt.hitsFromNearbyHit());
    const auto& amb = EnginePresetRegistry::Ambermoor;
    EXPECT_EQ(amb.scoreBuilderMode(), EnginePresetRegistry::ModeAmbermoor);
    EXPECT_TRUE(amb.allowColorShuffle() && amb.consumeArrows() && amb.hitsFromNearbyHit());
    EXPECT_FALSE(amb.reducedPickups() || amb.growsIntoEmptyCell());
}

}  // namespace
