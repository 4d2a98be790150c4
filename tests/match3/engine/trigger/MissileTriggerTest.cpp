/*
 * Runs missiles on a small fake board and compares the engine's listener reports with exact ticks.
 * A callback scheduled at the launch tick creates the missiles, later callbacks call setTarget on
 * the pointers the spy has collected, and finish() lets the flights end. Targets are set once the
 * missile's own first choice is behind it, so that choice can't come later and get in the way.
 * Reservations are kept in the launcher's lock state as well as on the missile, so tests look at
 * both sides. The last test works on the locks directly, without a missile.
 */
#include "match3/engine/trigger/MissileTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/EventTriggerTick.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/MissileTargetLock.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

constexpr int32_t kLaunch = 100;
// Tests that set targets themselves do it after the missile's own first choice.
const int32_t kAim = kLaunch + gameConstants().MissileDelay + 1;
// The same for the missiles that choose one tick after the launch.
constexpr int32_t kAimAtOnce = kLaunch + 2;

// The missiles' reports with what each spawned and where each hit.
struct FlightSpy : MissileSpy {
    // In creation order, so missiles[i] goes with created[i] and tags[i]. It stays empty until the
    // launch tick has run, which is why the callbacks look the missile up inside themselves.
    std::vector<MissileTrigger*> missiles;
    std::vector<std::string> spawned;

    // The base call keeps the text log and the created list going; without it count() and lines()
    // would miss these reports.
    void onMissileCreated(MissileTrigger* missile, int32_t order, int32_t total) override {
        MissileSpy::onMissileCreated(missile, order, total);
        missiles.push_back(missile);
    }
    void onMissileSpawnsArrow(MissileTrigger* missile, EngineCell* cell,
                              ArrowTrigger* arrow) override {
        MissileSpy::onMissileSpawnsArrow(missile, cell, arrow);
        // The arrow's id and flags sit in its HitSource, while an explosion has them as plain
        // members. " hard" is added only for a hard lock, so an expected text without it also
        // asserts that there is none.
        spawned.push_back("arrow " + std::string(arrow->side->id) + " type " +
                          std::to_string(arrow->type) + " mask " +
                          std::to_string(arrow->colorMask) + " id " +
                          std::to_string(arrow->hitSource->sourceId) + " flags " +
                          std::to_string(arrow->hitSource->flags) + " tag " +
                          std::to_string(arrow->tag) + (arrow->hardLock ? " hard" : ""));
    }
    void onMissileSpawnsExplosion(MissileTrigger* missile, EngineCell* cell,
                                  BombTrigger* explosion) override {
        MissileSpy::onMissileSpawnsExplosion(missile, cell, explosion);
        spawned.push_back("explosion " + explosion->pattern->id() + " mask " +
                          std::to_string(explosion->colorMask) + " id " +
                          std::to_string(explosion->hitSourceId) + " flags " +
                          std::to_string(explosion->hitFlags) + " tag " +
                          std::to_string(explosion->tag));
    }
};

