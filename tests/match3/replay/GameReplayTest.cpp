/*
 * Tests how a replay is written to a compressed archive and read back. The tests of the format
 * build the expected archive by hand, key by key, and compare bytes, so a changed key, order or
 * default shows up at once. Others send a filled replay through Base64 and compare its members, or
 * craft archives that the writer does not produce, to reach older forms of the level reference and
 * the failures. The last tests turn to ownership: copies of commands share nothing, and a replay
 * entry gives its move back unless somebody has taken it.
 */
#include "match3/replay/GameReplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "data/Zlib.h"
#include "error/KestrelError.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelMode.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/LogCapture.h"
#include "utils/FreeList.h"

using namespace match3;
using kestrel::ByteArray;
using kestrel::Value;

namespace {

// A compressed archive whose root record the callback fills.
ByteArray craft(const std::function<void(kestrel::StoreBinaryArchive&)>& fill) {
    // The store fills this buffer, and finalize has to come before the compression so that the
    // archive is complete. The callback writes straight into the root record.
    ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    fill(store);
    store.finalize();
    return kestrel::Zlib::compress(buffer);
}

// Turns the outcome of a call into one string, so a test can compare the kind of failure and its
// wording together. A KestrelError gives its code and text, any other std::exception gives "other:
// " and its message, and a normal return gives "no error".
std::string kestrelCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const kestrel::KestrelError& e) {
        return e.code() + " / " + e.toString();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "no error";
}

TEST(GameReplayTest, EmptyReplayStoresOnlyTagSeedEnvAndCommands) {
    GameReplay replay;
    ByteArray buffer;
    replay.serialize(buffer);
    ByteArray archive = kestrel::Zlib::uncompress(buffer);
    ByteArray expected;
    kestrel::StoreBinaryArchive store;
    store.setData(expected);
    // These four entries are written even for an empty replay, the last two as an empty record and
    // an empty list. The unset level reference, engine, preset and level data leave no key at all.
    store.storeStringID("tag", "REPL");
    store.storeInt("seed", 0);
    store.storeObjectBegin("env");
    store.storeObjectEnd();
    store.storeListBegin("commands");
    store.storeListEnd();
    store.finalize();
    // The archives are compared uncompressed, so the result does not depend on how the compressor
    // packs them.
    EXPECT_EQ(archive.bytes(), expected.bytes());

    auto back = GameReplay::Parse(buffer);
    // The reference object exists even when the archive names no level; only its two parts are
    // unset. Readers can therefore use it without a null check.
    ASSERT_TRUE(back->levelReference);
    EXPECT_FALSE(back->levelReference->id().has_value());
    EXPECT_FALSE(back->levelReference->hash().has_value());
    EXPECT_TRUE(back->env.isDefault());
    EXPECT_TRUE(back->commands.empty());
}

