/*
 * A bomb explodes twice, once during the cascade and again in a pass after it, and these tests
 * follow both rounds on small boards. A spy listener copies each explosion's data when it is
 * reported, because the trigger objects are pooled and used again. The first explosion is timed
 * from the activation, while the start of the second round is worked out backwards from its
 * explosion tick. Melds, falls, several bombs at once, the splash and leaving the frame are each
 * checked for their effect on the pattern, the colour mask, the flags or the order.
 */
#include "match3/engine/field/chip/BombChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/postturn_golden.py: the delay steps the chips in columns 0, 2 and 4 of a row of
// five take in the first shuffled pass.
const int32_t kSteps024[] = {0, 2, 1};

// The colour index decides the mask seen in the explosion texts, one bit for each colour: index 0
// gives mask 1, index 1 gives 2, index 2 gives 4 and index 3 gives 8.
BombChip* bombIn(ChipRig& rig, int32_t row, int32_t column, int32_t color) {
    BombChip* bomb = BombChip::Make(rig.field);
    bomb->withColor(rig.engine.colors().atIndex(color));
    rig.cell(row, column)->putChip(rig.field, bomb);
    return bomb;
}

// Makes the cell a source of jam. An explosion that starts from it carries flags 1 instead of 0.
void jamUnder(ChipRig& rig, int32_t row, int32_t column) {
    auto* jam = new FakeTile(Tile::LayerJam);
    jam->jam = true;
    rig.cell(row, column)->putTile(jam);
}

// Records every explosion a chip spawns, as the listener sees it when it is reported.
struct ExplosionSpy : MissileSpy {
    // A copy of one explosion, valid after the trigger itself has gone back to its pool and been
    // filled anew.
    struct Seen {
        int32_t tick;
        std::string text;
        int32_t tag;
        // Missiles created so far.
        size_t missiles;
    };
    // Has to be set before the first explosion, because the report reads the clock through it.
    Match3Engine* engine = nullptr;
    std::vector<Seen> seen;
    void onChipSpawnsExplosion(Chip* chip, EngineCell* cell, BombTrigger* explosion) override {
        // The base class records the line as well, so chipLines and count work on the same spy.
        RecordingListener::onChipSpawnsExplosion(chip, cell, explosion);
        seen.push_back({engine->timestamp(),
                        "cell " + std::to_string(cell->row) + "," + std::to_string(cell->column) +
                            " " + explosion->pattern->id() + " mask " +
                            std::to_string(explosion->colorMask) + " flags " +
                            std::to_string(explosion->hitFlags) + " id " +
                            std::to_string(explosion->hitSourceId),
                        explosion->tag, created.size()});
    }
};

// The chip's own reports and the ticks they fell on.
std::vector<std::string> chipLines(const RecordingListener& listener) {
    // The number at the start of a line picks the kind of report. The space after it keeps "23 "
    // from matching a longer number that begins with 23.
    static const char* const kept[] = {"23 ", "24 ", "25 ", "27 ", "42 ", "43 ", "44 ", "181 "};
    std::vector<std::string> out;
    std::string tick;
    for (const std::string& line : listener.lines()) {
        // A tick line is held back and written just before the first kept line that follows. If
        // ticks 100 and 101 pass and a kept report comes at 101, the list shows 101 alone, and
        // quiet ticks leave no entry.
        if (line.rfind("4 onTimestamp", 0) == 0) {
            tick = line;
            continue;
        }
        bool keep = false;
        for (const char* prefix : kept)
            keep = keep || line.rfind(prefix, 0) == 0;
        if (!keep)
            continue;
        if (!tick.empty()) {
            out.push_back(tick);
            // Emptied after use, so several reports of one tick share a single tick line.
            tick.clear();
        }
        out.push_back(line);
    }
    return out;
}

// Counts lines and not occurrences: a line that holds the text twice adds one.
int count(const RecordingListener& listener, const std::string& part) {
    int n = 0;
    for (const std::string& l : listener.lines())
        n += l.find(part) != std::string::npos;
    return n;
}

// Writes a tick in the listener's own form, so expected lists can be compared with the output of
// chipLines.
std::string at(int32_t tick) {
    return "4 onTimestamp(" + std::to_string(tick) + ")";
}

