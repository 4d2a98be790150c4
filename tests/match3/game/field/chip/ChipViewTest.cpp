/*
 * Checks the state behind a chip view's picture: its layer, stencil box, bubble motion, choice of
 * picture set and level. Views are taken with Make() and given back with dispose(), so several
 * tests look at what a reused view or a clone starts with. The bubble tests put a fixed number
 * sequence in place before the view is made, then advance it with update() and read its clock,
 * factors and matrices. Tests that depend on the bubble override also need a field joined to a
 * board's engine; the others use a view by itself.
 */
#include "match3/game/field/chip/ChipView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "error/Error.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/BubbleGolden.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "math/AABB.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;

// The caller owns the view and must dispose of it.
ChipViewNormal* Plain(bool fishy = false) {
    return ChipViewNormal::Make(Color::Red, fishy);
}

// The states are tried in a fixed order: elevated gives 480, then bounded 200, portaling 405,
// moving 410, and a view with none of them rests at 400. So a bounded view that is also portaling
// and moving is at 200.
TEST(ChipViewTest, TheLayerIsTheFirstStateThatHolds) {
    struct Case {
        bool elevated, bounded, portaling;
        int moving;
        int32_t layer;
    };
    const Case cases[] = {
        {false, false, false, 0, 400}, {false, false, false, 1, 410}, {false, false, false, 2, 410},
        {false, false, true, 0, 405},  {false, false, true, 1, 405},  {false, true, false, 0, 200},
        {false, true, false, 1, 200},  {false, true, true, 1, 200},   {true, false, false, 0, 480},
        {true, true, true, 1, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.elevated << c.bounded << c.portaling << c.moving);
        ChipViewNormal* view = Plain();
        // Moving is a count and not a flag: two marks need two removals, and the view stays on the
        // moving layer until the last is gone.
        for (int i = 0; i < c.moving; ++i)
            view->addMoving();
        view->setPortaling(c.portaling);
        view->setBounded(c.bounded);
        view->setElevated(c.elevated);
        EXPECT_EQ(view->sortLayer(), c.layer);
        // The states that outrank moving are cleared first, so the loop below sees the moving
        // marks alone.
        view->setElevated(false);
        view->setBounded(false);
        view->setPortaling(false);
        for (int i = 0; i < c.moving; ++i) {
            EXPECT_EQ(view->sortLayer(), SortLayer::ChipMoving) << "a moving mark is left";
            view->removeMoving();
        }
        EXPECT_EQ(view->sortLayer(), SortLayer::Chip) << "back to the default layer";
        view->dispose();
    }
}

// The view is given back while elevated and moving, without being tidied up first. The next view
// taken must show neither, whether or not it is the same object.
TEST(ChipViewTest, AViewFromThePoolStartsResting) {
    ChipViewEgg* egg = ChipViewEgg::Make(1);
    egg->setElevated(true);
    egg->addMoving();
    egg->dispose();
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the pooled view is poisoned.
    EXPECT_THROW(egg->dispose(), kestrel::Error) << "double free";
#endif
    // Made with another level, so a level left over from the first egg would show.
    ChipViewEgg* again = ChipViewEgg::Make(2);
    EXPECT_FALSE(again->elevated());
    EXPECT_FALSE(again->moving());
    EXPECT_EQ(again->sortLayer(), SortLayer::Chip);
    EXPECT_EQ(again->level, 2);
    again->dispose();
}

// The box reaches 114 to each side of the chip before the matrix is applied. Across, 114 * 0.5 =
// 57 around 100 gives 43 to 157; down, 114 * 2 = 228 around -10 gives -238 to 218.
TEST(ChipViewTest, TheStencilBoxIsTwoCellsWideAroundTheChip) {
    ChipViewCookie* view = ChipViewCookie::Make(0);
    kestrel::AABB box;
    view->getAABB(kestrel::Matrix2D(0.5, 0, 100, 0, 2, -10), box);
    EXPECT_EQ(box.left(), 43);
    EXPECT_EQ(box.right(), 157);
    EXPECT_EQ(box.top(), -238);
    EXPECT_EQ(box.bottom(), 218);
    view->dispose();
}