TEST(GameReplayTest, FullRecordWritesItsMembersInTableOrder) {
    GameReplay replay;
    replay.levelReference = std::make_shared<const LevelReference>("lvl", "h1");
    replay.seed = 7;
    replay.engineVersion = "2.0";
    replay.presetID = "ambermoor";
    replay.levelData = ByteArray::fromString("LD");
    replay.env.allowBuyMoves = true;
    replay.env.scoreGoal = 900;
    // Make returns a plain pointer. The command is filled first and then handed to the list, whose
    // smart pointer owns it from there on.
    auto* seq = ReplayCommandMoveSequence::Make();
    seq->addMove(ReplayMove::Make(30, EngineMovePtr(InteractMoveUse::Make(2, 5))));
    replay.commands.emplace_back(seq);
    replay.commands.emplace_back(ReplayCommandMoveSequence::Make());
    replay.commands.emplace_back(ReplayCommandSpecialAction::Make("wave", {}));
    replay.commands.emplace_back(
        ReplayCommandSpecialAction::Make("pick", {Value(false), Value("b")}));
    ByteArray buffer;
    replay.serialize(buffer);

    ByteArray expected;
    kestrel::StoreBinaryArchive s;
    s.setData(expected);
    s.storeStringID("tag", "REPL");
    s.storeInt("seed", 7);
    s.storeText("level-id", "lvl");
    s.storeText("level-hash", "h1");
    s.storeStringID("engine", "2.0");
    s.storeStringID("preset", "ambermoor");
    s.storeData("level-data", ByteArray::fromString("LD"));
    // Only the two settings that differ from the defaults are written inside the record, under
    // their short keys.
    s.storeObjectBegin("env");
    s.storeBoolean("abm", true);
    s.storeInt("score-goal", 900);
    s.storeObjectEnd();
    s.storeListBegin("commands");
    s.storeListElementBegin();
    s.storeStringID("id", "move_sequence");
    s.storeListBegin("moves");
    s.storeListElementBegin();
    s.storeInt("t", 30);
    s.storeObjectBegin("move");
    s.storeStringID("type", "use");
    s.storeInt("r1", 2);
    s.storeInt("c1", 5);
    s.storeObjectEnd();
    s.storeListElementEnd();
    s.storeListEnd();
    s.storeListElementEnd();
    s.storeListElementBegin();  // a sequence without moves keeps its empty list
    s.storeStringID("id", "move_sequence");
    s.storeListBegin("moves");
    s.storeListEnd();
    s.storeListElementEnd();
    s.storeListElementBegin();  // an action without parameters writes no "params"
    s.storeStringID("id", "special_action");
    s.storeStringID("actionID", "wave");
    s.storeListElementEnd();
    s.storeListElementBegin();
    s.storeStringID("id", "special_action");
    s.storeStringID("actionID", "pick");
    s.storeListBegin("params");
    // Each parameter is stored with the name of its type before the value. The false must be
    // written out too: dropping it as a default would leave an entry without a value.
    s.storeListElementBegin();
    s.storeStringID("type", "bool");
    s.storeBoolean("value", false);
    s.storeListElementEnd();
    s.storeListElementBegin();
    s.storeStringID("type", "string");
    s.storeText("value", "b");
    s.storeListElementEnd();
    s.storeListEnd();
    s.storeListElementEnd();
    s.storeListEnd();
    s.finalize();
    EXPECT_EQ(kestrel::Zlib::uncompress(buffer).bytes(), expected.bytes());
}