TEST(BombChipTest, ABombExplodesOnceInTheCascadeAndOnceMoreAfterIt) {
    ChipRig rig(7, 7);
    ExplosionSpy spy;
    spy.engine = &rig.engine;
    rig.engine.setListener(&spy);
    const EngineConstants& c = rig.constants;
    const int32_t e = c.BombExplodeTime;
    BombChip* bomb = bombIn(rig, 3, 3, 2);
    rig.at(100, [&] {
        // The hit carries tag 5, which the check further down uses to show that the explosion
        // doesn't inherit it.
        HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 5, 0, rig.cell(3, 3));
        rig.field.doSingleCellHit(rig.cell(3, 3), hit);
        hit->dispose();
    });
    rig.at(101, [&] {
        EXPECT_EQ(bomb->state(), BombChip::STATE_ACTIVATED);
        EXPECT_EQ(bomb->explodeTime(), e);
        EXPECT_FALSE(bomb->isReactive());
        EXPECT_FALSE(bomb->canSwap());
        EXPECT_FALSE(bomb->isReadyToFall());
        // A second activation is refused while the first is pending, so further hits can't add
        // explosions.
        EXPECT_FALSE(bomb->activate(rig.field, 0, HitSource::ID_MATCH, 0)) << "only once";
        // The pre-explosion locks the chip's cell for the explode time and the lock time, up to
        // the pattern's first wave.
        EXPECT_EQ(rig.cell(3, 3)->releaseTimestamp, 100 + e + c.ExplosionLockTime);
        // An ordinary bomb doesn't hold the clams back; the melds in the next test do.
        EXPECT_EQ(rig.field.clamManager().delayedUntil(), 0);
    });
    rig.at(100 + e + 1, [&] {
        EXPECT_EQ(bomb->state(), BombChip::STATE_EXPLODED);
        EXPECT_FALSE(bomb->isReactive());
        EXPECT_FALSE(bomb->canSwap());
        EXPECT_TRUE(bomb->isReadyToFall()) << "a spent bomb falls";
        // With the tag back at 0, the second round has to draw a new one.
        EXPECT_EQ(bomb->explosionTag(), 0);
    });
    rig.finish();

    // The second round starts when the cascade has run out: after the first explosion's waves
    // and the release of its lock.
    ASSERT_EQ(spy.seen.size(), 2u);
    const int32_t second = spy.seen[1].tick;
    // The second activation isn't among the recorded explosions, so its tick is found by taking
    // the explode time off the second explosion's tick.
    const int32_t postTurn = second - e;
    EXPECT_GE(postTurn, 100 + e + c.ExplosionLockTime);
    EXPECT_EQ(spy.seen[0].tick, 100 + e);
    EXPECT_EQ(spy.seen[0].text, "cell 3,3 Bomb mask 4 flags 0 id 1");
    EXPECT_EQ(spy.seen[1].text, "cell 3,3 Bomb mask 4 flags 0 id 1");
    EXPECT_NE(spy.seen[0].tag, 0);
    EXPECT_NE(spy.seen[0].tag, 5) << "the bomb draws its own tag";
    EXPECT_NE(spy.seen[1].tag, spy.seen[0].tag) << "the second explosion's tag is fresh";
    // The first round ends with an activation for the explosion to come, not with the chip's
    // destruction. The destruction belongs to the second explosion, and the decay follows
    // BombDecayTime later.
    const std::vector<std::string> expected = {
        at(100),
        "43 onChipProcs(Chip#1)",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:prebombExplosion))",
        "24 onChipTriggersEventEnd()",
        at(100 + e),
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:bombExplosion))",
        "25 onChipSpawnsExplosion(Chip#1, EngineCell#1, BombTrigger#1)",
        "42 onChipActivated(Chip#1, (activationevent:BombAfterExplosion))",
        "24 onChipTriggersEventEnd()",
        at(postTurn),
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:prebombExplosion))",
        "24 onChipTriggersEventEnd()",
        at(second),
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:bombExplosion))",
        // The first explosion's trigger went back to its pool and serves again.
        "25 onChipSpawnsExplosion(Chip#1, EngineCell#1, BombTrigger#1)",
        "44 onChipDestroyed(Chip#1, bomb)",
        "24 onChipTriggersEventEnd()",
        at(second + c.BombDecayTime),
        "27 onChipDecays(Chip#1)",
    };
    EXPECT_EQ(chipLines(spy), expected);
    EXPECT_EQ(rig.cell(3, 3)->incomingChip, nullptr);
}

