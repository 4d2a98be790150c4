/*
 * Checks how a basket cover loses its cats, survives a snapshot and gets its colours when a level
 * is imported. A hit only picks cats; their removal, the goal events and the basket's own decay
 * follow as the clock runs, so the tests look at the picked slots straight after a hit and at the
 * transcript after running. The import test builds a whole engine instead of a rig, because its
 * result depends on the order of random draws across cells.
 */
#include "match3/engine/field/cover/CoverCatsBusket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// A basket in (0, 1) with the cats of the given engine colour slots (-1: no cat).
CoverCatsBusket* basketOf(PieceRig& rig, std::vector<int32_t> slots) {
    // The position in the vector is the slot, so {0, 1, -1, 3} leaves slot 2 empty and a shorter
    // list leaves the slots after it untouched. The list must not be longer than the basket's
    // number of slots.
    CoverCatsBusket* basket = CoverCatsBusket::Make(rig.field);
    for (size_t i = 0; i < slots.size(); ++i)
        basket->insertColor(static_cast<int32_t>(i), rig.engine.colors().atIndex(slots[i]));
    rig.cell(0, 1).putCover(rig.field, basket);
    return basket;
}

void colorHit(PieceRig& rig, int32_t source, int32_t colorIndex, int32_t tag, int32_t flags = 0) {
    // The target is fixed to (0, 1), where basketOf puts the basket. A colour index of 4 becomes
    // mask 16, and a negative index gives an empty mask.
    HitSource* h =
        HitSource::Make(source, colorIndex < 0 ? 0 : 1 << colorIndex, tag, flags, &rig.cell(0, 1));
    rig.field.doSingleCellHit(&rig.cell(0, 1), h);
    h->dispose();
}

TEST(CoverCatsBusketTest, AMatchPicksACatOfItsColourAndShakesWhenNoneIsLeft) {
    PieceRig rig;
    CoverCatsBusket* basket = basketOf(rig, {4, 1});
    EngineColor* red = rig.engine.colors().atIndex(4);
    EXPECT_TRUE(basket->willRespondToNearMatch(rig.field, red));
    // A null colour gets a response whatever cats are inside, whereas colour 2, which no cat here
    // has, does not.
    EXPECT_TRUE(basket->willRespondToNearMatch(rig.field, nullptr));
    EXPECT_FALSE(basket->willRespondToNearMatch(rig.field, rig.engine.colors().atIndex(2)));
    colorHit(rig, HitSource::ID_MATCH, 4, 1);
    EXPECT_EQ(basket->pickedCats(), std::vector<int32_t>{0});
    // The only cat of colour 4 is already picked and cannot be picked twice, so the list stays [0]
    // and the basket shakes instead.
    colorHit(rig, HitSource::ID_MATCH, 4, 2);
    EXPECT_EQ(basket->pickedCats(), std::vector<int32_t>{0});
    EXPECT_TRUE(basket->willRespondToNearMatch(rig.field, red)) << "picked cats still count";
    rig.runUntil(1);
    // The shake comes first although its hit came second: it is raised during the hit, while the
    // removal of slot 0 waits until the clock runs.
    EXPECT_EQ(rig.transcript(),
              (Lines{"172 onCoverCatsBusketShake(CoverCatsBusket#1)",
                     "169 onCoverCatsBusketCatsDestroyedBegin(CoverCatsBusket#1, [0])",
                     "170 onCoverCatsBusketCatDestroyedVisit(CoverCatsBusket#1, 0)",
                     "goal cover_layer_destroyed catsbusket",
                     "171 onCoverCatsBusketCatsDestroyedEnd(CoverCatsBusket#1, [0])"}));
    EXPECT_EQ(basket->colorAt(0), nullptr);
    EXPECT_FALSE(basket->isDestroyed()) << "the blue cat is left";
}

TEST(CoverCatsBusketTest, OtherHitsPickFromTheHighestSlotAndDestroyingHitsPickAllAtOnce) {
    PieceRig rig;
    const int32_t remove = rig.constants.CatsBusketRemoveTime;
    CoverCatsBusket* basket = basketOf(rig, {0, 1, -1, 3});
    rig.at(10, [&] { colorHit(rig, HitSource::ID_BOMB, -1, 1); });
    rig.at(20, [&] {
        EXPECT_EQ(basket->pickedCats(), std::vector<int32_t>{});
        // Slot 3 went with the bomb and slot 2 never had a cat, so the destroying hit picks the
        // remaining slots in one group, highest first: [1, 0].
        colorHit(rig, HitSource::ID_DEBUG, -1, 2, HitSource::FLAG_DESTROY);
        EXPECT_EQ(basket->pickedCats(), (std::vector<int32_t>{1, 0}));
    });
    rig.runUntil(10 + remove + 1);
    EXPECT_TRUE(basket->isDestroyed());
    // The first removal starts at tick 10, so the next may start no sooner than 10 + remove, even
    // though its hit came at 20. The basket then decays for one more removal time, ending at 10 +
    // 2 * remove.
    EXPECT_EQ(basket->decayTimestamp, 10 + remove + remove)
        << "the second removal waits for the first's spacing, then the basket decays";
    // The number in a visit event is the position within the picked list, not the slot: slot 3 is
    // visited as 0, and the group [1, 0] is visited as 0 and then 1. Every visit raises one layer
    // goal event, so three cats make three.
    EXPECT_EQ(rig.transcript(),
              (Lines{"169 onCoverCatsBusketCatsDestroyedBegin(CoverCatsBusket#1, [3])",
                     "170 onCoverCatsBusketCatDestroyedVisit(CoverCatsBusket#1, 0)",
                     "goal cover_layer_destroyed catsbusket",
                     "171 onCoverCatsBusketCatsDestroyedEnd(CoverCatsBusket#1, [3])",
                     "169 onCoverCatsBusketCatsDestroyedBegin(CoverCatsBusket#1, [1, 0])",
                     "170 onCoverCatsBusketCatDestroyedVisit(CoverCatsBusket#1, 0)",
                     "goal cover_layer_destroyed catsbusket",
                     "170 onCoverCatsBusketCatDestroyedVisit(CoverCatsBusket#1, 1)",
                     "goal cover_layer_destroyed catsbusket",
                     "171 onCoverCatsBusketCatsDestroyedEnd(CoverCatsBusket#1, [1, 0])",
                     "58 onCoverDestroyed(Cover#1, " + std::to_string(10 + 2 * remove) + ")"}));
    TaskType* cats = TaskTypeRegistry::Get("cats");
    ASSERT_NE(cats, nullptr);
    // The cats goal is worth one for each layer event, so it counts cats rather than baskets.
    EXPECT_EQ(cats->onCoverGoalEvent(rig.field, GoalEventType::CoverLayerDestroyed, basket), 1);
}

