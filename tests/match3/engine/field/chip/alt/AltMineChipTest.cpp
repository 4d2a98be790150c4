#include "match3/engine/field/chip/alt/AltMineChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

AltMineChip* mineIn(ChipRig& rig, int32_t column) {
    AltMineChip* mine = AltMineChip::Make(rig.field);
    rig.cell(0, column)->putChip(rig.field, mine);
    return mine;
}

NormalChip* plainIn(ChipRig& rig, int32_t column) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(1));
    rig.cell(0, column)->putChip(rig.field, chip);
    return chip;
}

void makeJamSource(ChipRig& rig, int32_t column) {
    auto* tile = new FakeTile(Tile::LayerJam);
    tile->jam = true;
    rig.cell(0, column)->putTile(tile);
}

void hitCell(ChipRig& rig, int32_t column, int32_t source, int32_t tag) {
    HitSource* hit = HitSource::Make(source, 0, tag, 0, rig.cell(0, column));
    rig.field.doSingleCellHit(rig.cell(0, column), hit);
    hit->dispose();
}

std::string describe(const MissileLauncher::Launch& l) {
    std::string out = "cell " + std::to_string(l.cell ? l.cell->column : -1) + " type " +
                      std::to_string(l.type) + " colours";
    for (const EngineColor* c : l.colors)
        out += c ? " some" : " none";
    out += " hit " + std::to_string(l.sourceId) + "/" + std::to_string(l.colorMask) + "/" +
           std::to_string(l.flags) + " origin " + std::to_string(l.origin ? l.origin->column : -1) +
           (l.fromMatch ? " from match" : "") +
           (l.comboDirection ? " towards " + std::string(l.comboDirection->id) : "") +
           (l.comboReverse ? " reversed" : "");
    return out;
}

BombTrigger* onlyExplosion(ChipRig& rig) {
    BombTrigger* found = nullptr;
    for (Trigger* trigger : rig.field.runningTriggers()) {
        if (auto* bomb = dynamic_cast<BombTrigger*>(trigger)) {
            EXPECT_EQ(found, nullptr) << "more than one explosion";
            found = bomb;
        }
    }
    return found;
}

TEST(AltMineChipTest, AHitMineExplodesAroundItsCellHitsItAndLaunchesOneMissile) {
    ChipRig rig;
    const int32_t fuse = rig.constants.AltMineExplodeTime;
    AltMineChip* mine = mineIn(rig, 1);
    EXPECT_EQ(mine->getColor(), nullptr);
    EXPECT_TRUE(mine->willActivateFromSwap(rig.field));
    rig.at(100, [&] { hitCell(rig, 1, HitSource::ID_MATCH, 5); });
    rig.at(101, [&] {
        EXPECT_EQ(mine->state(), AltMineChip::STATE_ACTIVATED);
        EXPECT_NE(mine->explosionTag(), 5) << "a match hit's tag is not taken";
        EXPECT_FALSE(mine->hardLock());
        EXPECT_TRUE(mine->crossExplode());
        EXPECT_FALSE(mine->isReactive());
        EXPECT_FALSE(mine->canLeaveActiveFrame());
        EXPECT_FALSE(mine->activate(rig.field, 0, HitSource::ID_COMBO, 0));
    });
    rig.at(100 + fuse - 1, [&] { EXPECT_TRUE(rig.field.missileLauncher.launches().empty()); });
    rig.runUntil(100 + fuse + 1);
    const int32_t tag = rig.field.missileLauncher.launches().at(0).tag;
    BombTrigger* explosion = onlyExplosion(rig);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->pattern, rig.constants.AltMine.get());
    EXPECT_EQ(explosion->hitSourceId, HitSource::ID_ALT_MINE);
    EXPECT_EQ(explosion->cell, rig.cell(0, 1));
    EXPECT_EQ(explosion->colorMask, 0);
    EXPECT_EQ(explosion->tag, tag);
    EXPECT_EQ(describe(rig.field.missileLauncher.launches()[0]),
              "cell 1 type 1 colours none hit 10/0/0 origin 1");
    EXPECT_EQ(mine->getDecayTimestamp(), 100 + fuse + rig.constants.MineDecayTime);
    EXPECT_EQ(rig.field.clamManager.delayedUntil(), 0);
    rig.finish();
    EXPECT_EQ(rig.lines(),
              (std::vector<std::string>{
                  "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                  "43 onChipProcs(Chip#1)",
                  "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:prealtmineExplosion))",
                  "24 onChipTriggersEventEnd()",
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:altMineExplosion))",
                  "25 onChipSpawnsExplosion(Chip#1, EngineCell#1, BombTrigger#1)",
                  "44 onChipDestroyed(Chip#1, mine)",
                  "24 onChipTriggersEventEnd()",
                  "27 onChipDecays(Chip#1)",
              }));
}