TEST(BombChipTest, MeldsPickThePatternTheMissilesAndTheSecondColour) {
    // The mine's time is the later one: the missiles come first and the explosion waits.
    auto constants = parseGameConstants();
    constants->BombMineMineExplodeTime = constants->BombMineBombExplodeTime + 1500;
    struct Case {
        int32_t type;
        int32_t explodeTime;
        std::vector<std::string> explosions;
        size_t missiles;
    };
    // The bomb has colour 0 and its partner colour 3, so the first explosion has mask 1 and the
    // second mask 8. The pattern is BombBomb for two bombs and the plain Bomb for a bomb with a
    // mine, which adds two missiles.
    const Case cases[] = {
        {BombChip::TYPE_SUPER,
         constants->BombBombExplodeTime,
         {"cell 1,1 BombBomb mask 1 flags 1 id 1", "cell 1,1 BombBomb mask 8 flags 1 id 1"},
         0},
        {BombChip::TYPE_WINGED,
         constants->BombMineMineExplodeTime,
         {"cell 1,1 Bomb mask 1 flags 1 id 1", "cell 1,1 Bomb mask 8 flags 1 id 1"},
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        ChipRig rig(3, 3, *constants);
        ExplosionSpy spy;
        spy.engine = &rig.engine;
        rig.engine.setListener(&spy);
        BombChip* bomb = bombIn(rig, 1, 1, 0);
        // The partner stood on a jam source: the first explosion carries its flag and spreads
        // jam into the cells it hits, the bomb's own among them, so the second carries it too.
        jamUnder(rig, 1, 2);
        if (k.type == BombChip::TYPE_SUPER) {
            BombChip* partner = bombIn(rig, 1, 2, 3);
            bomb->meldWithBomb(*partner);
        } else {
            MineChip* partner = MineChip::Make(rig.field);
            partner->withColor(rig.engine.colors().atIndex(3));
            rig.cell(1, 2)->putChip(rig.field, partner);
            bomb->meldWithMine(*partner);
        }
        // The partner is gone before the bomb is activated, so its colour, its cell and its jam
        // must already have been taken over in the meld.
        rig.cell(1, 2)->extractChip(rig.field)->dispose();
        EXPECT_EQ(bomb->type(), k.type);
        EXPECT_TRUE(bomb->hardLock());
        EXPECT_EQ(bomb->fusedCell(), rig.cell(1, 2));
        const ExplosionPattern& pattern = bomb->pattern(rig.field);
        rig.at(100, [&] {
            EXPECT_TRUE(bomb->activate(rig.field, 0, HitSource::ID_COMBO, 0));
            EXPECT_EQ(bomb->explodeTime(), k.explodeTime);
            // The clams wait until the last wave of the explosion has hit. For the mine meld they
            // wait for the mine time plus its extra lock when that is later.
            int32_t clams =
                100 + k.explodeTime + BombTrigger::ComputeMaxHitTime(rig.field, pattern);
            if (k.type == BombChip::TYPE_WINGED)
                clams = std::max(clams, 100 + constants->BombMineMineExplodeTime +
                                            constants->ClamMineExtraLockTime);
            EXPECT_EQ(rig.field.clamManager().delayedUntil(), clams);
        });
        // The change to the partner's colour comes with the first explosion, so one tick later the
        // bomb already has the colour of the second.
        rig.at(100 + k.explodeTime + 1, [&] {
            EXPECT_EQ(bomb->getColor(), rig.engine.colors().atIndex(3)) << "the partner's colour";
        });
        rig.finish();
        std::vector<std::string> texts;
        for (const auto& s : spy.seen)
            texts.push_back(s.text);
        EXPECT_EQ(texts, k.explosions);
        ASSERT_EQ(spy.seen.size(), 2u);
        EXPECT_EQ(spy.seen[0].tick, 100 + k.explodeTime);
        EXPECT_EQ(spy.seen[0].missiles, k.missiles) << "the missiles fly before the explosion";
        const int32_t firstTag = spy.seen[0].tag;
        EXPECT_EQ(count(spy, "181 onChipBombChangesColor(BombChip#1, color:3)"), 1);
        if (k.type == BombChip::TYPE_WINGED) {
            // Both in the partner's colour, with the jam the partner stood on.
            EXPECT_EQ(spy.created,
                      (std::vector<std::string>{
                          "cell 1,1 type 0 colour 3 order 0/2 hit 10/8/17 origin - from match",
                          "cell 1,1 type 0 colour 3 order 1/2 hit 10/8/17 origin - from match",
                      }));
            // Both missiles share the tag of the first explosion.
            EXPECT_EQ(spy.tags, (std::vector<int32_t>{firstTag, firstTag}));
        }
    }
}

TEST(BombChipTest, ASpentBombThatFallsExplodesAgainWhereItLandedWithThatCellsFlags) {
    ChipRig rig(1, 4);
    ExplosionSpy spy;
    spy.engine = &rig.engine;
    rig.engine.setListener(&spy);
    BombChip* bomb = bombIn(rig, 0, 0, 1);
    // The jam lies under the starting cell alone, so the flags show which cell each explosion
    // read: 1 at (0,0) and 0 at (0,3).
    jamUnder(rig, 0, 0);
    const int32_t e = rig.constants.BombExplodeTime;
    rig.at(100, [&] { bomb->activate(rig.field, 0, HitSource::ID_MATCH, 0); });
    // One tick after the explosion the spent bomb may fall; before that it holds its place.
    rig.at(100 + e + 1, [&] {
        ASSERT_TRUE(bomb->isReadyToFall());
        bomb->startFall(rig.field, *rig.cell(0, 3));
    });
    rig.finish();
    ASSERT_EQ(spy.seen.size(), 2u);
    EXPECT_EQ(spy.seen[0].text, "cell 0,0 Bomb mask 2 flags 1 id 1");
    EXPECT_EQ(spy.seen[1].text, "cell 0,3 Bomb mask 2 flags 0 id 1");
}

TEST(BombChipTest, SpentBombsExplodeAgainStaggeredInShuffledCellOrder) {
    ChipRig rig(1, 5);
    ExplosionSpy spy;
    spy.engine = &rig.engine;
    rig.engine.setListener(&spy);
    const int32_t e = rig.constants.BombExplodeTime;
    const int32_t step = rig.constants.PostExplodeDelay;
    const int32_t columns[] = {0, 2, 4};
    // The three bombs get colours 0, 1 and 2 and are all activated at tick 100, so their first
    // explosions coincide.
    BombChip* bombs[3];
    for (int i = 0; i < 3; ++i)
        bombs[i] = bombIn(rig, 0, columns[i], i);
    rig.at(100, [&] {
        for (BombChip* bomb : bombs)
            EXPECT_TRUE(bomb->activate(rig.field, 0, HitSource::ID_MATCH, 0));
    });
    rig.finish();
    ASSERT_EQ(spy.seen.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(spy.seen[static_cast<size_t>(i)].tick, 100 + e) << i;
    // The second round: one post-turn pass, each spent bomb at its step of the shuffled order.
    int32_t postTurn = spy.seen[3].tick - e;
    // The bomb with delay step 0 explodes first, so the smallest of the three ticks gives the
    // start of the pass.
    for (size_t i = 3; i < 6; ++i)
        postTurn = std::min(postTurn, spy.seen[i].tick - e);
    std::vector<std::string> got;
    for (size_t i = 3; i < 6; ++i)
        got.push_back(spy.seen[i].text.substr(0, 8) + " at +" +
                      std::to_string(spy.seen[i].tick - e - postTurn));
    std::vector<std::string> expected;
    // Goes through the steps in time order. With the steps 0, 2 and 1 for columns 0, 2 and 4, the
    // expected order is column 0 at +0, column 4 at one delay and column 2 at two delays.
    for (int32_t s = 0; s < 3; ++s) {
        for (int i = 0; i < 3; ++i) {
            if (kSteps024[i] == s)
                expected.push_back("cell 0," + std::to_string(columns[i]) + " at +" +
                                   std::to_string(s * step));
        }
    }
    EXPECT_EQ(got, expected);
}

TEST(BombChipTest, TheSplashActivatesABombThatStillExplodesTwice) {
    ChipRig rig(1, 1);
    ExplosionSpy spy;
    spy.engine = &rig.engine;
    rig.engine.setListener(&spy);
    BombChip* bomb = bombIn(rig, 0, 0, 0);
    EXPECT_TRUE(rig.field.needValeSplash());
    rig.field.valeSplash();
    EXPECT_EQ(bomb->state(), BombChip::STATE_ACTIVATED);
    // A bomb set off by the splash has no hard lock, unlike one that was melded.
    EXPECT_FALSE(bomb->hardLock());
    rig.finish();
    EXPECT_EQ(spy.seen.size(), 2u);
    // Two explosions, but one destruction: the bomb survives the first.
    EXPECT_EQ(count(spy, "44 onChipDestroyed(Chip#1, bomb)"), 1);
}

TEST(BombChipTest, LeavingTheFrameResetsAnIdleBomb) {
    ChipRig rig;
    BombChip* bomb = bombIn(rig, 0, 0, 0);
    BombChip* partner = bombIn(rig, 0, 1, 4);
    // The meld gives the bomb another type and a second colour, so the checks below have something
    // to see undone. The bomb is never activated.
    bomb->meldWithBomb(*partner);
    bomb->onLeaveActiveFrame();
    EXPECT_EQ(bomb->type(), BombChip::TYPE_NORMAL);
    EXPECT_EQ(bomb->secondColor(), nullptr);
    // The addresses are compared: the bomb must use the very pattern object that the constants
    // hold for a plain bomb.
    EXPECT_EQ(&bomb->pattern(rig.field), rig.constants.Bomb.get());
}

}  // namespace