struct Flight {
    explicit Flight(int32_t rows = 1, int32_t columns = 4) : rig(rows, columns) {
        rig.engine.setListener(&spy);
    }
    // Colours the chip before putting it into the cell. A test that extracts the chip again has to
    // dispose of it.
    NormalChip* chipAt(int32_t row, int32_t column, int32_t color = 1) {
        NormalChip* chip = NormalChip::Make(rig.field);
        chip->withColor(rig.engine.colors().atIndex(color));
        rig.cell(row, column)->putChip(rig.field, chip);
        return chip;
    }
    // Launches from (0, 0) at kLaunch with a hit of the given flags.
    void launch(int32_t count, int32_t type, bool fromMatch = false, int32_t flags = 0) {
        // This only schedules: nothing exists until the rig reaches tick 100, long after launch()
        // has returned, so the arguments are captured by value.
        rig.at(kLaunch, [this, count, type, fromMatch, flags] {
            EngineCell* from = rig.cell(0, 0);
            // Tag 7 is a marker: tests find it again on the created missile and check that the
            // arrival uses another one.
            HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 0, 7, flags, from);
            const EngineColor* a = rig.engine.colors().atIndex(2);
            const EngineColor* b = rig.engine.colors().atIndex(3);
            MissileLauncher& launcher = rig.field.missileLauncher();
            // Any count other than 1 or 2 takes the three-missile call. It gets two colours for
            // three missiles; the salvo test expects them as 2, 3, 2.
            if (count == 1)
                launcher.launch1(from, type, a, *hit, fromMatch);
            else if (count == 2)
                launcher.launch2(from, type, a, b, *hit, fromMatch);
            else
                launcher.launch3(from, type, a, b, *hit, fromMatch);
            // Given up as soon as the launch returns, long before an arrival. The twin test checks
            // that each missile has a hit of its own.
            hit->dispose();
        });
    }
    // The pending steps of the missile as "code@tick", earliest first.
    static std::vector<std::string> steps(const MissileTrigger* m) {
        // Each step goes to the front of the result, so the order of the missile's linked list is
        // reversed and the step at firstTick comes out last. With nothing planned firstTick is
        // null and the result is empty. The text carries the layer too, as in "0@101 layer 50".
        std::vector<std::string> out;
        for (const EventTriggerTick* t = m->firstTick; t; t = t->next)
            out.insert(out.begin(), std::to_string(t->id) + "@" +
                                        std::to_string(t->getTimestamp()) + " layer " +
                                        std::to_string(t->getLayer()));
        return out;
    }
    // Returned by value, with one entry per lock: a cell aimed at by two locks is listed twice.
    std::vector<EngineCell*> targeted() const {
        return rig.field.missileLauncher().locks.targetedCells;
    }
    // The lines from the first onMissileHitBegin to the first onMissileHitEnd.
    std::vector<std::string> hitLines() const {
        // Collecting starts before the begin line is pushed and stops after the end line is, so
        // both are in the result. Clock lines between them are dropped, which keeps the indices
        // used by the tests stable, and a second hit is never reached.
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& l : spy.lines()) {
            if (l.rfind("99 ", 0) == 0)
                in = true;
            if (in && l.find("onTimestamp") == std::string::npos)
                out.push_back(l);
            if (l.rfind("100 ", 0) == 0)
                break;
        }
        return out;
    }

    ChipRig rig;
    FlightSpy spy;
};

// Missile i chooses at kLaunch + MissileDelay + i * MissileExtraDelay, so the third waits two
// extra delays. The first half checks this plan right after the launch, the second checks in the
// log when the choices were reported.
TEST(MissileTriggerTest, ASalvoChoosesItsTargetsOneAfterAnotherAtItsLaunchDelays) {
    Flight f;
    f.launch(3, MissileTrigger::TYPE_NORMAL);
    // Stops while the first steps are still pending; after finish() there would be none left to
    // read.
    f.rig.runUntil(kLaunch + 1);
    const EngineConstants& c = f.rig.constants;
    EXPECT_EQ(f.spy.created, (std::vector<std::string>{
                                 "cell 0,0 type 0 colour 2 order 0/3 hit 10/0/16 origin 0,0",
                                 "cell 0,0 type 0 colour 3 order 1/3 hit 10/0/16 origin 0,0",
                                 "cell 0,0 type 0 colour 2 order 2/3 hit 10/0/16 origin 0,0",
                             }));
    ASSERT_EQ(f.spy.missiles.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t at = kLaunch + c.MissileDelay + i * c.MissileExtraDelay;
        EXPECT_EQ(Flight::steps(f.spy.missiles[i]),
                  (std::vector<std::string>{"0@" + std::to_string(at) + " layer 50"}))
            << i;
        EXPECT_EQ(f.spy.tags[i], 7);
    }
    EXPECT_EQ(f.spy.count("101 onMissileCreated"), 3);
    EXPECT_EQ(f.spy.count("101 onMissileCreated(MissileTrigger#3, 2, 3)"), 1);
    f.rig.finish();
    std::vector<std::string> launched;
    std::string tick;
    // Report lines have no time of their own, so the last clock line seen dates the launch reports
    // that follow it.
    for (const std::string& l : f.spy.lines()) {
        if (l.rfind("4 onTimestamp", 0) == 0)
            tick = l;
        else if (l.rfind("102 ", 0) == 0)
            launched.push_back(tick + " " + l);
    }
    const auto at = [&](int32_t t, int32_t n) {
        return "4 onTimestamp(" + std::to_string(t) + ") 102 onMissileLaunched(MissileTrigger#" +
               std::to_string(n) + ")";
    };
    const int32_t first = kLaunch + c.MissileDelay;
    EXPECT_EQ(launched, (std::vector<std::string>{at(first, 1), at(first + c.MissileExtraDelay, 2),
                                                  at(first + 2 * c.MissileExtraDelay, 3)}));
}