TEST(AltMineChipTest, ASwapFiresItAtOnceWithAFreshTagHardLockAndTheFlagsOfBothCells) {
    ChipRig rig;
    makeJamSource(rig, 0);
    AltMineChip* mine = mineIn(rig, 1);
    mine->onStartSwap(rig.field, rig.cell(0, 1), rig.cell(0, 0), nullptr, false, 0);
    EXPECT_EQ(mine->state(), AltMineChip::STATE_NORMAL) << "a walk swaps without firing";
    rig.at(100, [&] {
        const int32_t next = rig.field.nextTag;
        mine->onStartSwap(rig.field, rig.cell(0, 1), rig.cell(0, 0), nullptr, true, 0);
        EXPECT_EQ(mine->explosionTag(), next);
        EXPECT_EQ(mine->extraHitFlags, HitSource::FLAG_JAM);
        EXPECT_TRUE(mine->hardLock());
    });
    rig.finish();
    const int32_t explodeAt = 100 + rig.constants.AltMineExplodeTime;
    EXPECT_EQ(rig.field.clamManager.delayedUntil(),
              explodeAt + rig.constants.ClamMineExtraLockTime);
    ASSERT_EQ(rig.field.missileLauncher.launches().size(), 1u);
    EXPECT_EQ(describe(rig.field.missileLauncher.launches()[0]),
              "cell 1 type 1 colours none hit 10/0/1 origin 1 from match");
}

TEST(AltMineChipTest, AnOmniSuperchargeTakesItsTagAndSetsOffNoCrossExplosion) {
    ChipRig rig;
    AltMineChip* mine = mineIn(rig, 1);
    rig.at(100, [&] {
        EXPECT_TRUE(mine->activate(rig.field, 0, HitSource::ID_SUPERCHARGE_OMNI_HIT, 42));
    });
    rig.finish();
    EXPECT_EQ(onlyExplosion(rig), nullptr);
    EXPECT_EQ(rig.count("onChipSpawnsExplosion"), 0);
    ASSERT_EQ(rig.field.missileLauncher.launches().size(), 1u);
    EXPECT_EQ(rig.field.missileLauncher.launches()[0].tag, 42);
    EXPECT_EQ(rig.count("onChipDestroyed(Chip#1, mine)"), 1) << "still hits and decays";
}

TEST(AltMineChipTest, MineWithMineHitsBothCellsOnceAndLaunchesThree) {
    ChipRig rig;
    AltMineChip* mine = mineIn(rig, 0);
    AltMineChip* donor = mineIn(rig, 2);
    makeJamSource(rig, 2);
    mine->meldWithMine(rig.field, *donor);
    EXPECT_EQ(mine->type(), AltMineChip::TYPE_MINE);
    EXPECT_EQ(mine->fusedCell(), rig.cell(0, 2));
    EXPECT_EQ(mine->extraHitFlags, HitSource::FLAG_JAM);
    EXPECT_TRUE(mine->hardLock());
    rig.cell(0, 2)->extractChip(rig.field)->dispose();
    plainIn(rig, 2);
    rig.at(100, [&] {
        EXPECT_TRUE(mine->activate(rig.field, 0, HitSource::ID_COMBO, 0));
        EXPECT_EQ(mine->explodeTime(), rig.constants.AltMineMineExplodeTime);
    });
    rig.finish();
    ASSERT_EQ(rig.field.missileLauncher.launches().size(), 1u);
    EXPECT_EQ(describe(rig.field.missileLauncher.launches()[0]),
              "cell 0 type 1 colours none none none hit 10/0/1 origin 2 from match");
    EXPECT_EQ(rig.count("onApplyChipHitBegin(Chip#2"), 1) << "the fused cell is hit once";
}

