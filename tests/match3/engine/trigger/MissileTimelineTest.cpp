// Whole flights with targets chosen by the search, against the game's engine configuration:
// the launch delays, the choice, the half-way look with its retarget and the arrival.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/MissileTargetLock.h"
#include "match3/engine/trigger/MissileTrigger.h"

using namespace match3;
using namespace match3::testing;

namespace {

constexpr int32_t kHit = 100;

struct Timeline {
    explicit Timeline(int32_t rows, int32_t columns) : rig(rows, columns) {
        rig.engine.setListener(&spy);
    }
    NormalChip* chipAt(int32_t row, int32_t column, int32_t color = 1) {
        NormalChip* chip = NormalChip::Make(rig.field);
        chip->withColor(rig.engine.colors().atIndex(color));
        rig.cell(row, column)->putChip(rig.field, chip);
        return chip;
    }
    MineChip* mineAt(int32_t row, int32_t column, int32_t color) {
        MineChip* mine = MineChip::Make(rig.field);
        mine->withColor(rig.engine.colors().atIndex(color));
        rig.cell(row, column)->putChip(rig.field, mine);
        return mine;
    }
    // A bound cover of the level: it takes level + 1 hits.
    void coverAt(int32_t row, int32_t column, int32_t level) {
        rig.cell(row, column)
            ->putCover(rig.field,
                       CoverBound::Make(rig.field, CoverBound::TYPE_BOUND, level, false));
    }
    void hitAt(int32_t row, int32_t column) {
        rig.at(kHit, [this, row, column] {
            HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 5, 0, rig.cell(row, column));
            rig.field.doSingleCellHit(rig.cell(row, column), hit);
            hit->dispose();
        });
    }
    std::vector<std::string> flights() const { return missileFlights(spy); }
    static std::string at(int32_t tick, const std::string& what) {
        return std::to_string(tick) + " " + what;
    }

    ChipRig rig;
    MissileSpy spy;
};

TEST(MissileTimelineTest, AMineLaunchesOneMissileThatRetargetsHalfWayToABetterCell) {
    Timeline t(1, 5);
    t.mineAt(0, 0, 2);
    t.chipAt(0, 2);
    t.hitAt(0, 0);
    const EngineConstants& c = t.rig.constants;
    const int32_t explode = kHit + c.MineExplodeTime;
    const int32_t choose = explode + c.MissileDelay;
    // The only plain chip clears space two cells away.
    const int32_t firstFlight = 2 * c.MissileFlyTime + c.MissileExtraFlyTime;
    const int32_t halfWay = choose + firstFlight / 2;
    // A cover over a chip four cells away appears during the flight: breaking it is progress,
    // a higher tag than the first target's, so the half-way look takes it. The new flight is
    // measured from the launch cell with the retarget times.
    t.rig.at(choose + 1, [&] {
        t.chipAt(0, 4);
        t.coverAt(0, 4, 2);
        EXPECT_EQ(t.rig.field.missileLauncher().locks.targetedCells,
                  std::vector<EngineCell*>{t.rig.cell(0, 2)});
    });
    const int32_t secondFlight = 4 * c.MissileRetargetFlyTime + c.MissileRetargetExtraFlyTime;
    t.rig.at(halfWay + 1, [&] {
        EXPECT_EQ(t.rig.field.missileLauncher().locks.targetedCells,
                  std::vector<EngineCell*>{t.rig.cell(0, 4)});
    });
    t.rig.finish();
    EXPECT_EQ(t.spy.created.size(), 1u);
    EXPECT_EQ(t.flights(), (std::vector<std::string>{
                               Timeline::at(choose, "launched #1"),
                               Timeline::at(halfWay, "launched #1"),
                               Timeline::at(halfWay + secondFlight, "hit #1 0,4"),
                           }));
    EXPECT_EQ(t.spy.arrivals, (std::vector<int32_t>{choose + firstFlight, halfWay + secondFlight}));
    EXPECT_TRUE(t.rig.field.missileLauncher().locks.targetedCells.empty());
}

TEST(MissileTimelineTest, AFallingTargetChipTakesTheReservationAndTheHitAlong) {
    Timeline t(2, 3);
    t.mineAt(0, 0, 2);
    NormalChip* target = t.chipAt(0, 2);
    t.hitAt(0, 0);
    const EngineConstants& c = t.rig.constants;
    const int32_t choose = kHit + c.MineExplodeTime + c.MissileDelay;
    const int32_t flight = 2 * c.MissileFlyTime + c.MissileExtraFlyTime;
    t.rig.at(choose + 1, [&] {
        EXPECT_EQ(t.rig.field.missileLauncher().locks.targetedCells,
                  std::vector<EngineCell*>{t.rig.cell(0, 2)});
        target->startFall(t.rig.field, *t.rig.cell(1, 2));
    });
    t.rig.at(choose + flight - 1, [&] {
        EXPECT_EQ(target->currentCell, t.rig.cell(1, 2));
        EXPECT_EQ(t.rig.field.missileLauncher().locks.targetedCells,
                  std::vector<EngineCell*>{t.rig.cell(1, 2)});
    });
    t.rig.finish();
    EXPECT_EQ(t.flights(), (std::vector<std::string>{
                               Timeline::at(choose, "launched #1"),
                               Timeline::at(choose + flight, "hit #1 1,2"),
                           }));
}