TEST(GameReplayTest, RoundTripsEveryField) {
    GameReplay replay;
    replay.levelReference = std::make_shared<const LevelReference>("level_17", "abc123");
    replay.seed = -123456;
    replay.engineVersion = "1.4.2";
    replay.presetID = "orbhavennew";
    // The length is given because the data has a zero byte in it. Without it the string would end
    // there, after 2 bytes instead of 5.
    replay.levelData = ByteArray::fromString(std::string("\x78\x9c\0\1\2", 5));
    replay.env.extraMoves = 3;
    // The list holds pointers to shared boost objects, so the comparison after reading passes only
    // if the reader finds the same object again.
    replay.env.prelevel_boosts = {&PrelevelBoost::AddBomb};
    auto* seq = ReplayCommandMoveSequence::Make();
    seq->addMove(ReplayMove::Make(120, EngineMovePtr(InteractMoveSwap::Make(1, 2, 1, 3))));
    seq->addMove(ReplayMove::Make(4500, EngineMovePtr(BoosterShuffleMove::Make())));
    // An entry may have a tick and no move. It has to come back that way, not be dropped, or the
    // count of 3 entries below would fail.
    seq->addMove(ReplayMove::Make(4600, nullptr));
    replay.commands.emplace_back(seq);
    replay.commands.emplace_back(ReplayCommandSpecialAction::Make(
        "open_door", {Value(true), Value(3), Value(2.5), Value("x")}));
    // An action without an ID must stay apart from one whose ID is an empty string, hence the
    // check of has_value below.
    replay.commands.emplace_back(ReplayCommandSpecialAction::Make(std::nullopt));
    replay.commands.emplace_back(ReplayCommandMoveSequence::Make());

    auto back = GameReplay::FromBase64(replay.toBase64());
    EXPECT_EQ(*back->levelReference, *replay.levelReference);
    EXPECT_EQ(back->seed, -123456);
    EXPECT_EQ(back->engineVersion, "1.4.2");
    EXPECT_EQ(back->presetID, "orbhavennew");
    EXPECT_EQ(back->levelData.bytes(), replay.levelData.bytes());
    EXPECT_EQ(back->env.extraMoves, 3);
    EXPECT_EQ(back->env.prelevel_boosts, replay.env.prelevel_boosts);
    ASSERT_EQ(back->commands.size(), 4u);

    auto* s = dynamic_cast<ReplayCommandMoveSequence*>(back->commands[0].get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->moves().size(), 3u);
    EXPECT_EQ(s->moves()[0]->timestamp, 120);
    auto* swap = dynamic_cast<const InteractMoveSwap*>(s->moves()[0]->move());
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->toColumn, 3);
    EXPECT_EQ(s->moves()[1]->move()->getTypeID(), "shuffle");
    EXPECT_EQ(s->moves()[2]->timestamp, 4600);
    EXPECT_EQ(s->moves()[2]->move(), nullptr);

    auto* a = dynamic_cast<ReplayCommandSpecialAction*>(back->commands[1].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->actionID(), "open_door");
    ASSERT_EQ(a->params().size(), 4u);
    EXPECT_EQ(a->params()[0], Value(true));
    // The parameter was given as the integer 3 and has to equal the floating-point 3.0 after
    // reading.
    EXPECT_EQ(a->params()[1], Value(3.0));
    EXPECT_EQ(a->params()[2], Value(2.5));
    EXPECT_EQ(a->params()[3], Value("x"));
    auto* noId = dynamic_cast<ReplayCommandSpecialAction*>(back->commands[2].get());
    ASSERT_NE(noId, nullptr);
    EXPECT_FALSE(noId->actionID().has_value());
    EXPECT_TRUE(noId->params().empty());
    EXPECT_EQ(back->commands[3]->id(), "move_sequence");

    // A second write of the parsed record gives the same bytes.
    ByteArray first, second;
    // This catches a value that the comparisons above do not name but that would change or vanish
    // on the way through the text.
    replay.serialize(first);
    back->serialize(second);
    EXPECT_EQ(kestrel::Zlib::uncompress(first).bytes(), kestrel::Zlib::uncompress(second).bytes());
}

TEST(GameReplayTest, LevelRefForms) {
    ByteArray hashRef = craft([](auto& s) {
        s.storeStringID("tag", "REPL");
        s.storeText("level-id", "ignored");
        s.storeText("level-hash", "ignored");
        // A reference that starts with # is a hash, stored without the sign. It wins over the two
        // separate keys, and the ID stays unset instead of being filled from "level-id".
        s.storeText("level-ref", "#f00d");
    });
    auto r1 = GameReplay::Parse(hashRef);
    EXPECT_FALSE(r1->levelReference->id().has_value());
    EXPECT_EQ(r1->levelReference->hash(), "f00d");

    ByteArray idRef = craft([](auto& s) {
        s.storeStringID("tag", "REPL");
        // Without the # the same key holds a level ID.
        s.storeText("level-ref", "level_3");
    });
    auto r2 = GameReplay::Parse(idRef);
    EXPECT_EQ(r2->levelReference->id(), "level_3");
    EXPECT_FALSE(r2->levelReference->hash().has_value());

    ByteArray emptyRef = craft([](auto& s) {
        s.storeStringID("tag", "REPL");
        // An empty reference counts as absent, so the separate ID is used.
        s.storeText("level-ref", "");
        s.storeText("level-id", "lvl");
    });
    EXPECT_EQ(GameReplay::Parse(emptyRef)->levelReference->id(), "lvl");
}

TEST(GameReplayTest, EnvironmentWithoutEnvRecordIsReadFromTheRoot) {
    ByteArray data = craft([](auto& s) {
        s.storeStringID("tag", "REPL");
        // The setting stands beside the tag, with no "env" record around it. The reader must then
        // look for the settings in the root record.
        s.storeBoolean("abm", true);
    });
    EXPECT_TRUE(GameReplay::Parse(data)->env.allowBuyMoves);
}

