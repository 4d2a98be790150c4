/*
 * Checks what covers have in common, the ordered stack of covers in a cell, and the registry that
 * makes covers by id. RecordingCover writes its ticks to a log and HitRig gathers the engine's
 * events, so a test compares what ran and at which tick. Time moves through runQueued, which runs
 * the queued events up to and including the given tick. Destroying or protecting a cover queues
 * such an event for later, and several tests deal with what happens to the cover in between.
 */
#include "match3/engine/field/cover/Cover.h"

#include <gtest/gtest.h>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/cover/CoverSet.h"
#include "match3/engine/field/cover/EventCover.h"
#include "match3/engine/field/cover/ICoverCapture.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/hit/HitRig.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Log = std::vector<std::string>;

// Compares whole entries, so the tick inside the text counts too: a decay at another tick is not
// found.
size_t count(const Log& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

TEST(CoverTest, DestroyDecaysOnceAtItsTickAndLocksTheCell) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    EngineCell& cell = rig.at(0, 0);
    RecordingCover* cover = RecordingCover::Make(f, log, "C", 3);
    cell.putCover(f, cover);
    cover->destroy(f, 400);
    // The second call changes nothing: the decay stays at 400, no event is reported for 900, and
    // one decay runs.
    cover->destroy(f, 900);
    EXPECT_TRUE(cover->isDestroyed());
    EXPECT_EQ(cover->decayTimestamp, 400);
    // Protection lasts one tick beyond the decay, 400 + 1, so the cover takes no hit in its last
    // tick either.
    EXPECT_EQ(cover->protectionEndTimestamp, 401);
    EXPECT_EQ(count(rig.events, "onCoverDestroyed(obj,400)"), 1u);
    // The cell stays locked until the decay, when the cover leaves it.
    EXPECT_EQ(cell.releaseTimestamp, 400);
    HitSource* hit = HitSource::Make(HitSource::ID_DEBUG, 0, 0, HitSource::FLAG_DESTROY, nullptr);
    // Even a hit with FLAG_DESTROY is refused, though such a hit gets through ordinary protection.
    EXPECT_FALSE(cover->willAcceptHit(f, *hit)) << "a decaying cover refuses every hit";
    hit->dispose();

    EXPECT_EQ(rig.runQueued(399), std::vector<int32_t>{});
    EXPECT_EQ(cell.covers.top, cover) << "still in its stack while it decays";
    rig.runQueued(400);
    EXPECT_EQ(cell.covers.top, nullptr);
    EXPECT_EQ(count(rig.events, "onCoverDecays(obj)"), 1u);
    EXPECT_EQ(count(log, "C:tick (event:destroy)@400"), 1u);
}

TEST(CoverTest, AQueuedEventNeverReachesADisposedOrReusedCover) {
    Log log;
    HitRig rig(1, 2);
    Field& f = rig.field;
    RecordingCover* first = RecordingCover::Make(f, log, "first", 3);
    rig.at(0, 0).putCover(f, first);
    first->protect(f, 100);
    first->destroy(f, 50);
    // Takes the cover out of its cell at once, while the decay at 50 and the protection end at 100
    // are still queued for it.
    first->destroyInstantly(f);
    EXPECT_EQ(rig.at(0, 0).covers.top, nullptr);

    // The pool hands the same object out again, and it lives in another cell.
    RecordingCover* second = RecordingCover::Make(f, log, "second", 3);
    // The rest depends on this: with a fresh object the queued events could not reach the second
    // life at all, and the test would prove nothing.
    ASSERT_EQ(static_cast<Cover*>(second), static_cast<Cover*>(first)) << "the slot is reused";
    rig.at(0, 1).putCover(f, second);
    second->protect(f, 1000);

    // Both events of the first life come due here. Matched by address alone, they would end the
    // second cover's protection 900 ticks early or remove it from its cell.
    rig.runQueued(100);
    EXPECT_EQ(log, Log{}) << "neither the decay nor the protection end of the first life runs";
    EXPECT_EQ(rig.at(0, 1).covers.top, second);
    EXPECT_EQ(second->protectionEndTimestamp, 1000);
    rig.runQueued(1000);
    EXPECT_EQ(log, Log{"second:tick (event:protectionEnd)@1000"});
    // A protection that has run out resets its end to 0.
    EXPECT_EQ(second->protectionEndTimestamp, 0);
}