TEST(MissileTimelineTest, AFusedMineLaunchesThreeThatShareOutTheCoverByItsLevels) {
    Timeline t(1, 5);
    MineChip* mine = t.mineAt(0, 0, 0);
    MineChip* donor = t.mineAt(0, 1, 3);
    mine->meldWithMine(*donor);
    t.rig.cell(0, 1)->extractChip(t.rig.field)->dispose();
    t.chipAt(0, 4);
    t.coverAt(0, 4, 1);
    t.chipAt(0, 3);
    t.rig.at(kHit, [&] { EXPECT_TRUE(mine->activate(t.rig.field, 0, HitSource::ID_COMBO, 0)); });
    const EngineConstants& c = t.rig.constants;
    const int32_t explode = kHit + c.MineMineExplodeTime;
    const int32_t first = explode + c.MissileDelay;
    const int32_t extra = c.MissileExtraDelay;
    const int32_t toCover = 4 * c.MissileFlyTime + c.MissileExtraFlyTime;
    const int32_t toChip = 3 * c.MissileFlyTime + c.MissileExtraFlyTime;
    t.rig.finish();
    EXPECT_EQ(t.spy.created.size(), 3u);
    // The first two take the cover's two levels; the third finds the cover spoken for and
    // takes the plain chip.
    EXPECT_EQ(t.flights(), (std::vector<std::string>{
                               Timeline::at(first, "launched #1"),
                               Timeline::at(first + extra, "launched #2"),
                               Timeline::at(first + 2 * extra, "launched #3"),
                               Timeline::at(first + 2 * extra + toChip, "hit #3 0,3"),
                               Timeline::at(first + toCover, "hit #1 0,4"),
                               Timeline::at(first + extra + toCover, "hit #2 0,4"),
                           }));
}

// From tests/tools/missile_golden.py: the seed set just before the choice and the column
// drawn among four tying plain chips.
struct Draw {
    int32_t high;
    int32_t low;
    int32_t column;
};
constexpr Draw kDraws[] = {
    {0, 1, 1}, {0, 2, 4}, {0, 3, 2}, {0, 6, 3}, {12345, 678, 2},
};

TEST(MissileTimelineTest, AMissileDrawsAmongEqualTargetsWithTheEnginesGenerator) {
    for (const Draw& d : kDraws) {
        SCOPED_TRACE(d.low);
        Timeline t(1, 5);
        t.mineAt(0, 0, 2);
        // Two colours in turn: no run to match.
        for (int32_t column = 1; column < 5; ++column)
            t.chipAt(0, column, 1 + column % 2);
        t.hitAt(0, 0);
        const EngineConstants& c = t.rig.constants;
        const int32_t choose = kHit + c.MineExplodeTime + c.MissileDelay;
        // Queued before the missile's choice at the same tick and layer, so it runs first.
        t.rig.at(choose, [&] { t.rig.engine.rng().initialize(d.high, d.low); });
        t.rig.finish();
        const int32_t flight = d.column * c.MissileFlyTime + c.MissileExtraFlyTime;
        EXPECT_EQ(t.flights(),
                  (std::vector<std::string>{
                      Timeline::at(choose, "launched #1"),
                      Timeline::at(choose + flight, "hit #1 0," + std::to_string(d.column)),
                  }));
    }
}

TEST(MissileTimelineTest, WithDoubledFliesTheTwinChoosesSecondAndSeesTheFirstOnesLock) {
    Timeline t(1, 4);
    t.rig.engine.prelevelBoost().doubledFlies = true;
    t.mineAt(0, 0, 2);
    t.chipAt(0, 2);
    t.chipAt(0, 3);
    t.coverAt(0, 3, 0);
    t.hitAt(0, 0);
    const EngineConstants& c = t.rig.constants;
    const int32_t choose = kHit + c.MineExplodeTime + c.MissileDelay;
    t.rig.finish();
    EXPECT_EQ(t.spy.created.size(), 2u);
    // The one-hit cover is the better target; once the first twin holds it, it is spoken
    // for and the twin takes the plain chip.
    EXPECT_EQ(t.flights(),
              (std::vector<std::string>{
                  Timeline::at(choose, "launched #1"),
                  Timeline::at(choose, "launched #2"),
                  Timeline::at(choose + 2 * c.MissileFlyTime + c.MissileExtraFlyTime, "hit #2 0,2"),
                  Timeline::at(choose + 3 * c.MissileFlyTime + c.MissileExtraFlyTime, "hit #1 0,3"),
              }));
}

}  // namespace
