// Jewel boxes on a field: their placements against tests/tools/collector_layouts_golden.py,
// the order in which jewels leave with their effects, the small box's lid, recolour fades,
// the hand-over of the jewel that left, and counts the boxes cannot show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/CoverObjectTest.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/tile/jewel/CoverJewelBoxObject.h"
#include "match3/game/field/tile/jewel/CoverJewelSmallBoxObject.h"
#include "match3/game/field/tile/jewel/JewelBoxView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;

// The loop index plays two parts here: SlotOf takes it as a creation number, the place in the
// order in which jewels are put in, while Place takes it as a slot number. Both tables are
// compared with exact equality, not a tolerance, so a change to a coordinate or an angle has to be
// made on the golden side too.
TEST(JewelBoxLayoutTest, SlotsAndPlacesMatchTheGolden) {
    for (int32_t i = 0; i < CoverJewelBoxObject::Slots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CoverJewelBoxObject::SlotOf(i), golden::BigSlotOfCreation[i]);
        const auto& place = CoverJewelBoxObject::Place(i);
        const auto& want = golden::BigSlots[i];
        EXPECT_EQ(place.jewelX, want.jewelX);
        EXPECT_EQ(place.jewelY, want.jewelY);
        EXPECT_EQ(place.shadowX, want.shadowX);
        EXPECT_EQ(place.shadowY, want.shadowY);
        EXPECT_EQ(place.angle, want.angle);
    }
    for (int32_t i = 0; i < CoverJewelSmallBoxObject::Slots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CoverJewelSmallBoxObject::SlotOf(i), golden::SmallSlotOfCreation[i]);
        const auto& place = CoverJewelSmallBoxObject::Place(i);
        const auto& want = golden::SmallSlots[i];
        EXPECT_EQ(place.jewelX, want.jewelX);
        EXPECT_EQ(place.jewelY, want.jewelY);
        EXPECT_EQ(place.shadowX, want.shadowX);
        EXPECT_EQ(place.shadowY, want.shadowY);
        EXPECT_EQ(place.angle, want.angle);
    }
    // Both lookups check their range and throw: 9 is one past the last slot of the big box, -1 is
    // below the first of the small one.
    EXPECT_THROW(CoverJewelBoxObject::SlotOf(9), kestrel::Error);
    EXPECT_THROW(CoverJewelSmallBoxObject::Place(-1), kestrel::Error);
}

// The recording content knows the effects by these names. Each one that runs comes back from
// calls() as a string of its name and arguments, such as "CoverJewel_shake_box()", so the tests
// below can check which effects ran, with what arguments and in what order.
const std::vector<std::string> Effects = {
    "CoverJewel_jewel_destroy",
    "CoverJewel_jewel_shadow_destroy",
    "CoverJewel_shake_box",
    "CoverJewel_shake_jewel_1",
    "CoverJewel_shake_shadow_1",
    "CoverJewel_shake_jewel_2",
    "CoverJewel_shake_shadow_2",
    "CoverJewel_band_replace",
    "CoverJewel_band_destroy",
    "CoverJewel_destroy",
    "CoverJewelSmall_destroy",
    "CoverJewelSmall_shake_box",
    "CoverJewelSmall_shake_box_with_top",
    "CoverJewelSmall_shake_top",
    "CoverJewelSmall_top_destroy",
    "CoverJewelSmall_shake_jewel_1",
    "CoverJewelSmall_shake_shadow_1",
    "CoverJewelSmall_shake_jewel_2",
    "CoverJewelSmall_shake_shadow_2",
    "CoverJewelSmall_shake_top_jewel",
};