// A missile that finds nothing plans no second try. It has no steps left but stays among the
// running triggers, so finish() returns with both still there and the reset clears them.
TEST(MissileTriggerTest, AMissileWithoutATargetStaysIdleUntilTheReset) {
    Flight f;
    // The missiles have to exist before the frame is moved away, and their choice has to come
    // after it. One tick after the launch lies between the two.
    f.launch(2, MissileTrigger::TYPE_NORMAL);
    // No active cell is left to aim at.
    f.rig.at(kLaunch + 1, [&] { f.rig.field.setActiveFrame(0, 10, 0, 10); });
    f.rig.finish();
    EXPECT_EQ(f.spy.count("onMissileLaunched"), 0);
    EXPECT_EQ(f.spy.count("onMissileHit"), 0);
    ASSERT_EQ(runningMissiles(f.rig.field).size(), 2u);
    for (const MissileTrigger* m : runningMissiles(f.rig.field))
        EXPECT_EQ(m->firstTick, nullptr);
    EXPECT_TRUE(f.targeted().empty());
    f.rig.field.reset();
    EXPECT_TRUE(runningMissiles(f.rig.field).empty());
}

TEST(MissileTriggerTest, TheAlternateLineAndBombMissilesChooseOneTickAfterTheLaunch) {
    for (int32_t type : {MissileTrigger::TYPE_ALT_NORMAL, MissileTrigger::TYPE_ALT_LINE_H,
                         MissileTrigger::TYPE_ALT_LINE_V, MissileTrigger::TYPE_ALT_BOMB}) {
        SCOPED_TRACE(type);
        Flight f;
        f.launch(2, type);
        // A step due at kLaunch + 1 is still pending when runUntil(kLaunch + 1) returns, which
        // lets the checks below read it.
        f.rig.runUntil(kLaunch + 1);
        const EngineConstants& c = f.rig.constants;
        // The plain alternate type is the counter-case: its delay still grows with the order,
        // while the line and bomb types choose at tick 101 whatever their order is.
        const bool instant = type != MissileTrigger::TYPE_ALT_NORMAL;
        ASSERT_EQ(f.spy.missiles.size(), 2u);
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t at = kLaunch + (instant ? 1 : c.MissileDelay + i * c.MissileExtraDelay);
            EXPECT_EQ(Flight::steps(f.spy.missiles[i]),
                      (std::vector<std::string>{"0@" + std::to_string(at) + " layer 50"}));
            EXPECT_EQ(f.spy.missiles[i]->type, type);
        }
    }
}

