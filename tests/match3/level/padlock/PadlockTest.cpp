/*
 * Checks how padlocks get their guids, how they read and store cells and tasks, and how a
 * PadlockSet orders them. Most tests build a padlock or set from inline JSON, act on it and
 * compare either its fields or the JSON it stores back. Padlocks come from Make or Read as raw
 * pointers that must be given back with dispose, so tests wrap them in Owned or dispose them by
 * hand. CountingRandom replaces the platform's random source for the length of a scope, which
 * makes a fresh guid predictable there.
 */
#include "match3/level/padlock/Padlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Coord.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/padlock/PadlockSet.h"
#include "platform/Platform.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::platform::Platform;
using testing_io::JsonRead;
using testing_io::storedJson;

// SHA-1 of the bytes 0 to 31, from tests/tools/sha1_vectors.py ("bytes 0 to 31").
constexpr const char* kGuidOfCountingBytes = "ae5bd8efea5322c4d9986d06680a781392f9a642";

// Secure bytes 0, 1, 2, ... for the guids of the padlocks made while it is installed.
class CountingRandom : public kestrel::platform::IRandomSource {
public:
    // Puts this object in the last service slot and null in the other three. What install returns
    // is kept, so that the destructor can put the earlier services back.
    CountingRandom() { previous_ = Platform::install({nullptr, nullptr, nullptr, this}); }
    ~CountingRandom() override { Platform::install(previous_); }
    double uniform() override { return 0.5; }
    std::vector<uint8_t> secureBytes(size_t count) override {
        std::vector<uint8_t> bytes(count);
        std::iota(bytes.begin(), bytes.end(), uint8_t{0});
        return bytes;
    }

private:
    kestrel::platform::Services previous_;
};

// Disposes its padlock when the scope ends, also when a failed ASSERT leaves the test early. Don't
// wrap a padlock that something else will dispose.
struct Owned {
    explicit Owned(Padlock* p) : padlock(p) {}
    ~Owned() { padlock->dispose(); }
    Padlock* padlock;
};

Padlock* readPadlock(const std::string& json) {
    JsonRead in(json);
    return Padlock::Read(in.reader);
}

// Each call to secureBytes starts again at 0, so all padlocks made in the inner block share one
// guid. That is why one constant serves for Make and for both reads.
TEST(PadlockTest, FreshGuidIsTheDigestOfSecureRandomBytes) {
    {
        CountingRandom random;
        Owned made(Padlock::Make());
        EXPECT_EQ(made.padlock->guid, kGuidOfCountingBytes);
        // A missing guid and an empty one are treated alike: the padlock gets a fresh guid, just
        // as from Make.
        for (const char* json : {"{}", R"({"guid":""})"}) {
            Owned read(readPadlock(json));
            EXPECT_EQ(read.padlock->guid, kGuidOfCountingBytes) << json;
        }
    }
    // The counting source went with the block above, so the restored services supply the bytes and
    // two padlocks must differ.
    Owned a(Padlock::Make());
    Owned b(Padlock::Make());
    EXPECT_NE(a.padlock->guid, b.padlock->guid);
    EXPECT_TRUE(std::regex_match(a.padlock->guid, std::regex("[0-9a-f]{40}"))) << a.padlock->guid;
}

TEST(PadlockTest, ReadsCellsAndTasksAndStoresThemBack) {
    // The input holds a repeated cell, a cell with no col, a negative cell, two task types that
    // are not accepted and a task with no count.
    testing_io::JsonRead in(R"({"guid":"Keep Me",
        "coords":[{"row":1,"col":2},{"row":0},{"row":1,"col":2},{"row":-1,"col":-1}],
        "tasks":[{"type":"make_bonus","count":3},{"type":"bogus","count":1},
                 {"type":"dog"},{"type":"nothing"}]})");
    testing_support::LogCapture capture;
    Owned p(Padlock::Read(in.reader));
    EXPECT_EQ(p.padlock->guid, "Keep Me");
    EXPECT_TRUE(p.padlock->contains(1, 2));
    EXPECT_TRUE(p.padlock->contains(0, 0));
    EXPECT_FALSE(p.padlock->contains(2, 1));
    EXPECT_FALSE(p.padlock->contains(100000, 0));
    // The vector starts with an unrelated cell to show that getCoords drops what was in it before
    // filling it.
    std::vector<const Coord*> coords{&Coord::Get(9, 9)};
    EXPECT_EQ(p.padlock->getCoords(coords).size(), 3u);
    // Four cells were read but (1,2) came twice, so three remain. They come in the padlock's own
    // order, not the input's, and store below writes them in the same order.
    EXPECT_EQ(coords, (std::vector<const Coord*>{&Coord::Get(0, 0), &Coord::Get(-1, -1),
                                                 &Coord::Get(1, 2)}));

    const auto warnings = capture.at("warning");
    // An ASSERT, because the lines after it index into the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].sender, "level");
    EXPECT_EQ(warnings[0].tmpl, "Invalid task type $(type)");
    EXPECT_EQ(warnings[0].text, "Invalid task type bogus");
    EXPECT_EQ(warnings[1].text, "Invalid task type nothing");

    // Tasks of a refused type are dropped with a warning and the rest keep their order, so "dog"
    // moves from third place to second.
    ASSERT_EQ(p.padlock->tasks.size(), 2u);
    EXPECT_EQ(p.padlock->tasks[0].type, LevelTaskType::Find("make_bonus"));
    EXPECT_EQ(p.padlock->tasks[1].type, LevelTaskType::Find("dog"));
    EXPECT_EQ(p.padlock->tasks[1].count, 0);
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { p.padlock->store(s); }),
              R"({"guid":"Keep Me","coords":[{"row":0,"col":0},{"row":-1,"col":-1},)"
              R"({"row":1,"col":2}],"tasks":[{"type":"make_bonus","count":3},)"
              R"({"type":"dog","count":0}]})");
}