TEST(CoverTest, ProtectionSpawnProtectionAndTheFirstQueuedEndClearing) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    RecordingCover* cover = RecordingCover::Make(f, log, "C", 3);
    rig.at(0, 0).putCover(f, cover);
    HitSource* plain = HitSource::Make(HitSource::ID_MATCH, 0, 0, 0, nullptr);
    HitSource* destroy =
        HitSource::Make(HitSource::ID_DEBUG, 0, 0, HitSource::FLAG_DESTROY, nullptr);
    // Plain protection turns away ordinary hits but not one with FLAG_DESTROY; spawn protection
    // turns away both.
    cover->protect(f, 100);
    EXPECT_FALSE(cover->willAcceptHit(f, *plain));
    EXPECT_TRUE(cover->willAcceptHit(f, *destroy));
    cover->protectSpawn(f, 300);
    EXPECT_FALSE(cover->willAcceptHit(f, *destroy)) << "spawn protection holds against it";
    // The first protect queued an end at 100, and protectSpawn did not withdraw it. When it runs
    // it clears the protection whole, 200 ticks before the later end at 300.
    rig.runQueued(100);
    EXPECT_TRUE(cover->willAcceptHit(f, *plain)) << "the end queued first clears it";
    EXPECT_FALSE(cover->protectionSpawn);

    cover->protectSpawn(f, 50);
    cover->tagged = Tagged::Add(cover->tagged, 4);
    // The protection is asked about at tick 0, before its end at 50, so it should hold. onPreMove
    // leaves it in place; the start of a turn removes it without waiting for that end.
    cover->onPreMove(f);
    EXPECT_TRUE(cover->hasProtectionAt(0));
    cover->onTurnBegins(f);
    EXPECT_FALSE(cover->hasProtectionAt(0)) << "a fresh turn clears spawn protection too";
    EXPECT_EQ(cover->tagged, nullptr);
    plain->dispose();
    destroy->dispose();
}

// Logs what a cover tells its captures. It keeps a reference to the log, and the cover gets a bare
// pointer to the capture, so the log has to outlive the capture and the capture the cover.
class Capture : public ICoverCapture {
public:
    Capture(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void onCoverDestroyed(Cover*) override { log.push_back(name + ":destroyed"); }
    void onCoverChangesCell(Cover*, EngineCell*, EngineCell*) override {
        log.push_back(name + ":moved");
    }
    Log& log;
    std::string name;
};

TEST(CoverTest, CapturesAreToldNewestFirstAndRemovedTogether) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    Capture a(log, "a"), b(log, "b");
    RecordingCover* cover = RecordingCover::Make(f, log, "C", 3);
    cover->addCapture(&a);
    cover->addCapture(&b);
    // Added twice on purpose: captures are not checked for duplicates, so a is told twice.
    cover->addCapture(&a);
    rig.at(0, 0).putCover(f, cover);
    cover->destroyInstantly(f);
    EXPECT_EQ(log, (Log{"a:destroyed", "b:destroyed", "a:destroyed"}));
    EXPECT_NE(std::find(rig.events.begin(), rig.events.end(), "onCoverDestroyed(obj,0)"),
              rig.events.end());

    log.clear();
    cover = RecordingCover::Make(f, log, "D", 3);
    cover->addCapture(&a);
    cover->addCapture(&b);
    cover->addCapture(&a);
    // One call takes out both entries of a and leaves b.
    cover->removeCapture(&a);
    // This cover was never in a cell, yet dispose alone still tells the remaining capture that it
    // was destroyed.
    cover->dispose();
    EXPECT_EQ(log, Log{"b:destroyed"});
}

TEST(CoverTest, BaseAnswersAndErrors) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    RecordingCover* cover = RecordingCover::Make(f, log, "C", 3);
    // A plain cover has no id or description of its own, so asking for one throws instead of
    // returning an empty text.
    try {
        (void)cover->getID();
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "no_cover_id");
        EXPECT_STREQ(e.what(), "Cover doesn't have associated id");
    }
    try {
        (void)cover->getDescription();
        FAIL();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "no description for match3::testing::RecordingCover");
    }
    EXPECT_TRUE(cover->isHoldingChip());
    EXPECT_EQ(cover->getLevels(f), 1);
    // A cover with one level is used up by one missile, so 1 is already enough and 0 is not.
    EXPECT_TRUE(cover->isOvertargeted(f, 1));
    EXPECT_FALSE(cover->isOvertargeted(f, 0));
    cover->putInto(f, rig.at(0, 0));
    // Putting the cover into the cell where it already lies does nothing, while putCover throws
    // for a cover that is in a cell.
    cover->putInto(f, rig.at(0, 0));
    EXPECT_EQ(rig.at(0, 0).covers.top, cover);
    cover->protectAll(f, 10);
    EXPECT_EQ(cover->protectionEndTimestamp, 10) << "a single-cell cover protects itself";
    // Taken out first, so the stack does not go on naming a cover that has returned to the pool.
    cover->extractFromCell(f);
    cover->dispose();
}