// The fixture works through the base class shared by both box kinds, so one test body can run over
// the large and the small box. Tests that need the lid cast down to the small box themselves.
class JewelBoxObjectTest
    : public testing::CoverObjectTest<CoverJewelBoxPiece, CoverJewelBoxObjectBase> {
protected:
    JewelBoxObjectTest()
        : CoverObjectTest(R"(
        a b a
        b a b
        a b a
    )",
                          RecordingContent(Effects)) {}
    // The base set-up has to come first, because the colour is read from the board's engine. The
    // colour's name is kept since the destroy effects of a jewel and its shadow receive it as
    // their argument.
    void SetUp() override {
        CoverObjectTest::SetUp();
        color = board.engine.colors().atIndex(0);
        ASSERT_NE(color->visualColor, nullptr);
        colorName = std::string(color->visualColor->getName());
    }
    // Builds the engine piece at row 0, column 0 and then the view object of the matching class;
    // the piece type and the object class have to agree. The new box is also what the tests read
    // through `object` afterwards, so a second call replaces the pointer and the earlier box
    // should be removed from the field first.
    CoverJewelBoxObjectBase* make(int32_t type, int32_t count) {
        CoverJewelBoxPiece* piece =
            own(CoverJewelBoxPiece::Make(board.field, type, 0, 0, count, color));
        if (type == CoverJewelBoxPiece::LARGE)
            return adopt<CoverJewelBoxObjectBase>(CoverJewelBoxObject::Make(*piece), 1, 1);
        return adopt<CoverJewelBoxObjectBase>(CoverJewelSmallBoxObject::Make(*piece), 1, 1);
    }
    // Lists the slots in creation order, not sorted. The order matters because destroyJewel takes
    // from the back: the last entry is the next jewel to go.
    std::vector<int32_t> slots() const {
        std::vector<int32_t> out;
        for (size_t i = 0; i < object->jewelCount(); ++i)
            out.push_back(object->jewelAt(i).index);
        return out;
    }

    EngineColor* color = nullptr;
    std::string colorName;
};

// Follows each jewel through two lookups: its position in the list gives the slot, and the slot
// gives the coordinates. In the big box jewel 0 sits in slot 1, so its place is BigSlots[1], not
// BigSlots[0].
TEST_F(JewelBoxObjectTest, ABoxPlacesEachJewelAndShadowAtItsSlotOnItsLayers) {
    struct Case {
        int32_t type;
        int32_t count;
        // The expected position of the box itself: one cell along each axis for the large box, one
        // and a half for the small one.
        double x, y;
    };
    const double cell = GameConstants::DefaultCellSize;
    for (const Case& c : {Case{CoverJewelBoxPiece::LARGE, 9, cell, cell},
                          Case{CoverJewelBoxPiece::SMALL, 7, 1.5 * cell, 1.5 * cell}}) {
        SCOPED_TRACE(c.type);
        make(c.type, c.count);
        EXPECT_EQ(object->x(), c.x);
        EXPECT_EQ(object->y(), c.y);
        EXPECT_EQ(object->primaryView()->sortLayer(), SortLayer::CoverJewelBox);
        ASSERT_EQ(object->jewelCount(), static_cast<size_t>(c.count));
        ASSERT_NE(object->band(), nullptr);
        EXPECT_EQ(object->band()->primaryView()->sortLayer(), SortLayer::CoverJewelBox);
        const bool big = c.type == CoverJewelBoxPiece::LARGE;
        for (size_t i = 0; i < object->jewelCount(); ++i) {
            SCOPED_TRACE(i);
            const JewelItem& item = object->jewelAt(i);
            // The golden table is indexed by creation number here, and its result then indexes the
            // table of places. Using i for both would pass only for jewels whose creation number
            // equals their slot.
            const int32_t slot =
                big ? golden::BigSlotOfCreation[i] : golden::SmallSlotOfCreation[i];
            const golden::JewelSlot& want = big ? golden::BigSlots[slot] : golden::SmallSlots[slot];
            EXPECT_EQ(item.index, slot);
            EffectObject* jewel = item.jewel.get();
            EffectObject* shadow = item.shadow.get();
            ASSERT_NE(jewel, nullptr);
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(jewel->containerTransform()->x.base(), want.jewelX);
            EXPECT_EQ(jewel->containerTransform()->y.base(), want.jewelY);
            EXPECT_EQ(shadow->containerTransform()->x.base(), want.shadowX);
            EXPECT_EQ(shadow->containerTransform()->y.base(), want.shadowY);
            EXPECT_EQ(jewel->containerTransform()->angle.base(), want.angle);
            EXPECT_EQ(shadow->containerTransform()->angle.base(), want.angle);
            // Only slots 0 to 2 of the small box belong to the top layers. The same slot numbers
            // in the big box are ordinary ones, so the kind has to be tested as well as the slot.
            const bool top = !big && slot < 3;
            EXPECT_EQ(jewel->primaryView()->sortLayer(),
                      top ? SortLayer::CoverJewelTop : SortLayer::CoverJewel);
            EXPECT_EQ(shadow->primaryView()->sortLayer(),
                      top ? SortLayer::CoverJewelTopShadow : SortLayer::CoverJewelShadow);
            // While it is in the box a jewel is attached to the box's view; the attach type turns
            // to detached once destroyJewel has taken it out.
            EXPECT_EQ(jewel->target(), object);
            EXPECT_EQ(jewel->getAttachType(), EffectObject::ATTACH_TYPE_VIEW);
        }
        // The box is removed before the next case makes its own, and the pointer is cleared so
        // that nothing reaches the removed box through it.
        field().removeObject(*object);
        object = nullptr;
    }
}