TEST(AltMineChipTest, MineWithAVerticalLineLaunchesOneLineMissileTurnedByTheCombo) {
    ChipRig rig;
    AltMineChip* mine = mineIn(rig, 1);
    NormalChip* line = plainIn(rig, 0);
    mine->setCombo(*rig.cell(0, 0), *rig.cell(0, 1), true);
    mine->meldWithLine(rig.field, *line, Direction::Vertical);
    EXPECT_EQ(mine->type(), AltMineChip::TYPE_LINE_V);
    EXPECT_EQ(mine->comboDirection(), &Side::Right);
    rig.cell(0, 0)->extractChip(rig.field)->dispose();
    rig.at(100, [&] {
        mine->activate(rig.field, 0, HitSource::ID_COMBO, 0);
        EXPECT_EQ(mine->explodeTime(), rig.constants.AltMineLineExplodeTime);
    });
    rig.finish();
    ASSERT_EQ(rig.field.missileLauncher.launches().size(), 1u);
    EXPECT_EQ(describe(rig.field.missileLauncher.launches()[0]),
              "cell 1 type 3 colours none hit 10/0/0 origin 0 from match towards right reversed");
}

TEST(AltMineChipTest, TheSplashFiresWithoutHardLockAndTheFrameExitDisarms) {
    ChipRig rig;
    AltMineChip* mine = mineIn(rig, 0);
    rig.at(100, [&] {
        mine->valeSplash(rig.field, rig.field.postTurnQueue);
        EXPECT_EQ(mine->state(), AltMineChip::STATE_ACTIVATED);
        EXPECT_FALSE(mine->hardLock());
    });
    rig.finish();
    EXPECT_EQ(rig.field.clamManager.delayedUntil(), 0);
    EXPECT_EQ(rig.field.missileLauncher.launches().size(), 1u);

    AltMineChip* other = mineIn(rig, 1);
    EXPECT_TRUE(other->isReadyToFall());
    other->supercharge(rig.field, 500, &ActivationEvent::OmniCombo, 0, 0);
    EXPECT_FALSE(other->isReadyToFall());
    AltMineChip* third = mineIn(rig, 2);
    third->meldWithMine(rig.field, *other);
    EXPECT_TRUE(third->activate(rig.field, 0, HitSource::ID_MATCH, 0));
    third->onLeaveActiveFrame();
    EXPECT_EQ(third->state(), AltMineChip::STATE_NORMAL);
    EXPECT_EQ(third->type(), AltMineChip::TYPE_NORMAL);
    EXPECT_EQ(third->fusedCell(), nullptr);
    EXPECT_EQ(third->explosionTag(), 0);
}

TEST(AltMineChipTest, TheRegistryRebuildsAnIdleMineFromItsId) {
    ChipRig rig;
    AltMineChip* mine = mineIn(rig, 0);
    mine->activate(rig.field, 0, HitSource::ID_MATCH, 0);
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", mine->getID());
    mine->save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Chip* chip = engine::ChipRegistry::Make(rig.engine, id, reader);
    reader.finalize();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(id, "altmine");
    EXPECT_EQ(chip->getKind(), &ChipKind::AltMine);
    EXPECT_EQ(chip->getDescription(), "altmine");
    EXPECT_EQ(static_cast<AltMineChip*>(chip)->state(), AltMineChip::STATE_NORMAL);
    chip->dispose();
}

}  // namespace