TEST(GameReplayTest, Failures) {
    testing_support::LogCapture capture;
    // The archive itself is well formed and only the tag differs, so the failure comes from the
    // tag check and not from the decompression.
    ByteArray notReplay = craft([](auto& s) { s.storeStringID("tag", "LEVL"); });
    EXPECT_EQ(kestrelCode([&] { GameReplay::Parse(notReplay); }),
              "not_valid_replay / not_valid_replay: Not a valid replay (missing REPL magic tag)");

    ByteArray noCommandId = craft([](auto& s) {
        s.storeStringID("tag", "REPL");
        s.storeListBegin("commands");
        // The list element is empty, so the command has no ID to choose a type by, and the message
        // shows the missing ID as null.
        s.storeListElementBegin();
        s.storeListElementEnd();
        s.storeListEnd();
    });
    EXPECT_EQ(
        kestrelCode([&] { GameReplay::Parse(noCommandId); }),
        "invalid_replay_command / invalid_replay_command: Can't recognize replay command: null");

    ByteArray badMove = craft([](auto& s) {
        s.storeStringID("tag", "REPL");
        s.storeListBegin("commands");
        s.storeListElementBegin();
        s.storeStringID("id", "move_sequence");
        s.storeListBegin("moves");
        s.storeListElementBegin();
        s.storeObjectBegin("move");
        // The command is known but its move type is not. This failure is not a KestrelError, which
        // is why the expected string starts with "other: ".
        s.storeStringID("type", "teleport");
        s.storeObjectEnd();
        s.storeListElementEnd();
        s.storeListEnd();
        s.storeListElementEnd();
        s.storeListEnd();
    });
    EXPECT_EQ(kestrelCode([&] { GameReplay::Parse(badMove); }), "other: unknown move encoded");

    // An archive that was never compressed fails in decompression.
    ByteArray raw;
    kestrel::StoreBinaryArchive store;
    store.setData(raw);
    store.storeStringID("tag", "REPL");
    store.finalize();
    EXPECT_THROW(GameReplay::Parse(raw), kestrel::Error);

    // Truncated compressed data fails too.
    GameReplay replay;
    ByteArray full;
    replay.serialize(full);
    // The last 3 bytes are left off, so the start of the data is still valid and the error can
    // only come from the missing end.
    ByteArray cut(std::vector<uint8_t>(full.bytes().begin(), full.bytes().end() - 3));
    EXPECT_THROW(GameReplay::Parse(cut), kestrel::Error);
}

TEST(GameReplayTest, AddParamRejectsOtherValuesAndKeepsEarlierOnes) {
    ReplayCommandPtr command(ReplayCommandSpecialAction::Make("a", {Value(1)}));
    auto& action = static_cast<ReplayCommandSpecialAction&>(*command);
    try {
        action.addParam(Value(kestrel::Record{}));
        // FAIL leaves the test at once, so the checks below run only when the value was refused.
        FAIL();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "attempting to add param of invalid type");
    }
    // The refused record must leave the list as it was, with the 1 given to Make still its only
    // entry.
    EXPECT_EQ(action.params().size(), 1u);
    // Make applies the same rule to the parameters it is given, and a null value is refused as
    // well.
    EXPECT_THROW(ReplayCommandSpecialAction::Make("b", {Value(nullptr)}), kestrel::Error);
}

// The level travels inside the replay: makeSelfContained stores it as level data together with the
// seed, and the level parser then reads that data without any file.
TEST(GameReplayTest, SelfContainedReplayCarriesALevelThatReadsBack) {
    Level level;
    level.info.mode = &LevelMode::Tiles;
    level.info.limit = 25;
    GameReplay replay;
    replay.makeSelfContained(level, 99);
    EXPECT_EQ(replay.seed, 99);
    auto back = GameReplay::FromBase64(replay.toBase64());
    Level read;
    // The parser returns the name of the form it recognised, so this also fixes the form in which
    // a replay carries its level.
    EXPECT_EQ(LevelGenericParser::Instance().parseData(read, back->levelData), "compressed");
    EXPECT_EQ(read.info.limit, 25);
    // Modes are shared objects compared by address, so reading must lead to the same object and
    // not to an equal copy.
    EXPECT_EQ(read.info.mode, &LevelMode::Tiles);
}