// Nine jewels are created in slots 1, 3, 0, 8, 7, 6, 5, 4, 2 and leave from the back, hence 2
// first and 4 second. One hit records the leaving jewel, its shadow and the box, then a pair of
// shakes for each jewel still inside: 3 + 2 * 8 = 19 calls the first time.
TEST_F(JewelBoxObjectTest, ABigBoxLosesSlotTwoThenFourAndTheLastJewelLeavesWithoutAShake) {
    make(CoverJewelBoxPiece::LARGE, 9);
    object->destroyJewel();
    std::vector<std::string> want = {"CoverJewel_jewel_destroy(" + colorName + ")",
                                     "CoverJewel_jewel_shadow_destroy(" + colorName + ")",
                                     "CoverJewel_shake_box()"};
    // The eight left shake with their slot + 1, all on their first shake.
    for (int32_t slot : {1, 3, 0, 8, 7, 6, 5, 4}) {
        // The shake effects count slots from 1, so slot 1 is recorded as 2 and slot 8 as 9.
        const std::string p = std::to_string(slot + 1);
        want.push_back("CoverJewel_shake_jewel_1(" + p + ",0)");
        want.push_back("CoverJewel_shake_shadow_1(" + p + ",0)");
    }
    EXPECT_EQ(calls(), want);
    EXPECT_EQ(slots(), (std::vector<int32_t>{1, 3, 0, 8, 7, 6, 5, 4}));
    object->destroyJewel();
    EXPECT_EQ(slots(), (std::vector<int32_t>{1, 3, 0, 8, 7, 6, 5}));
    const std::vector<std::string> second = calls();
    // Guards the two indexed reads below. Entries 0 to 2 are the leaving jewel, its shadow and the
    // box, so 3 and 4 belong to the first jewel left, in slot 1.
    ASSERT_GE(second.size(), 5u);
    EXPECT_EQ(second[3], "CoverJewel_shake_jewel_2(2,0)") << "the second shake alternates";
    EXPECT_EQ(second[4], "CoverJewel_shake_shadow_2(2,0)");
    // Seven jewels are left after two hits; six more hits leave one. The calls() that follows
    // throws their effects away, so the next comparison sees the last jewel alone.
    for (int i = 0; i < 6; ++i)
        object->destroyJewel();
    calls();
    object->destroyJewel();
    EXPECT_EQ(object->jewelCount(), 0u);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"CoverJewel_jewel_destroy(" + colorName + ")",
                                        "CoverJewel_jewel_shadow_destroy(" + colorName + ")"}));
    // An empty big box takes nothing out and does not shake.
    EffectObject* last = object->extractDetachedJewel();
    // Takes over the last jewel before hitting the empty box. Without this the null result below
    // would not show that the extra hit detached nothing, since the earlier jewel would still be
    // waiting to be handed over.
    EXPECT_NE(last, nullptr);
    object->destroyJewel();
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_EQ(object->extractDetachedJewel(), nullptr);
}

