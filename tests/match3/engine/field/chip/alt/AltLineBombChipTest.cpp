/*
 * Sets off the alternate line and bomb chips on a 3x3 ChipRig board and checks how the alternate
 * chips are rebuilt from a saved record. One table of cases drives both chips: fire() sets off the
 * chip in cell 1,1 at tick 100, and the same callback checks its state, tag, lock and clam delay.
 * Further callbacks sit a tick beside the expected times. rig.finish() then plays the board out,
 * and only afterwards are the spies' arrows, explosions and transcript compared, so values needed
 * there, such as the tag, are copied out beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/SingularitySpy.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"
#include "utils/ObjectUtil.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The game's constants with the times these chips read made distinct, so that a chip reading
// the wrong one shows.
std::unique_ptr<EngineConstants> distinctConstants() {
    // Parsed anew on every call, so the changed times stay within one case. The tests declare the
    // result before the rig, which means it is destroyed after the rig.
    auto k = parseGameConstants();
    k->LineExplodeTime = 2100;
    k->LineLineExplodeTime = 2200;
    k->BombLineExplodeTime = 2300;
    k->AltBombExplodeTime = 2400;
    k->AltBombBombExplodeTime = 2600;
    k->LineDecayTime = 700;
    k->AltBombDecayTime = 900;
    k->ArrowLockTime = 450;
    k->ClamLineExtraLockTime = 130;
    return k;
}

// The arrows chips spawn as "cell side type mask hit-id tag".
struct ArrowSpy : SingularitySpy {
    using SingularitySpy::SingularitySpy;
    void onChipSpawnsArrow(Chip* chip, EngineCell* cell, ArrowTrigger* arrow) override {
        // The fields are turned into text inside the callback, so the comparison after
        // rig.finish() does not need the arrow object to exist any longer.
        SingularitySpy::onChipSpawnsArrow(chip, cell, arrow);
        arrows.push_back(std::to_string(cell->row) + "," + std::to_string(cell->column) + " " +
                         std::string(arrow->side->id) + " " + std::to_string(arrow->type) + " " +
                         std::to_string(arrow->colorMask) + " " +
                         std::to_string(arrow->hitSource->sourceId) + " " +
                         std::to_string(arrow->hitSource->tag));
    }
    std::vector<std::string> arrows;
};

enum class Fire { Hit, SuperchargeHit, Swap, Tap, Meld, Splash };

// The tick at which the chip is set off. With LineExplodeTime 2100 a hit line fires at 100 + 2100
// = 2200, a line melded with a line at 100 + 2200 = 2300.
constexpr int32_t kTick = 100;
// Both the step of the splash queue and the delay expected of a splash: a line then fires at 100 +
// 400 + 2100 = 2600, a bomb at 100 + 400 + 2400 = 2900.
constexpr int32_t kSplashStep = 400;

// Fires the chip in cell 1,1 the way the case says; the meld takes a partner of the chip's
// own kind.
void fire(ChipRig& rig, Chip& chip, Fire how) {
    Field& field = rig.field;
    EngineCell* cell = rig.cell(1, 1);
    switch (how) {
        case Fire::Hit:
        case Fire::SuperchargeHit: {
            // The two hits carry different tags, 7 for the supercharge and 5 for the match. The
            // line test expects 7 to be taken over and 5 to be replaced by another tag, so the
            // source id decides which tag counts.
            const bool charged = how == Fire::SuperchargeHit;
            HitSource* hit =
                HitSource::Make(charged ? HitSource::ID_SUPERCHARGE_OMNI_HIT : HitSource::ID_MATCH,
                                0, charged ? 7 : 5, 0, cell);
            field.doSingleCellHit(cell, hit);
            hit->dispose();
            break;
        }
        case Fire::Swap:
            // A swap time of 300 is passed, yet the swap case expects a delay of 0: the explosion
            // time of these chips counts from the start of the swap, not from its end.
            chip.onStartSwap(field, rig.cell(1, 2), cell, nullptr, true, 300);
            break;
        case Fire::Tap:
            // A tap is a swap whose two cells are the same.
            chip.onStartSwap(field, cell, cell, nullptr, true, 0);
            break;
        case Fire::Meld:
            // Whatever is not a line is cast to a bomb unchecked in the other branch, so fire()
            // must be given one of these two kinds.
            if (auto* line = dynamic_cast<AltLineChip*>(&chip)) {
                AltLineChip* partner = AltLineChip::Make(field, Direction::Vertical);
                line->meldWithLine(field, *partner);
                // The partner was not put into a cell, so it is released here by hand. That
                // happens before the activation, so the chip itself has to hold what the meld
                // changed.
                partner->dispose();
            } else {
                AltBombChip* partner = AltBombChip::Make(field);
                static_cast<AltBombChip&>(chip).meldWithBomb(field, *partner);
                partner->dispose();
            }
            chip.activate(field, 0, HitSource::ID_COMBO, 0);
            break;
        case Fire::Splash: {
            PostTurnQueue queue(field);
            queue.reset(kSplashStep);
            // Uses up the first delay of the queue, so that the chip gets the next one, a step of
            // 400 later, which is what the splash case expects.
            queue.takeNextDelay();
            chip.valeSplash(field, queue);
            break;
        }
    }
}

struct Case {
    const char* name;
    Fire how;
    // 0 for a fresh tag of the field, else the tag the effect must carry.
    int32_t tag;
    // Whether the activation takes the hard lock. Where it does, the clams must be held back too;
    // otherwise delayedUntil() must stay 0.
    bool hardLock;
    // Ticks between the firing and the start of the explosion time.
    int32_t delay;
};

// The moves (swap, tap and meld) expect the hard lock, the hits and the splash do not. Both chips
// run through the same rows, so a change here changes what is demanded of the line and of the
// bomb.
const Case kCases[] = {
    {"hit", Fire::Hit, 0, false, 0},  {"supercharge hit", Fire::SuperchargeHit, 7, false, 0},
    {"swap", Fire::Swap, 0, true, 0}, {"tap", Fire::Tap, 0, true, 0},
    {"meld", Fire::Meld, 0, true, 0}, {"splash", Fire::Splash, 0, false, kSplashStep},
};

TEST(AltLineChipTest, FiresItsArrowsAndDecaysWhenHitSwappedTappedMeldedOrSplashed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto k = distinctConstants();
        ChipRig rig(3, 3, *k);
        ArrowSpy spy(rig.engine);
        AltLineChip* line = AltLineChip::Make(rig.field, Direction::Horizontal);
        rig.cell(1, 1)->putChip(rig.field, line);
        EXPECT_EQ(line->getColor(), nullptr);
        EXPECT_EQ(line->getKind(), &ChipKind::AltLine);
        const bool meld = c.how == Fire::Meld;
        const int32_t explode = meld ? k->LineLineExplodeTime : k->LineExplodeTime;
        const int32_t fireAt = kTick + c.delay + explode;
        int32_t tag = 0;
        rig.at(kTick, [&] {
            fire(rig, *line, c.how);
            EXPECT_EQ(line->state(), AltLineChip::STATE_ACTIVATED);
            EXPECT_EQ(line->type(), meld ? AltLineChip::TYPE_CROSS : AltLineChip::TYPE_NORMAL);
            EXPECT_EQ(line->explodeTime(), explode);
            EXPECT_EQ(line->hardLock(), c.hardLock);
            // Read while the chip is still on the board; the comparison that needs it runs after
            // the chip's destruction.
            tag = line->explosionTag();
            EXPECT_NE(tag, 0);
            if (c.tag != 0) {
                EXPECT_EQ(tag, c.tag);
            } else {
                EXPECT_NE(tag, 5) << "a match hit's tag is not kept";
            }
            // With the hard lock the clams wait until the arrows have had their longest flight,
            // plus 130 ticks. For a swap that is 2200 + flight time + 130.
            EXPECT_EQ(rig.field.clamManager().delayedUntil(),
                      c.hardLock ? fireAt + ArrowTrigger::ComputeMaxFlightTime(rig.field) +
                                       k->ClamLineExtraLockTime
                                 : 0);
            EXPECT_FALSE(line->isReactive());
            EXPECT_FALSE(line->isReadyToFall());
            EXPECT_FALSE(line->canLeaveActiveFrame());
            EXPECT_FALSE(line->activate(rig.field, 0, HitSource::ID_COMBO, 0))
                << "a second activation is refused";
        });
        // The checks stand one tick before and one tick after the firing, so they do not depend on
        // the order of work within the firing tick itself.
        rig.at(fireAt - 1, [&] { EXPECT_TRUE(spy.arrows.empty()); });
        // For a hit the decay is due at 2200 + 700 = 2900, counted from the explosion and not from
        // the hit.
        rig.at(fireAt + 1, [&] {
            EXPECT_EQ(line->getDecayTimestamp(), fireAt + k->LineDecayTime)
                << "the decay shares the arrows' tick";
        });
        rig.finish();
        const std::string tail = " 4 0 23 " + std::to_string(tag);
        // The arrows along the line's own axis come first; the cross adds the other axis behind
        // them, with the same type and the same tag.
        std::vector<std::string> arrows = {"1,1 left" + tail, "1,1 right" + tail};
        if (meld) {
            arrows.push_back("1,1 top" + tail);
            arrows.push_back("1,1 bottom" + tail);
        }
        EXPECT_EQ(spy.arrows, arrows);
        const std::vector<std::string> events = spy.linesWith(
            {"onChipTriggersEvent", "onChipSpawnsArrow", "onChipDestroyed(Chip#1", "onChipProcs"});
        std::vector<std::string> expected = {
            "43 onChipProcs(Chip#1)",
            "23 onChipTriggersEventBegin(Chip#1, (chipevent:prealtlineExplosion))",
            "24 onChipTriggersEventEnd()",
            "23 onChipTriggersEventBegin(Chip#1, (chipevent:altLineExplosion))"};
        // The spawns belong between the begin and the end of the altLineExplosion event and are
        // numbered in spawning order, two for a normal line and four for a cross.
        for (size_t i = 0; i < arrows.size(); ++i)
            expected.push_back("28 onChipSpawnsArrow(Chip#1, EngineCell#1, ArrowTrigger#" +
                               std::to_string(i + 1) + ")");
        // The first entry closes the explosion event; the destruction is then reported inside the
        // decay event.
        for (const char* line : {"24 onChipTriggersEventEnd()",
                                 "23 onChipTriggersEventBegin(Chip#1, (chipevent:altLineDecay))",
                                 "44 onChipDestroyed(Chip#1, line)", "24 onChipTriggersEventEnd()"})
            expected.push_back(line);
        EXPECT_EQ(events, expected);
    }
}

// The meld with a bomb changes the arrow type from 4 to 5 and fires along both axes, here with top
// and bottom first because the line is vertical. The bomb is disposed of before the activation.
TEST(AltLineChipTest, MeldedWithABombItFiresLargeArrowsAlongBothAxes) {
    auto k = distinctConstants();
    ChipRig rig(3, 3, *k);
    ArrowSpy spy(rig.engine);
    AltLineChip* line = AltLineChip::Make(rig.field, Direction::Vertical);
    rig.cell(1, 1)->putChip(rig.field, line);
    int32_t tag = 0;
    rig.at(kTick, [&] {
        AltBombChip* bomb = AltBombChip::Make(rig.field);
        line->meldWithBomb(rig.field, *bomb);
        bomb->dispose();
        line->activate(rig.field, 0, HitSource::ID_COMBO, 0);
        EXPECT_EQ(line->type(), AltLineChip::TYPE_LARGE);
        EXPECT_EQ(line->explodeTime(), k->BombLineExplodeTime);
        EXPECT_TRUE(line->hardLock());
        tag = line->explosionTag();
    });
    rig.finish();
    const std::string tail = " 5 0 23 " + std::to_string(tag);
    EXPECT_EQ(spy.arrows, (std::vector<std::string>{"1,1 top" + tail, "1,1 bottom" + tail,
                                                    "1,1 left" + tail, "1,1 right" + tail}));
}

TEST(AltBombChipTest, ExplodesAroundItsCellWhenHitSwappedTappedMeldedOrSplashed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto k = distinctConstants();
        ChipRig rig(3, 3, *k);
        SingularitySpy spy(rig.engine);
        AltBombChip* bomb = AltBombChip::Make(rig.field);
        rig.cell(1, 1)->putChip(rig.field, bomb);
        const bool meld = c.how == Fire::Meld;
        const int32_t explode = meld ? k->AltBombBombExplodeTime : k->AltBombExplodeTime;
        // Compared by address further down, so the explosion has to use this very pattern object
        // and not merely an equal one.
        const ExplosionPattern* pattern = meld ? k->AltBombBomb.get() : k->AltBomb.get();
        const int32_t fireAt = kTick + c.delay + explode;
        int32_t tag = 0;
        rig.at(kTick, [&] {
            fire(rig, *bomb, c.how);
            EXPECT_EQ(bomb->state(), AltBombChip::STATE_ACTIVATED);
            EXPECT_EQ(bomb->type(), meld ? AltBombChip::TYPE_SUPER : AltBombChip::TYPE_NORMAL);
            EXPECT_EQ(bomb->explodeTime(), explode);
            EXPECT_EQ(bomb->hardLock(), c.hardLock);
            tag = bomb->explosionTag();
            if (c.tag != 0) {
                EXPECT_EQ(tag, c.tag);
            }
            // The hard lock holds the clams for the longest hit time of the pattern in use; unlike
            // the line, the bomb adds no extra time on top.
            EXPECT_EQ(
                rig.field.clamManager().delayedUntil(),
                c.hardLock ? fireAt + BombTrigger::ComputeMaxHitTime(rig.field, *pattern) : 0);
            EXPECT_FALSE(bomb->canSwap());
            EXPECT_FALSE(bomb->isReadyToFall());
            EXPECT_FALSE(bomb->activate(rig.field, 0, HitSource::ID_COMBO, 0));
        });
        // One tick after the delay has run out the cell is already locked past the explosion:
        // until 100 + 2400 + ExplosionLockTime for a hit, and 400 later for a splash.
        rig.at(kTick + c.delay + 1, [&] {
            EXPECT_EQ(rig.cell(1, 1)->releaseTimestamp,
                      kTick + c.delay + explode + k->ExplosionLockTime)
                << "the explosion lock of the pre-explosion";
        });
        rig.finish();
        ASSERT_EQ(spy.explosions.size(), 1u);
        const SingularitySpy::Explosion& e = spy.explosions[0];
        EXPECT_EQ(e.tick, fireAt);
        EXPECT_EQ(e.cell, rig.cell(1, 1));
        EXPECT_EQ(e.pattern, pattern);
        EXPECT_EQ(e.tag, tag);
        EXPECT_EQ(e.colorMask, 0);
        EXPECT_EQ(e.hitSourceId, HitSource::ID_ALT_BOMB);
        EXPECT_EQ(spy.count("prealtbombExplosion"), 1);
        EXPECT_EQ(spy.count("altBombExplosion"), 1);
        EXPECT_EQ(spy.count("onChipDestroyed(Chip#1, bomb)"), 1);
        EXPECT_EQ(rig.cell(1, 1)->incomingChip, nullptr);
    }
}

// A snapshot keeps the id and, for the line, its direction; a record without "dir" is a
// horizontal line.
TEST(AltBonusChipTest, SnapshotsRebuildTheChipsFromTheirIds) {
    const struct {
        const char* record;
        const char* id;
        // Null for chips without a direction, which also skips the cast to AltLineChip and the
        // saving.
        const Direction* direction;
    } cases[] = {
        {R"({"dir":false})", "altline", &Direction::Vertical},
        {R"({"dir":true})", "altline", &Direction::Horizontal},
        {R"({})", "altline", &Direction::Horizontal},
        {R"({})", "altbomb", nullptr},
        {R"({})", "altomni", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.record);
        ChipRig rig;
        kestrel::ReadObject read;
        read.setSource(kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(c.record)));
        Chip* chip = engine::ChipRegistry::Make(rig.engine, c.id, read);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->getID(), c.id);
        if (c.direction) {
            EXPECT_EQ(static_cast<AltLineChip*>(chip)->direction(), c.direction);
            kestrel::ByteArray out;
            kestrel::StorePrettyJSON store;
            store.begin(out);
            chip->save(store);
            store.finalize();
            // Horizontal is written as true and vertical as false, so a line read from an empty
            // record is saved with an explicit true.
            EXPECT_NE(out.toString().find(c.direction == &Direction::Horizontal ? "\"dir\":true"
                                                                                : "\"dir\":false"),
                      std::string::npos)
                << out.toString();
        }
        // The chip was not put into a cell, so the test has to release it.
        chip->dispose();
    }
}

}  // namespace