// Two ordered missiles become four, with the orders 0, 0, 1, 1 and a total that stays 2. The order
// therefore doesn't identify a single missile when the boost is on.
TEST(MissileTriggerTest, TheDoubleFlyBoostLaunchesATwinWithTheSameOrderAndDelay) {
    Flight f;
    f.rig.engine.prelevelBoost().doubledFlies = true;
    f.launch(2, MissileTrigger::TYPE_NORMAL);
    f.rig.runUntil(kLaunch + 1);
    // Compares the whole log, so an extra report up to tick 101 fails the test as well.
    EXPECT_EQ(f.spy.lines(), (std::vector<std::string>{
                                 "4 onTimestamp(100)",
                                 "101 onMissileCreated(MissileTrigger#1, 0, 2)",
                                 "101 onMissileCreated(MissileTrigger#2, 0, 2)",
                                 "101 onMissileCreated(MissileTrigger#3, 1, 2)",
                                 "101 onMissileCreated(MissileTrigger#4, 1, 2)",
                                 "4 onTimestamp(101)",
                             }));
    ASSERT_EQ(f.spy.missiles.size(), 4u);
    EXPECT_EQ(Flight::steps(f.spy.missiles[0]), Flight::steps(f.spy.missiles[1]));
    EXPECT_EQ(Flight::steps(f.spy.missiles[2]), Flight::steps(f.spy.missiles[3]));
    EXPECT_EQ(f.spy.missiles[1]->color, f.spy.missiles[0]->color);
    EXPECT_EQ(f.spy.missiles[3]->color, f.spy.missiles[2]->color);
    EXPECT_NE(f.spy.missiles[0]->hitSource, f.spy.missiles[1]->hitSource) << "a copy each";
}

// Follows one flight from setTarget to the arrival. In the step texts 0 is the first choice, 2 the
// half-way search and 1 the arrival. Coming from a match changes only what is expected of the
// clams.
TEST(MissileTriggerTest, ASetTargetCapturesReservesPlansBothStepsAndTheArrivalHitsTheChip) {
    for (bool fromMatch : {false, true}) {
        SCOPED_TRACE(fromMatch);
        Flight f;
        NormalChip* chip = f.chipAt(0, 3);
        f.launch(1, MissileTrigger::TYPE_NORMAL, fromMatch);
        EngineCell* target = f.rig.cell(0, 3);
        // Longer than the missile's own first flight, so its clam delay is the later one.
        const int32_t fly = 30001;
        f.rig.at(kAim, [&] {
            MissileTrigger* m = f.spy.missiles.at(0);
            // Capture, reservation and both steps are in place when setTarget returns, so they can
            // be checked in the same callback.
            m->setTarget(target, chip, nullptr, fly);
            EXPECT_TRUE(chip->isCaptured());
            EXPECT_EQ(m->target, target);
            EXPECT_EQ(m->flyTime, fly);
            ASSERT_NE(m->lock, nullptr);
            EXPECT_EQ(m->lock->cell, target);
            EXPECT_EQ(f.targeted(), std::vector<EngineCell*>{target});
            EXPECT_EQ(Flight::steps(m), (std::vector<std::string>{
                                            "2@" + std::to_string(kAim + fly / 2) + " layer 100",
                                            "1@" + std::to_string(kAim + fly) + " layer 100",
                                        }));
        });
        // The half-way search finds nothing better: the same reservation stands again.
        f.rig.at(kAim + fly / 2 + 1, [&] {
            // One entry, not two: a search that booked the cell again without releasing the first
            // lock would list it twice.
            EXPECT_EQ(f.targeted(), std::vector<EngineCell*>{target});
            EXPECT_EQ(f.spy.count("onMissileLaunched"), 2) << "its own choice, then this one";
        });
        f.rig.finish();
        // For this type the clams are held back only after a match, counted from the arrival;
        // otherwise the value stays 0.
        EXPECT_EQ(f.rig.field.clamManager().delayedUntil(),
                  fromMatch ? kAim + fly + f.rig.constants.ClamToggleDelayFromMissileHit : 0);
        EXPECT_EQ(f.spy.hitCells, std::vector<EngineCell*>{target});
        EXPECT_NE(f.spy.hitTags.at(0), 7) << "a fresh tag at the arrival";
        EXPECT_EQ(f.spy.count("102 onMissileLaunched(MissileTrigger#1)"), 2);
        const std::vector<std::string> hit = f.hitLines();
        ASSERT_GE(hit.size(), 2u);
        EXPECT_EQ(hit.front().rfind("99 onMissileHitBegin(MissileTrigger#1, EngineCell#", 0), 0u);
        EXPECT_EQ(hit.back(), "100 onMissileHitEnd()");
        EXPECT_EQ(f.spy.count("onChipDestroyed(Chip#1"), 1) << "the chip takes the hit";
        // The arrival gives the reservation back and ends the missile, unlike one without a
        // target, which waits for a reset.
        EXPECT_TRUE(f.targeted().empty());
        EXPECT_TRUE(runningMissiles(f.rig.field).empty());
    }
}