// Seven jewels are created in slots 6, 5, 4, 3, 0, 2, 1, so the three top slots empty first, in
// the order 1, 2, 0. The lid shakes with the first two hits and is destroyed by the third; from
// the fourth on the box shakes as one without a top.
TEST_F(JewelBoxObjectTest, ASmallBoxLosesItsTopSlotsFirstAndTheLidGoesWithTheLast) {
    auto* small = static_cast<CoverJewelSmallBoxObject*>(make(CoverJewelBoxPiece::SMALL, 7));
    ASSERT_NE(small->topView(), nullptr);
    EffectObject* lid = small->topView();
    EXPECT_EQ(lid->primaryView()->sortLayer(), SortLayer::CoverJewelBoxTop);
    struct Hit {
        int32_t slotTaken;
        std::vector<std::string> boxEffects;
    };
    const Hit hits[] = {
        {1, {"CoverJewelSmall_shake_box_with_top()", "CoverJewelSmall_shake_top()"}},
        {2, {"CoverJewelSmall_shake_box_with_top()", "CoverJewelSmall_shake_top()"}},
        {0, {"CoverJewelSmall_top_destroy()"}},
        {3, {"CoverJewelSmall_shake_box()"}},
    };
    // Each row depends on the hits before it, since all four act on the same box. The slot is read
    // before the hit because the jewel is gone from the list afterwards.
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.slotTaken);
        const int32_t last = object->jewelAt(object->jewelCount() - 1).index;
        EXPECT_EQ(last, hit.slotTaken);
        object->destroyJewel();
        const std::vector<std::string> got = calls();
        // The first two entries are the leaving jewel and its shadow. The box's own effects start
        // at index 2, and the size check keeps the slice below within the vector.
        ASSERT_GE(got.size(), 2 + hit.boxEffects.size());
        EXPECT_EQ(got[0], "CoverJewel_jewel_destroy(" + colorName + ")");
        EXPECT_EQ(std::vector<std::string>(
                      got.begin() + 2, got.begin() + 2 + static_cast<long>(hit.boxEffects.size())),
                  hit.boxEffects);
    }
    EXPECT_EQ(small->topView(), nullptr);
    EXPECT_EQ(slots(), (std::vector<int32_t>{6, 5, 4}));
}

// The recorded number is the slot less 2 for every jewel: slot 6 gives 4, slot 3 gives 1, and the
// top slots 0 and 2 give -2 and 0. A top slot plays the same effect for its jewel and its shadow,
// which is why those lines come in equal pairs.
TEST_F(JewelBoxObjectTest, SmallBoxJewelsShakeByTheirRow) {
    make(CoverJewelBoxPiece::SMALL, 7);
    object->destroyJewel();
    const std::vector<std::string> first = calls();
    // After the box and the lid: slots 6, 5, 4, 3 on their first shake, then the top slots 0, 2.
    const std::vector<std::string> want = {
        "CoverJewelSmall_shake_jewel_1(4,0)",    "CoverJewelSmall_shake_shadow_1(4,0)",
        "CoverJewelSmall_shake_jewel_1(3,0)",    "CoverJewelSmall_shake_shadow_1(3,0)",
        "CoverJewelSmall_shake_jewel_1(2,0)",    "CoverJewelSmall_shake_shadow_1(2,0)",
        "CoverJewelSmall_shake_jewel_1(1,0)",    "CoverJewelSmall_shake_shadow_1(1,0)",
        "CoverJewelSmall_shake_top_jewel(-2,0)", "CoverJewelSmall_shake_top_jewel(-2,0)",
        "CoverJewelSmall_shake_top_jewel(0,0)",  "CoverJewelSmall_shake_top_jewel(0,0)",
    };
    // Four calls come before the jewels: the leaving jewel, its shadow, the box shaking with its
    // top and the lid. With 12 for the six jewels left that makes 16.
    ASSERT_EQ(first.size(), 4 + want.size());
    EXPECT_EQ(std::vector<std::string>(first.begin() + 4, first.end()), want);
    object->destroyJewel();
    const std::vector<std::string> second = calls();
    ASSERT_GE(second.size(), 6u);
    // The lid is still on after the second hit, so the jewels start at index 4 again. Slot 2 has
    // left by now, which makes slot 0, recorded as -2, the last to shake.
    EXPECT_EQ(second[4], "CoverJewelSmall_shake_jewel_2(4,0)");
    EXPECT_EQ(second.back(), "CoverJewelSmall_shake_top_jewel(-2,0)")
        << "top slots do not alternate";
}