TEST(CoverSetTest, OrderDuplicatesAndWrongCellAsserts) {
    Log log;
    HitRig rig(1, 2);
    Field& f = rig.field;
    EngineCell& cell = rig.at(0, 0);
    // Put in out of order to show that the stack sorts by layer, with the lowest on top: 20, 3, 7
    // reads back as 3, 7, 20.
    for (int32_t layer : {20, 3, 7})
        cell.putCover(f, RecordingCover::Make(f, log, "L" + std::to_string(layer), layer));
    std::vector<int32_t> layers;
    for (Cover* c = cell.covers.top; c; c = c->next)
        layers.push_back(c->getLayer());
    EXPECT_EQ(layers, (std::vector<int32_t>{3, 7, 20}));
    // A decaying cover keeps its layer until it leaves, so the twin on layer 7 is still a
    // duplicate.
    cell.covers.find(7)->destroy(f, 10);
    RecordingCover* twin = RecordingCover::Make(f, log, "twin", 7);
    try {
        cell.putCover(f, twin);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "duplicate_cover");
        EXPECT_STREQ(e.what(), "Duplicate cover on layer 7");
    }
    // The refused cover stays outside the cell, so it can be disposed or put elsewhere.
    EXPECT_EQ(twin->cell, nullptr);
    try {
        rig.at(0, 1).covers.extract(f, twin);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "cover must be in this cell");
    }
    // Extracting clears both the cell and the link to the next cover. The decaying cover on layer
    // 7 is now on top, and the next step tries to put it into a second cell.
    Cover* taken = cell.covers.find(3);
    cell.covers.extract(f, taken);
    EXPECT_EQ(taken->cell, nullptr);
    EXPECT_EQ(taken->next, nullptr);
    taken->dispose();
    try {
        rig.at(0, 1).putCover(f, cell.covers.top);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "cover must not be in cell");
    }
    twin->dispose();
}

TEST(CoverSetTest, AnEmptyStackAnswers) {
    HitRig rig(1, 1);
    Field& f = rig.field;
    const CoverSet& s = rig.at(0, 0).covers;
    HitSource* hit = HitSource::Make(0, 0, 0, 0, nullptr);
    // With no cover to object, questions that need the consent of the whole stack answer true.
    // Those that look for a single cover answer false.
    EXPECT_TRUE(s.canAccessThroughAll(f) && s.canSeeThroughAll(f) && s.canTakeChip(f) &&
                s.isTransparentForJam() && s.willHitPassThrough(f) &&
                s.doesAllowSpecialGeneration(f) && s.canMatchThroughAll(f, *hit) &&
                s.canGrowGrassThrough(f));
    EXPECT_FALSE(s.isAnyBlocker() || s.isHoldingChip() || s.hasAny() || s.doesAnyBlockGrass(f) ||
                 s.doesAnyBlockGum(f) || s.willAcceptHit(f, *hit) ||
                 s.willRespondToNearMatch(f, nullptr) || s.willTakeNeighborHit(f, *hit) ||
                 s.willRespondToSuperchargeSplash(f));
    hit->dispose();
}

TEST(CoverSetTest, AResponderBelowACoverThatCannotBeActedThroughIsNeverAsked) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    EngineCell& cell = rig.at(0, 0);
    // Layer 1 lies above layer 2, and the stack is asked from the top down.
    RecordingCover* top = RecordingCover::Make(f, log, "top", 1);
    RecordingCover* below = RecordingCover::Make(f, log, "below", 2);
    below->respondsNear = below->neighbourHits = true;
    cell.putCover(f, top);
    cell.putCover(f, below);
    HitSource* hit = HitSource::Make(0, 0, 0, 0, nullptr);
    // The walk ends at the first cover that cannot be acted through, so the willing cover below
    // gets no say.
    top->actThrough = false;
    EXPECT_FALSE(cell.covers.willRespondToNearMatch(f, nullptr));
    EXPECT_FALSE(cell.covers.willTakeNeighborHit(f, *hit));
    // The top cover is asked before its own barrier counts, so it can respond even though nothing
    // below it can.
    top->respondsNear = true;
    EXPECT_TRUE(cell.covers.willRespondToNearMatch(f, nullptr)) << "asked before the walk stops";
    top->actThrough = true;
    top->respondsNear = false;
    EXPECT_TRUE(cell.covers.willTakeNeighborHit(f, *hit));
    hit->dispose();
}

// The log is static because the cover goes on using it after this function returns. A missing
// level key reads as 0.
Cover* makeRegistered(Field& field, kestrel::IRead& archive) {
    static Log log;
    return RecordingCover::Make(field, log, "level" + std::to_string(archive.readInt("level", 0)),
                                4);
}

TEST(EngineCoverRegistryTest, RegisteredIdsMakeTheirKindAndOthersAnswerNone) {
    HitRig rig(1, 1);
    kestrel::ReadObject archive;
    archive.setSource(kestrel::JsonParser::parse("{\"level\": 2}"));
    // An empty id and an id that is not registered both give a null cover, not an error, so
    // callers have to check the result.
    EXPECT_EQ(engine::CoverRegistry::Make(rig.field, "", archive), nullptr);
    EXPECT_EQ(engine::CoverRegistry::Make(rig.field, "honey", archive), nullptr);
    engine::CoverRegistry::Register("test_cover", &makeRegistered);
    auto* made = dynamic_cast<RecordingCover*>(
        engine::CoverRegistry::Make(rig.field, "test_cover", archive));
    ASSERT_NE(made, nullptr);
    // The name is built from the archive's level, 2, which shows that the registry passed the
    // archive on to the maker.
    EXPECT_EQ(made->name, "level2");
    made->dispose();
}

}  // namespace