TEST(CoverCatsBusketTest, SnapshotKeysRoundTripAndABadColourIndexIsRefused) {
    PieceRig rig;
    CoverCatsBusket* basket = CoverCatsBusket::Make(rig.field);
    // Slots 0 and 2 stay empty on purpose, so the comparison below also proves that an empty slot
    // reads back as null and that cats do not shift to lower slots. Pointers can be compared
    // because both baskets take their colours from the same engine.
    basket->insertColor(1, rig.engine.colors().atIndex(5));
    basket->insertColor(3, rig.engine.colors().atIndex(0));
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", basket->getID());
    basket->save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    auto* back = dynamic_cast<CoverCatsBusket*>(engine::CoverRegistry::Make(rig.field, id, reader));
    reader.finalize();
    ASSERT_NE(back, nullptr);
    for (int32_t slot = 0; slot < CoverCatsBusket::NumCats; ++slot)
        EXPECT_EQ(back->colorAt(slot), basket->colorAt(slot)) << slot;
    basket->dispose();
    back->dispose();

    kestrel::ByteArray bad;
    kestrel::StoreBinaryArchive badStore;
    badStore.setData(bad);
    // Writing the archive by hand, with a single key, puts the bad index in front of the loading
    // code without going through a basket's save. The error has to name both the key and the value
    // 9.
    badStore.storeInt("color2", 9);
    badStore.finalize();
    bad.setPosition(0);
    kestrel::ReadBinaryArchive badReader;
    badReader.setData(bad);
    try {
        engine::CoverRegistry::Make(rig.field, "catsbusket", badReader);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "invalid_cat_color");
        EXPECT_STREQ(e.what(), "cats basket color2 holds no colour index: 9");
    }
}

// tests/tools/basket_import_golden.py: the draws of a whole import with two baskets.
constexpr int32_t kBasketCats[2][4] = {{4, 2, 1, 3}, {4, 5, -1, 2}};
constexpr int32_t kBasketChip = 2;
// The generator's four state words after the import, printed as signed numbers. They catch an
// extra or missing draw even where every colour happens to come out right.
constexpr const char* kBasketImportState =
    "Xoshiro128{1053984604, 1146685483, -1515292190, -1903783408}";

TEST(CoverCatsBusketTest, BasketRollsDrawBetweenOneCellsContentsAndTheNext) {
    // Declared ahead of the engine so that it is destroyed after it, since the engine is handed
    // its address.
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    instance.seed = 11;
    Level& level = *instance.level;
    level.info.mode = &LevelMode::Tasks;
    level.info.limit = 5;
    level.info.colors().reset();
    level.info.colors().setFromCount(6);
    const Color* chips[] = {&Color::Red, &Color::Blue, &Color::Colorless};
    for (int32_t c = 0; c < 3; ++c) {
        level.field.cells.getCell(0, c).setChip(
            ChipTemplate::Make(ChipRegistry::Regulars().Normal(*chips[c]), nullptr));
    }
    // The first basket has no data, so all four of its cats are drawn. The second fixes red, which
    // is engine index 4, draws for its two colourless entries (5 and 2) and keeps the null slot
    // empty.
    level.field.cells.getCell(0, 0).covers.put(CoverTemplate::Make(CoverRegistry::CatsBusket()));
    level.field.cells.getCell(0, 1).covers.put(CoverTemplate::Make(
        CoverRegistry::CatsBusket(),
        CoverDataCatsBusket::Make({&Color::Red, &Color::Colorless, nullptr, &Color::Colorless})));
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
    ColorSet& colors = engine.colors();
    for (int32_t c = 0; c < 2; ++c) {
        auto* basket = dynamic_cast<CoverCatsBusket*>(engine.field().getAnyCell(0, c)->covers.top);
        ASSERT_NE(basket, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(basket->colorAt(slot), colors.atIndex(kBasketCats[c][slot])) << c << slot;
    }
    // The colourless chip in the third cell is drawn too. Were the basket rolls moved to after all
    // the chips, this chip and the cats would take different numbers from the sequence.
    EXPECT_EQ(engine.field().getAnyCell(0, 2)->currentChip->getColor(),
              colors.atIndex(kBasketChip));
    EXPECT_EQ(engine.rng().stateToString(), kBasketImportState);
}

}  // namespace