// The bottom slots fill first, so four jewels take 6, 5, 4 and 3 and leave the three top slots
// empty; without a top jewel no lid is made.
TEST_F(JewelBoxObjectTest, FewJewelsShowNoLidAndNoneShowOnlyTheBand) {
    auto* small = static_cast<CoverJewelSmallBoxObject*>(make(CoverJewelBoxPiece::SMALL, 4));
    EXPECT_EQ(small->topView(), nullptr);
    EXPECT_EQ(slots(), (std::vector<int32_t>{6, 5, 4, 3}));
    field().removeObject(*object);
    // Counted after the small box has gone, so the difference below is due to the large box alone.
    const size_t before = field().objectCount();
    make(CoverJewelBoxPiece::LARGE, 0);
    EXPECT_EQ(object->jewelCount(), 0u);
    EXPECT_NE(object->band(), nullptr);
    EXPECT_EQ(field().objectCount(), before + 2) << "the box and its band";
}

// Counts from the engine become slots: above the slots or below 0 they are clamped, warned once.
TEST_F(JewelBoxObjectTest, ACountTheBoxCannotShowIsClampedWithAWarning) {
    struct Case {
        int32_t type;
        int32_t count;
        size_t shown;
    };
    for (const Case& c :
         {Case{CoverJewelBoxPiece::LARGE, 12, 9}, Case{CoverJewelBoxPiece::SMALL, 8, 7},
          Case{CoverJewelBoxPiece::SMALL, -3, 0}}) {
        SCOPED_TRACE(c.count);
        // The capture has to exist before the box is made, because the warning is logged while
        // make runs.
        testing_support::LogCapture log;
        make(c.type, c.count);
        EXPECT_EQ(object->jewelCount(), c.shown);
        size_t warned = 0;
        // The warning names the count that was asked for, not the one shown: 12 for the large box
        // that ends up with 9, -3 for the one that ends up empty. Each match adds 1, and the sum
        // has to be exactly 1.
        for (const auto& line : log.at("warning"))
            warned += line.sender == "jewel-box" &&
                      line.text.find(std::to_string(c.count) + " jewels") != std::string::npos;
        EXPECT_EQ(warned, 1u);
        field().removeObject(*object);
        object = nullptr;
    }
}

// A recoloured jewel keeps two pictures: the new one fades in from alpha 0 while the previous one
// stays beneath it. A second recolour before the fade ends moves the unfinished picture into the
// fading place and disposes the one that was there, so pictures do not pile up.
TEST_F(JewelBoxObjectTest, TwoRecoloursInsideTheFadeDropTheOldestPicture) {
    make(CoverJewelBoxPiece::LARGE, 2);
    const Color* other = board.engine.colors().atIndex(1)->visualColor;
    const JewelItem& item = object->jewelAt(0);
    // Holding a reference lets the test ask the picture whether it is disposed after the item has
    // dropped it. The item itself is held by reference, so its fields show each later change.
    const kestrel::DisplayObjectRef original = item.jewelCurrent;
    EffectObject* oldBand = object->band();
    object->recolor(other);
    EXPECT_EQ(calls(), std::vector<std::string>{"CoverJewel_band_replace()"});
    EXPECT_NE(object->band(), oldBand) << "a new band";
    EXPECT_EQ(item.jewelFading.get(), original.get());
    EXPECT_EQ(item.jewelCurrent->alpha(), 0);
    // Half the alpha after 0.1 s means a linear fade of 0.2 s, so the second recolour below falls
    // in the middle of the first.
    field().update(0.1);
    EXPECT_NEAR(item.jewelCurrent->alpha(), 0.5, 1e-12);
    const kestrel::DisplayObjectRef first = item.jewelCurrent;
    object->recolor(other);
    EXPECT_TRUE(original->disposed()) << "the picture before the first recolour";
    EXPECT_EQ(item.jewelFading.get(), first.get());
    // The half-faded picture jumps to full alpha when it becomes the one below, and the new one
    // starts again from 0, although the colour is the same as before.
    EXPECT_EQ(first->alpha(), 1);
    EXPECT_EQ(item.jewelCurrent->alpha(), 0);
    EXPECT_EQ(item.jewelCurrent->parent(), item.jewelContainer.get());
    EXPECT_EQ(item.jewelContainer->lastChild(), item.jewelCurrent.get()) << "drawn above";
    // 0.25 s is longer than the whole fade, so alpha stops at 1 and the picture below is cleared
    // from the item and disposed.
    field().update(0.25);
    EXPECT_EQ(item.jewelCurrent->alpha(), 1);
    EXPECT_EQ(item.jewelFading.get(), nullptr);
    EXPECT_TRUE(first->disposed());
}