// The bubble's clock, curves and matrices against tests/tools/bubble_golden.py.
TEST(ChipViewTest, TheBubbleFollowsTheGoldenCurves) {
    // The curve each golden column samples, the clock it runs on and the factor it uses.
    struct Column {
        ChipViewMundane::Curve curve;
        bool shine;
        int factor;
    };
    // The rows stand in the order of the golden's curve columns, as row i is compared with
    // state.curves[i]. Factor 0 serves two curves, the bubble's width and the shear of its
    // contents.
    const Column columns[ChipViewMundane::CurveCount] = {
        {ChipViewMundane::Bubble1SizeX, false, 0},
        {ChipViewMundane::Bubble1SizeY, false, 1},
        {ChipViewMundane::Bubble1Angle, false, 10},
        {ChipViewMundane::BubbleContentsShear, false, 0},
        {ChipViewMundane::Bubble2X, true, 2},
        {ChipViewMundane::Bubble2Y, true, 3},
        {ChipViewMundane::Bubble2SizeX, true, 4},
        {ChipViewMundane::Bubble2SizeY, true, 5},
        {ChipViewMundane::Bubble3X, true, 6},
        {ChipViewMundane::Bubble3Y, true, 7},
        {ChipViewMundane::Bubble3SizeX, true, 8},
        {ChipViewMundane::Bubble3SizeY, true, 9},
    };
    constexpr double Tolerance = 1e-12;
    for (const bubble_golden::Scenario& scenario : bubble_golden::Scenarios) {
        SCOPED_TRACE(scenario.name);
        // In place before Make(), because the view draws its factors from it. Each scenario brings
        // its own numbers.
        SequenceRandom random({scenario.randoms, scenario.randoms + scenario.randomCount});
        ChipViewOmni* view = ChipViewOmni::Make(true);
        for (int s = 0; s < scenario.stateCount; ++s) {
            const bubble_golden::State& state = scenario.states[s];
            SCOPED_TRACE(s);
            // A state without elapsed time is checked as the view stands, which lets a scenario
            // test the view before its first update.
            if (state.dt > 0)
                view->update(state.dt);
            EXPECT_NEAR(view->phase(), state.phase, Tolerance);
            EXPECT_NEAR(view->x1(), state.x1, Tolerance);
            EXPECT_NEAR(view->x2(), state.x2, Tolerance);
            // The factors are compared exactly, while values computed from them are allowed the
            // tolerance.
            for (int i = 0; i < ChipViewMundane::TrajectoryCount; ++i)
                EXPECT_EQ(view->trajectories()[static_cast<size_t>(i)], state.tr[i]);
            for (int i = 0; i < ChipViewMundane::CurveCount; ++i) {
                const Column& column = columns[i];
                // The curve is sampled directly, with the view's present clock and factor, so a
                // wrong curve can be told from a wrong matrix further down.
                EXPECT_NEAR(ChipViewMundane::SampleCurve(
                                column.curve, column.shine ? view->x2() : view->x1(),
                                view->trajectories()[static_cast<size_t>(column.factor)]),
                            state.curves[i], Tolerance)
                    << "curve " << i;
            }
            ChipViewMundane::BubbleMatrices matrices;
            view->bubbleMatrices(matrices);
            // In the order of the golden's matrices, which isn't checked by name: bubble, second
            // shine, third shine, contents.
            const kestrel::Matrix2D* got[] = {&matrices.bubble, &matrices.shine2, &matrices.shine3,
                                              &matrices.contents};
            for (int m = 0; m < 4; ++m) {
                const double* want = state.matrices[m];
                const kestrel::Matrix2D& g = *got[m];
                // The golden lists a matrix row by row, so tx comes third and ty last, unlike the
                // order a, b, c, d, tx, ty used elsewhere.
                const double values[] = {g.a, g.b, g.tx, g.c, g.d, g.ty};
                for (int k = 0; k < 6; ++k)
                    EXPECT_NEAR(values[k], want[k], Tolerance) << "matrix " << m << " entry " << k;
            }
        }
        view->dispose();
    }
}

// New factors are drawn when the clock wraps. The picture stays smooth only if the curves hardly
// depend on the factors at that moment, so the matrices just before and just after are compared.
TEST(ChipViewTest, TheBubbleDoesNotJumpWhenItsClockWraps) {
    // Must supply the factors for the start and for the wrap. The numbers after the wrap differ
    // widely from those before, so a dependence on them would show as a jump.
    SequenceRandom random({0.5,  0.1,  0.9,  0.2,  0.8,  0.3,  0.7,  0.4,  0.6,  0.5,  0.05, 0.95,
                           0.99, 0.01, 0.98, 0.02, 0.97, 0.03, 0.96, 0.04, 0.95, 0.05, 0.94});
    ChipViewNormal* view = Plain(true);
    // Stops just short of the wrap. The next 0.002 seconds bring the total to 19.001 and leave the
    // phase at 0.0005.
    view->update(18.999);
    ChipViewMundane::BubbleMatrices before;
    view->bubbleMatrices(before);
    // A copy and not a reference, since update() replaces the factors in the view.
    const auto factors = view->trajectories();
    view->update(0.002);
    EXPECT_NEAR(view->phase(), 0.0005, 1e-9);
    EXPECT_NE(view->trajectories(), factors) << "new factors after the wrap";
    ChipViewMundane::BubbleMatrices after;
    view->bubbleMatrices(after);
    const kestrel::Matrix2D* pairs[][2] = {{&before.bubble, &after.bubble},
                                           {&before.shine2, &after.shine2},
                                           {&before.shine3, &after.shine3},
                                           {&before.contents, &after.contents}};
    for (auto& pair : pairs) {
        const kestrel::Matrix2D& b = *pair[0];
        const kestrel::Matrix2D& a = *pair[1];
        const double gaps[] = {a.a - b.a, a.b - b.b, a.tx - b.tx,
                               a.c - b.c, a.d - b.d, a.ty - b.ty};
        // All six entries of each matrix may move by the little that 0.002 seconds of motion
        // brings, but no more.
        for (double gap : gaps)
            EXPECT_LT(std::abs(gap), 1e-4);
    }
    view->dispose();
}