// Half of a one-tick flight is 1 / 2 = 0, so the search is planned for the tick that is already
// running and the arrival for the next one. The hit on (0, 2) shows that this doesn't disturb the
// arrival.
TEST(MissileTriggerTest, AFlightOfOneTickLooksAgainAtOnce) {
    Flight f;
    f.launch(1, MissileTrigger::TYPE_NORMAL);
    f.rig.at(kAim, [&] {
        MissileTrigger* m = f.spy.missiles.at(0);
        // With neither chip nor cover, the bare cell is a valid target.
        m->setTarget(f.rig.cell(0, 2), nullptr, nullptr, 1);
        const std::vector<std::string> steps = Flight::steps(m);
        EXPECT_EQ(steps,
                  (std::vector<std::string>{"2@" + std::to_string(kAim) + " layer 100",
                                            "1@" + std::to_string(kAim + 1) + " layer 100"}));
    });
    f.rig.finish();
    EXPECT_EQ(f.spy.hitCells, std::vector<EngineCell*>{f.rig.cell(0, 2)});
}

// A new target has to undo what the first one set up. A leftover arrival could hit a second time
// at kAim + 3000, and a leftover capture would keep holding the first chip.
TEST(MissileTriggerTest, ASecondTargetWithdrawsTheFirstArrivalCaptureAndReservation) {
    Flight f;
    NormalChip* first = f.chipAt(0, 2);
    NormalChip* second = f.chipAt(0, 3);
    f.launch(1, MissileTrigger::TYPE_NORMAL);
    f.rig.at(kAim, [&] {
        MissileTrigger* m = f.spy.missiles.at(0);
        m->setTarget(f.rig.cell(0, 2), first, nullptr, 3000);
        // Nothing is released by hand between the two calls: setTarget cleans up after the earlier
        // one itself.
        m->setTarget(f.rig.cell(0, 3), second, nullptr, 1000);
        EXPECT_FALSE(first->isCaptured());
        EXPECT_TRUE(second->isCaptured());
        EXPECT_EQ(f.targeted(), std::vector<EngineCell*>{f.rig.cell(0, 3)});
        const std::vector<std::string> steps = Flight::steps(m);
        EXPECT_EQ(std::count(steps.begin(), steps.end(),
                             "1@" + std::to_string(kAim + 3000) + " layer 100"),
                  0);
    });
    f.rig.finish();
    EXPECT_EQ(f.spy.hitCells, std::vector<EngineCell*>{f.rig.cell(0, 3)});
    // The missile's own choice and the two calls above each report a launch.
    EXPECT_EQ(f.spy.count("onMissileLaunched"), 3);
}

// The missile follows its chip rather than the cell: target, lock and booked cell change together
// when the chip falls from (0, 2) to (0, 3).
TEST(MissileTriggerTest, ATargetChipThatFallsMovesTheReservationAndTheHit) {
    Flight f;
    NormalChip* chip = f.chipAt(0, 2);
    f.launch(1, MissileTrigger::TYPE_NORMAL);
    MissileTrigger* m = nullptr;
    f.rig.at(kAim, [&] {
        m = f.spy.missiles.at(0);
        m->setTarget(f.rig.cell(0, 2), chip, nullptr, 5000);
    });
    f.rig.at(kAim + 1, [&] { chip->startFall(f.rig.field, *f.rig.cell(0, 3)); });
    // Between the half-way search at kAim + 2500 and the arrival at kAim + 5000, so the new target
    // has outlasted that search too.
    f.rig.at(kAim + 4000, [&] {
        EXPECT_EQ(chip->currentCell, f.rig.cell(0, 3));
        EXPECT_EQ(m->target, f.rig.cell(0, 3));
        EXPECT_EQ(m->lock->cell, f.rig.cell(0, 3));
        EXPECT_EQ(f.targeted(), std::vector<EngineCell*>{f.rig.cell(0, 3)});
    });
    f.rig.finish();
    EXPECT_EQ(f.spy.hitCells, std::vector<EngineCell*>{f.rig.cell(0, 3)});
    EXPECT_TRUE(f.targeted().empty());
}