TEST(PadlockTest, EmptyListsAreStoredAndCellMembershipIsASet) {
    Owned p(readPadlock(R"({"guid":"g"})"));
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { p.padlock->store(s); }),
              R"({"guid":"g","coords":[],"tasks":[]})");
    p.padlock->add(3, 4);
    p.padlock->add(3, 4);
    // Removing an absent cell, or one out of range such as row 100000, does nothing. Adding that
    // same cell throws, as the last line of this test shows.
    p.padlock->remove(7, 7);
    p.padlock->remove(100000, 0);
    std::vector<const Coord*> coords;
    EXPECT_EQ(p.padlock->getCoords(coords).size(), 1u);
    p.padlock->remove(3, 4);
    EXPECT_TRUE(p.padlock->getCoords(coords).empty());
    EXPECT_THROW(p.padlock->add(100000, 0), kestrel::RangeError);
}

TEST(PadlockTest, AFaultyCellInAFileFailsTheRead) {
    // Unlike an unknown task type, which is only logged, a cell out of range makes the whole read
    // throw.
    EXPECT_THROW(readPadlock(R"({"coords":[{"row":0,"col":99999}]})"), kestrel::RangeError);
}

// Lists the guids in set order, so that a test can compare an ordering in one line.
std::vector<std::string> guids(const PadlockSet& set) {
    std::vector<std::string> out;
    for (const Padlock* p : set.padlocks)
        out.push_back(p->guid);
    return out;
}

TEST(PadlockTest, SetMovesPadlocksWithClampedTargets) {
    PadlockSet set;
    EXPECT_FALSE(set.shouldSave());
    std::vector<Padlock*> made;
    for (const char* g : {"a", "b", "c"}) {
        made.push_back(readPadlock(std::string(R"({"guid":")") + g + "\"}"));
        set.add(made.back());
    }
    EXPECT_TRUE(set.shouldSave());
    // The result is the index the padlock had before the move. Here "c" stood at 2, and target -5
    // is clamped to 0.
    EXPECT_EQ(set.movePadlock(made[2], -5), 2);
    EXPECT_EQ(guids(set), (std::vector<std::string>{"c", "a", "b"}));
    // Target 99 is clamped to the last index, 2, and the result is 0, where "c" stood.
    EXPECT_EQ(set.movePadlock(made[2], 99), 0);
    EXPECT_EQ(guids(set), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(set.movePadlock(made[0], 1), 0);
    EXPECT_EQ(guids(set), (std::vector<std::string>{"b", "a", "c"}));

    Owned stranger(readPadlock(R"({"guid":"x"})"));
    // A padlock outside the set gives -1 and leaves the order unchanged.
    EXPECT_EQ(set.movePadlock(stranger.padlock, 0), -1);
    EXPECT_FALSE(set.remove(stranger.padlock));
    EXPECT_EQ(guids(set), (std::vector<std::string>{"b", "a", "c"}));
    // Removal only takes the padlock out of the set. It is still alive, so its guid can be read,
    // and disposing it falls to the caller.
    EXPECT_TRUE(set.remove(made[1]));
    EXPECT_EQ(made[1]->guid, "b");
    made[1]->dispose();
    EXPECT_EQ(guids(set), (std::vector<std::string>{"a", "c"}));
}

TEST(PadlockTest, SetRoundTripsThroughTheBinaryArchive) {
    JsonRead in(R"({"padlocks":[{"guid":"one","coords":[{"row":2,"col":-3}],
                                 "tasks":[{"type":"dog","count":4}]},{"guid":"two"}]})");
    PadlockSet set;
    set.read(in.reader);
    PadlockSet back;
    testing_io::binaryRoundTrip([&](kestrel::IStore& s) { set.store(s); },
                                [&](kestrel::IRead& r) { back.read(r); });
    const auto text = [](const PadlockSet& s) {
        return storedJson([&](kestrel::IStore& store) { s.store(store); });
    };
    // The two sets are compared by their JSON text, since the padlocks in them are separate
    // objects.
    EXPECT_EQ(text(back), text(set));
    EXPECT_EQ(text(set), R"({"padlocks":[{"guid":"one","coords":[{"row":2,"col":-3}],"tasks":[)"
                         R"({"type":"dog","count":4}]},{"guid":"two","coords":[],"tasks":[]}]})");
}

}  // namespace
}  // namespace match3
