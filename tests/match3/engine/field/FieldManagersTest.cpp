/*
 * Checks the managers that act on the covers of the field once a turn, and the marker that holds a
 * dig zone. Counting covers record when they are toggled and how often they are put to sleep, so a
 * test can tell whether a manager reached them and at which tick. The jewel tests plan a toggle at
 * the start of a turn, push it back and run the engine past it. The marker test compares the
 * reported steps with a transcript and sends the state through a binary archive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/event/EventField.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/toggle/BloopletManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A cover that counts the once-a-turn calls of the field's managers.
class CountingCover : public FakeCover {
public:
    explicit CountingCover(int32_t layer) : FakeCover(layer) {}
    void toggleColor(Field& field) override { toggles.push_back(field.engine().timestamp()); }
    void sleep(Field&) override { ++sleeps; }
    // Holds the engine time of each toggle, so one comparison checks both the number of calls and
    // their moment.
    std::vector<int32_t> toggles;
    int32_t sleeps = 0;
};

// The layer decides which manager finds the cover. The returned pointer serves to read the counts
// after the engine has run.
CountingCover* countingAt(PieceRig& rig, int32_t row, int32_t column, int32_t layer) {
    auto* cover = new CountingCover(layer);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

TEST(FieldManagersTest, TheJewelToggleRunsOnceAtTheLatestTickAskedForAndNeverEarlier) {
    PieceRig rig(1, 2);
    const int32_t start = rig.constants.JewelToggleDefaultTime;
    CountingCover* box = countingAt(rig, 0, 0, CoverLayer::Jewel);
    JewelManager& jewels = rig.field.jewelManager();
    jewels.initialzeTurn(1);
    ASSERT_TRUE(jewels.willToggle());
    EXPECT_EQ(jewels.toggleTimestamp(), start);
    // Of the requests for start + 500, start + 200 and start + 300, only the first is later than
    // the plan it meets, so start + 500 stands.
    jewels.delayToggleUntil(start + 500);
    jewels.delayToggleUntil(start + 200);
    jewels.delayToggleFor(start + 300);
    EXPECT_EQ(jewels.toggleTimestamp(), start + 500) << "only ever later";
    rig.runUntil(start + 1000);
    EXPECT_EQ(box->toggles, (std::vector<int32_t>{start + 500}));
    EXPECT_FALSE(jewels.willToggle());

    jewels.delayToggleUntil(start + 2000);
    EXPECT_FALSE(jewels.willToggle()) << "a request after the toggle plans no second one";
    EXPECT_EQ(jewels.toggleTimestamp(), start + 500);
    // The earlier toggle has already run, so this plans a new one, counted from the present tick:
    // now plus the default delay.
    jewels.initializeTurnPreSwap(1);
    EXPECT_TRUE(jewels.willToggle()) << "a move during the cascade plans a new one";
    EXPECT_EQ(jewels.toggleTimestamp(), rig.now() + start);
}

TEST(FieldManagersTest, NoToggleOnTurnZeroOrWithoutAJewelBoxOnAnActiveCell) {
    PieceRig rig(1, 2);
    JewelManager& jewels = rig.field.jewelManager();
    jewels.initialzeTurn(1);
    EXPECT_FALSE(jewels.willToggle()) << "no jewel box";
    countingAt(rig, 0, 1, CoverLayer::Jewel);
    jewels.initialzeTurn(0);
    EXPECT_FALSE(jewels.willToggle()) << "turn 0";
    // Narrows the active frame so that column 1, where the box sits, falls outside.
    rig.field.setActiveFrame(0, 0, 0, 0);
    jewels.initialzeTurn(2);
    EXPECT_FALSE(jewels.willToggle()) << "the box lies outside the active frame";
    jewels.delayToggleUntil(9000);
    EXPECT_EQ(jewels.delayedUntil(), 9000) << "the request is kept";
    EXPECT_FALSE(jewels.willToggle());
}

TEST(FieldManagersTest, ThePreSwapStepKeepsAToggleStillQueued) {
    PieceRig rig(1, 1);
    countingAt(rig, 0, 0, CoverLayer::Jewel);
    JewelManager& jewels = rig.field.jewelManager();
    jewels.initialzeTurn(1);
    jewels.delayToggleUntil(5000);
    // The toggle has not run yet, so this step leaves it at 5000. After a toggle that has run, the
    // same call plans a new one.
    jewels.initializeTurnPreSwap(1);
    EXPECT_EQ(jewels.toggleTimestamp(), 5000);
}

TEST(FieldManagersTest, BloopletBoxesSleepOnActiveCellsThatNoMoveIsAboutToUse) {
    PieceRig rig(1, 3);
    CountingCover* a = countingAt(rig, 0, 0, CoverLayer::Blooplet);
    CountingCover* b = countingAt(rig, 0, 1, CoverLayer::Blooplet);
    CountingCover* c = countingAt(rig, 0, 2, CoverLayer::Blooplet);
    // Each box stands for one case: a may sleep, b sits on a swap-locked cell, and c in column 2
    // lies outside the frame set below.
    rig.cell(0, 1).swapLocked = true;
    rig.field.setActiveFrame(0, 0, 0, 1);
    rig.field.bloopletManager().sleep();
    EXPECT_EQ(a->sleeps, 1);
    EXPECT_EQ(b->sleeps, 0);
    EXPECT_EQ(c->sleeps, 0);
}

TEST(FieldManagersTest, TheDigMarkerReportsItsStepsAndRoundTripsItsKeys) {
    PieceRig rig;
    DigMarker& marker = rig.field.dig_marker();
    EngineZone* first = EngineZone::Make(0, 0, 2, 2);
    // The test holds its own references, so both zones stay valid for comparison whatever the
    // marker releases.
    first->addRef();
    EngineZone* second = EngineZone::Make(1, 1, 3, 3);
    second->addRef();
    marker.install(rig.field, first, Side::Left);
    marker.advance(rig.field, second);
    marker.uninstall(rig.field);
    // Advancing after uninstall still changes the zone but does not make the marker active again.
    marker.advance(rig.field, first);
    EXPECT_EQ(rig.transcript(),
              (std::vector<std::string>{
                  "162 onDigMarkerUpdated(DigMarker#1)", "163 onDigMarkerAdvanced(DigMarker#1)",
                  "162 onDigMarkerUpdated(DigMarker#1)", "163 onDigMarkerAdvanced(DigMarker#1)"}));
    EXPECT_FALSE(marker.active);
    EXPECT_EQ(marker.zone(), first);
    EXPECT_THROW(marker.install(rig.field, first, Side::LeftTop), EngineExternalError);

    marker.install(rig.field, second, Side::Bottom);
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // The archive stores a zone as a number chosen by the caller. 7 means second in both
    // directions, so the reader gets back the same object, not a copy.
    marker.save(store, [&](const EngineZone* zone) { return zone == second ? 7 : 0; });
    store.finalize();
    // Rewinds the buffer so that reading begins at the first stored byte.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    DigMarker back;
    back.read(reader, [&](int32_t id) { return id == 7 ? second : nullptr; });
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.zone(), second);
    EXPECT_EQ(back.side, &Side::Bottom);
    // Both markers are reset before the test gives up its own references to the zones.
    back.initialize();
    marker.initialize();
    EXPECT_EQ(marker.zone(), nullptr);
    first->removeRef();
    second->removeRef();
}

}  // namespace