// Losing the chip is not losing the target. The missile clears its chip pointer, which would
// otherwise dangle, and keeps the cell, the reservation and the arrival.
TEST(MissileTriggerTest, ADestroyedTargetChipLeavesTheMissileFlyingToItsCell) {
    Flight f;
    NormalChip* chip = f.chipAt(0, 2);
    f.launch(1, MissileTrigger::TYPE_NORMAL);
    f.rig.at(kAim, [&] { f.spy.missiles.at(0)->setTarget(f.rig.cell(0, 2), chip, nullptr, 2000); });
    f.rig.at(kAim + 10, [&] {
        f.rig.cell(0, 2)->extractChip(f.rig.field)->dispose();
        MissileTrigger* m = f.spy.missiles.at(0);
        EXPECT_EQ(m->targetChip, nullptr);
        EXPECT_EQ(m->target, f.rig.cell(0, 2));
        EXPECT_EQ(f.targeted(), std::vector<EngineCell*>{f.rig.cell(0, 2)});
    });
    f.rig.finish();
    EXPECT_EQ(f.spy.hitCells, std::vector<EngineCell*>{f.rig.cell(0, 2)});
}

// A cover that notes when a missile announced its arrival.
class WatchedCover : public FakeCover {
public:
    WatchedCover() : FakeCover(3) {}
    // Appends instead of overwriting, because the missile's own first choice may announce a time
    // before the test's call does. The test therefore reads the last entry.
    void onTargetedByMissile(Field&, int32_t hitTimestamp) override {
        announced.push_back(hitTimestamp);
    }
    std::vector<int32_t> announced;
};

TEST(MissileTriggerTest, ACoverTargetHearsTheArrivalTimeAndIsCapturedUntilThen) {
    Flight f;
    // Put into the field but still read through this pointer after finish(), so the test relies on
    // the cover outliving the hit.
    auto* cover = new WatchedCover;
    f.rig.cell(0, 2)->putCover(f.rig.field, cover);
    f.launch(1, MissileTrigger::TYPE_NORMAL);
    f.rig.at(kAim, [&] {
        f.spy.missiles.at(0)->setTarget(f.rig.cell(0, 2), nullptr, cover, 2000);
        EXPECT_NE(cover->captureNode, nullptr);
        EXPECT_EQ(f.spy.missiles.at(0)->targetCover, cover);
    });
    f.rig.finish();
    ASSERT_FALSE(cover->announced.empty());
    // The cover is told the arrival at kAim + 2000, not the half-way search at kAim + 1000.
    EXPECT_EQ(cover->announced.back(), kAim + 2000);
    EXPECT_EQ(cover->captureNode, nullptr);
    EXPECT_EQ(f.spy.hitCells, std::vector<EngineCell*>{f.rig.cell(0, 2)});
}