// Handing the jewel over and letting go of it are separate steps. The box gives the pointer out
// once, yet the hold on the effect lasts until the box itself leaves the field.
TEST_F(JewelBoxObjectTest, TheJewelThatLeftIsHandedOverOnceAndReleasedWhenTheBoxGoes) {
    make(CoverJewelBoxPiece::LARGE, 3);
    object->destroyJewel();
    EffectObject* jewel = object->extractDetachedJewel();
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(jewel->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
    EXPECT_EQ(object->extractDetachedJewel(), nullptr);
    EXPECT_TRUE(jewel->engineHoldsRef()) << "held while its effect plays";
    field().removeObject(*object);
    object = nullptr;
    EXPECT_FALSE(jewel->engineHoldsRef()) << "let go when the box left";
}

// A reset or a pickup may send the jewel back to its pool before anyone asks for it; the box
// then hands out none and lets go of nothing twice when it leaves.
TEST_F(JewelBoxObjectTest, AJewelDisposedMeanwhileReadsAsNone) {
    make(CoverJewelBoxPiece::LARGE, 2);
    // The last jewel in the list is the one destroyJewel takes out, so the pointer has to be read
    // before the hit.
    EffectObject* leaving = object->jewelAt(1).jewel.get();
    ASSERT_NE(leaving, nullptr);
    object->destroyJewel();
    field().removeObject(*leaving);
    // A new effect may take the pooled object over; it is not the box's jewel.
    EffectObject* reused = field().createEffect(field().resources.missingTemplate);
    EXPECT_EQ(object->extractDetachedJewel(), nullptr);
    field().removeObject(*object);
    object = nullptr;
    // The box lets go of its departed jewel when it leaves. Had it still trusted the old pointer,
    // a reused object would have lost its hold here.
    EXPECT_TRUE(reused->engineHoldsRef()) << "the box let go of nothing of another's";
    field().removeObject(*reused);
}

// The band's effect is common to both kinds and comes first, then the one of the kind. The five
// jewels inside add no calls of their own: the whole record is these two.
TEST_F(JewelBoxObjectTest, RunDestroyDropsTheBandAndPlaysTheKindsDestruction) {
    struct Case {
        int32_t type;
        const char* effect;
    };
    for (const Case& c : {Case{CoverJewelBoxPiece::LARGE, "CoverJewel_destroy()"},
                          Case{CoverJewelBoxPiece::SMALL, "CoverJewelSmall_destroy()"}}) {
        SCOPED_TRACE(c.effect);
        make(c.type, 5);
        // Kept because the box forgets its band in runDestroy, and the test still has to see that
        // the hold on it was dropped.
        EffectObject* band = object->band();
        object->runDestroy();
        EXPECT_EQ(calls(), (std::vector<std::string>{"CoverJewel_band_destroy()", c.effect}));
        EXPECT_EQ(object->band(), nullptr);
        EXPECT_FALSE(band->engineHoldsRef());
        EXPECT_NE(object->deadFX(), nullptr);
        field().removeObject(*object);
        object = nullptr;
    }
}

}  // namespace
}  // namespace match3