// A bare field joined to the board's engine, with unfilled resources: these tests compare which
// set is chosen and draw nothing. The engine is detached before the members are destroyed, as it
// belongs to the board.
class ChipPicturesTest : public ::testing::Test {
protected:
    ChipPicturesTest() { field->engine = &board.engine; }
    ~ChipPicturesTest() override { field->engine = nullptr; }

    testing::AsciiBoard board{". ."};
    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

// The fish set is used only by a fish chip without bubbles. With bubbles the regular picture is
// used, because the bubble itself marks the fish.
TEST_F(ChipPicturesTest, AFishChipUsesTheFishPicturesOrTheBubble) {
    struct Case {
        bool fishy, bubbles;
        bool bubbly, fishPictures;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, true},
        {true, true, true, false},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fishy << c.bubbles);
        board.field.setBubblesOverride(c.bubbles);
        ChipViewNormal* view = Plain(c.fishy);
        EXPECT_EQ(view->isBubbly(field.get()), c.bubbly);
        // Compared by address, as both sets have the same type and are empty here.
        EXPECT_EQ(&view->getResources(*field),
                  c.fishPictures ? &resources.fishChip : &resources.regularChip);
        view->fishy = false;
        EXPECT_FALSE(view->isBubbly(field.get())) << "once the bubble burst";
        EXPECT_EQ(&view->getResources(*field), &resources.regularChip);
        view->dispose();
    }
    // The chip is a fish and the override is on, so the missing field or engine is the only reason
    // left for the answer to be false.
    board.field.setBubblesOverride(true);
    ChipViewNormal* view = Plain(true);
    EXPECT_FALSE(view->isBubbly(nullptr)) << "off a field";
    field->engine = nullptr;
    EXPECT_FALSE(view->isBubbly(field.get())) << "on a field without an engine";
    view->dispose();
}

// Only the tag decides: "activated" does nothing, "open" opens whatever its value, and a later
// "open" with "unset" doesn't close the view again.
TEST(ChipViewTest, ATintViewOpensOnTheOpenTagAndItsCloneIsClosed) {
    ChipViewTint* view = ChipViewTint::Make(Color::Yellow, true);
    EXPECT_FALSE(view->opened());
    view->on_message("activated", "stop");
    EXPECT_FALSE(view->opened());
    view->on_message("open", "anything");
    EXPECT_TRUE(view->opened());
    view->on_message("open", "unset");
    EXPECT_TRUE(view->opened()) << "stays open";
    view->paint(Color::Blue);
    EXPECT_EQ(view->getColor(), &Color::Blue);
    // Taken from an opened and repainted view: the colour and the fish flag go over to the clone,
    // the opened state doesn't.
    auto* copy = dynamic_cast<ChipViewTint*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->opened());
    EXPECT_EQ(copy->getColor(), &Color::Blue);
    EXPECT_TRUE(copy->fishy);
    copy->dispose();
    view->dispose();
    // Made after an opened view was given back, so an opened state left in the pool would show
    // here.
    ChipViewTint* fresh = ChipViewTint::Make(Color::Red, false);
    EXPECT_FALSE(fresh->opened()) << "closed when taken from the pool again";
    fresh->dispose();
}

// The index is held between 0 and count - 1: level 5 of 5 pictures gives 4, and level -1 gives 0.
// The view keeps its own level, so an egg made at 4 has 3 after one loss, and so has its clone.
TEST(ChipViewTest, LevelsPastThePicturesDrawTheLastPicture) {
    struct Case {
        int32_t level, count, index;
    };
    const Case cases[] = {{0, 5, 0},  {4, 5, 4}, {5, 5, 4}, {1000, 5, 4},
                          {-1, 5, 0}, {2, 3, 2}, {3, 3, 2}, {1, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ChipPictureIndex(c.level, c.count), c.index) << c.level << " of " << c.count;
    ChipViewEgg* egg = ChipViewEgg::Make(4);
    egg->decreaseLevel();
    EXPECT_EQ(egg->level, 3);
    auto* copy = dynamic_cast<ChipViewEgg*>(egg->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->level, 3);
    copy->dispose();
    egg->dispose();
}

}  // namespace
}  // namespace match3