// The arrows start on arrival, before the cell takes its own hit, and share the missile's arrival
// tag and flags.
TEST(MissileTriggerTest, AnAlternateLineMissileFiresTwoArrowsThenHitsTheCell) {
    struct Case {
        int32_t type;
        const char* first;
        const char* second;
    };
    for (const Case& k : {Case{MissileTrigger::TYPE_ALT_LINE_H, "left", "right"},
                          Case{MissileTrigger::TYPE_ALT_LINE_V, "top", "bottom"}}) {
        SCOPED_TRACE(k.type);
        Flight f(3, 3);
        f.chipAt(1, 1);
        f.launch(1, k.type, false, HitSource::FLAG_JAM);
        // Set at tick 102, the target is reached at 902.
        const int32_t fly = 800;
        f.rig.at(kAimAtOnce,
                 [&] { f.spy.missiles.at(0)->setTarget(f.rig.cell(1, 1), nullptr, nullptr, fly); });
        f.rig.finish();
        ASSERT_EQ(f.spy.hitTags.size(), 1u);
        const std::string tag = std::to_string(f.spy.hitTags[0]);
        // No hard lock, no colour, the line arrows' id, the missile's flags and fresh tag.
        EXPECT_EQ(f.spy.spawned,
                  (std::vector<std::string>{
                      std::string("arrow ") + k.first + " type 4 mask 0 id 2 flags 17 tag " + tag,
                      std::string("arrow ") + k.second + " type 4 mask 0 id 2 flags 17 tag " + tag,
                  }));
        // Entry 0 is the begin line, so the arrows are at 1 and 2 and the cell's hit starts at 3.
        const std::vector<std::string> hit = f.hitLines();
        ASSERT_GE(hit.size(), 4u);
        EXPECT_EQ(hit[1].rfind("223 onMissileSpawnsArrow(MissileTrigger#1, EngineCell#", 0), 0u);
        EXPECT_EQ(hit[2].rfind("223 onMissileSpawnsArrow(MissileTrigger#1, EngineCell#", 0), 0u);
        EXPECT_NE(hit[3].find("onApplyChipHitBegin"), std::string::npos) << "then the cell's hit";
        EXPECT_EQ(f.spy.count("onChipDestroyed(Chip#1"), 1);
        // The launch was not from a match, yet the clams wait: until 902 plus the longest flight
        // an arrow can have on this field.
        EXPECT_EQ(f.rig.field.clamManager().delayedUntil(),
                  kAimAtOnce + fly + ArrowTrigger::ComputeMaxFlightTime(f.rig.field));
    }
}

// Between the begin and end lines only the spawn is reported. The explosion gets the missile's
// flags and arrival tag and does its work afterwards, so the clams wait for the pattern's latest
// hit and not just for the arrival at 902.
TEST(MissileTriggerTest, AnAlternateBombMissileStartsAnAltBombExplosionAtTheCell) {
    Flight f(3, 3);
    f.launch(1, MissileTrigger::TYPE_ALT_BOMB, false, HitSource::FLAG_JAM);
    const int32_t fly = 800;
    f.rig.at(kAimAtOnce,
             [&] { f.spy.missiles.at(0)->setTarget(f.rig.cell(1, 1), nullptr, nullptr, fly); });
    f.rig.finish();
    ASSERT_EQ(f.spy.hitTags.size(), 1u);
    const ExplosionPattern& pattern = *f.rig.constants.AltBomb;
    EXPECT_EQ(f.spy.spawned,
              (std::vector<std::string>{"explosion " + pattern.id() + " mask 0 id 1 flags 17 tag " +
                                        std::to_string(f.spy.hitTags[0])}));
    EXPECT_EQ(f.rig.field.clamManager().delayedUntil(),
              kAimAtOnce + fly + BombTrigger::ComputeMaxHitTime(f.rig.field, pattern));
    const std::vector<std::string> hit = f.hitLines();
    ASSERT_EQ(hit.size(), 3u) << "the explosion goes off later";
    EXPECT_EQ(hit[1].rfind("224 onMissileSpawnsExplosion(MissileTrigger#1, EngineCell#", 0), 0u);
}

// A reset in mid-flight has to release what the arrival, here due at kAim + 5000, would have
// released.
TEST(MissileTriggerTest, AResetDropsTheCapturesAndTheReservationOfAFlyingMissile) {
    Flight f;
    NormalChip* chip = f.chipAt(0, 2);
    f.launch(1, MissileTrigger::TYPE_NORMAL);
    f.rig.at(kAim, [&] { f.spy.missiles.at(0)->setTarget(f.rig.cell(0, 2), chip, nullptr, 5000); });
    f.rig.runUntil(kAim + 1);
    // Taken out of the field, the chip outlives the reset and shows what the missile left.
    f.rig.cell(0, 2)->extractChip(f.rig.field);
    ASSERT_TRUE(chip->isCaptured());
    f.rig.field.reset();
    EXPECT_FALSE(chip->isCaptured());
    EXPECT_TRUE(f.targeted().empty());
    chip->dispose();
}