// Each member set here has a value other than its default, so a member that reset left alone would
// be seen.
TEST(GameReplayTest, ResetEmptiesTheRecord) {
    GameReplay replay;
    replay.seed = 5;
    replay.presetID = "ambermoor";
    replay.env.allowFinish = true;
    replay.commands.emplace_back(ReplayCommandMoveSequence::Make());
    replay.reset();
    EXPECT_EQ(replay.seed, 0);
    EXPECT_FALSE(replay.presetID);
    EXPECT_TRUE(replay.env.isDefault());
    EXPECT_TRUE(replay.commands.empty());
}

TEST(GameReplayTest, CloneOfCommandsIsDeep) {
    auto* seq = ReplayCommandMoveSequence::Make();
    seq->addMove(ReplayMove::Make(7, EngineMovePtr(InteractMoveUse::Make(3, 4))));
    ReplayCommandPtr original(seq);
    ReplayCommandPtr copy = original->clone();
    auto* c = static_cast<ReplayCommandMoveSequence*>(copy.get());
    ASSERT_EQ(c->moves().size(), 1u);
    // Both the entry and the move inside it must be new objects. With a shared move, the two
    // sequences would each give the same object back.
    EXPECT_NE(c->moves()[0], seq->moves()[0]);
    EXPECT_NE(c->moves()[0]->move(), seq->moves()[0]->move());
    EXPECT_EQ(c->moves()[0]->timestamp, 7);
}

// The entry owns its engine move. The move can be looked at only through a const pointer, and
// handed over only whole: a player that needs the move to queue it takes it, and then owns it.
template <class T>
concept HasPublicMoveMember = requires(T& t) {
    // This is valid only for a public data member. A member function named without a call, or a
    // private member, makes the expression invalid, and the concept is then false instead of
    // stopping the build.
    t.move;
};
static_assert(!HasPublicMoveMember<ReplayMove>);
static_assert(
    std::is_same_v<decltype(std::declval<const ReplayMove&>().move()), const EngineMove*>);
static_assert(std::is_same_v<decltype(std::declval<ReplayMove&>().takeMove()), EngineMovePtr>);

TEST(ReplayMoveTest, TakenMoveOutlivesItsEntryAndAHeldOneGoesWithIt) {
    using Swaps = kestrel::FreeList<InteractMoveSwap>;
    ReplayMove* entry = ReplayMove::Make(40, EngineMovePtr(InteractMoveSwap::Make(1, 2, 1, 3)));
    const auto* swap = dynamic_cast<const InteractMoveSwap*>(entry->move());
    ASSERT_NE(swap, nullptr);
    // The generation belongs to the slot in the free list and goes up by one when the object is
    // given back. It shows whether a move was released without touching the object.
    const uint32_t generation = Swaps::generationOf(swap);

    EngineMovePtr taken = entry->takeMove();
    EXPECT_EQ(taken.get(), swap);
    // Taking the move empties the entry, so the disposal that follows has nothing left to give
    // back.
    EXPECT_EQ(entry->move(), nullptr);
    entry->dispose();
    // The entry's disposal left the taken move alone: same generation, same values, and the
    // next swap made is another object.
    EXPECT_EQ(Swaps::generationOf(swap), generation);
    EXPECT_EQ(swap->toColumn, 3);
    // The taken move is still in use here. Had the entry released it, the free list could hand out
    // the same slot again for this swap.
    EngineMovePtr other(InteractMoveSwap::Make(0, 0, 0, 1));
    EXPECT_NE(other.get(), taken.get());
    other.reset();
    taken.reset();
    // Exactly one step up means the move was given back once, by its new owner, and not a second
    // time by the entry.
    EXPECT_EQ(Swaps::generationOf(swap), generation + 1);

    // A move still held when the entry goes is given back with it.
    ReplayMove* held = ReplayMove::Make(50, EngineMovePtr(InteractMoveSwap::Make(2, 2, 3, 2)));
    const auto* kept = static_cast<const InteractMoveSwap*>(held->move());
    // The generation is read while the entry still holds the move, because the disposal is
    // expected to change it.
    const uint32_t before = Swaps::generationOf(kept);
    held->dispose();
    // Only the slot's generation is read: the object itself is idle (and poisoned) now.
    EXPECT_EQ(Swaps::generationOf(kept), before + 1);
}

}  // namespace