// Books cells through the launcher and follows the shared lists. A lock adds one entry to each
// list it belongs to, even when the cell is already there, and takes out just one when it is
// released or moved.
TEST(MissileTriggerTest, LocksBookWhatTheirMissileBringsOncePerMissileAndMoveWhole) {
    Flight f;
    Field& field = f.rig.field;
    MissileLauncher& launcher = field.missileLauncher();
    EngineCell* open = f.rig.cell(0, 1);
    EngineCell* aquarium = f.rig.cell(0, 2);
    aquarium->putCover(field, CoverBound::Make(field, CoverBound::TYPE_AQUARIUM, 2, false));
    HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 0, 1,
                                     HitSource::FLAG_JAM | HitSource::FLAG_ENERGYCUBE, open);
    // The search leaves its hit for the booking, whatever it found.
    launcher.search.findTargetForSource(*hit, MissileTrigger::TYPE_NORMAL, nullptr);
    // addTarget is given no hit: what the lock brings comes from the search made just before, so
    // that search has to come first.
    MissileTargetLock* first = launcher.addTarget(open);
    MissileTargetLock* second = launcher.addTarget(open);
    MissileTargetLock* third = launcher.addTarget(aquarium);
    EXPECT_TRUE(first->engaged);
    EXPECT_FALSE(first->targetsAquarium);
    EXPECT_TRUE(first->targetsJam);
    EXPECT_TRUE(first->targetsEnergycube);
    EXPECT_FALSE(first->targetsFood);
    // The aquarium's levels lie above the chip and the jam layer.
    EXPECT_TRUE(third->targetsAquarium);
    EXPECT_FALSE(third->targetsJam);
    EXPECT_FALSE(third->targetsEnergycube);
    const MissileLockState& locks = launcher.locks;
    EXPECT_EQ(locks.targetedCells, (std::vector<EngineCell*>{open, open, aquarium}));
    EXPECT_EQ(locks.targetedJams, (std::vector<EngineCell*>{open, open}));
    EXPECT_EQ(locks.targetedEnergycubes, (std::vector<EngineCell*>{open, open}));
    EXPECT_EQ(locks.pendingAquariumHits, 1);
    // One "open" goes and the new cell is appended: open, open, aquarium becomes open, aquarium,
    // aquarium. What a lock brings is fixed when it is booked, so the jam moves along although a
    // new lock on the aquarium brings none.
    launcher.moveTargetLock(*first, aquarium);
    EXPECT_EQ(locks.targetedCells, (std::vector<EngineCell*>{open, aquarium, aquarium}));
    EXPECT_EQ(locks.targetedJams, (std::vector<EngineCell*>{open, aquarium}))
        << "the lock keeps what it brings";
    // The second call finds the lock already released. It must not take out an entry that belongs
    // to another lock.
    launcher.disengageLock(*second);
    launcher.disengageLock(*second);
    EXPECT_EQ(locks.targetedCells, (std::vector<EngineCell*>{aquarium, aquarium}))
        << "released once";
    EXPECT_EQ(locks.targetedEnergycubes, std::vector<EngineCell*>{aquarium});
    // The count drops from 1 to 0 although the first lock now sits on the aquarium too: that lock
    // was booked on an open cell and never counted.
    launcher.disengageLock(*third);
    EXPECT_EQ(locks.pendingAquariumHits, 0);
    // Engaged again so that the new turn has a pending aquarium hit to clear, besides the cell of
    // the first lock.
    launcher.engageLock(*third);
    launcher.initializeTurn();
    EXPECT_TRUE(locks.targetedCells.empty());
    EXPECT_EQ(locks.pendingAquariumHits, 0);
    // Clearing the launcher's lists doesn't free the locks; the test disposes of them itself.
    first->dispose();
    second->dispose();
    third->dispose();
    hit->dispose();
}

}  // namespace
