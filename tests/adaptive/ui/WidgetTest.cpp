/*
 * Drives the base widget through frames and checks when it repaints, where it places itself and
 * how it runs effects. A test adds a RecordingWidget to the rig's tree, assigns a block and calls
 * frame(); the update then hands the content size to repaint() and writes the widget's transform.
 * Content size is the block's size divided by its scale, and the transform is relative to the
 * enclosing widget, whichever object the block's edges refer to. Changes to a block show after the
 * next frame, while runFX, resetFX and dispose act at once.
 */
#include "adaptive/ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXWait.h"
#include "fx/list/FXList.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

// Records every repaint.
class RecordingWidget : public Widget {
public:
    // Content sizes in call order. The length tells how many repaints ran, which is how the tests
    // tell a still frame from one that repainted.
    std::vector<std::pair<double, double>> repaints;

protected:
    RecordingWidget() = default;
    friend class DisplayObject;
    void repaint(double width, double height) override { repaints.emplace_back(width, height); }
};

struct Rig {
    DisplayObjectRef root = DisplayObject::Make();
    std::shared_ptr<FixedBlock> screen = std::make_shared<FixedBlock>(root.get());

    Rig() {
        screen->setRight(400);
        screen->setBottom(300);
    }
    // A widget keeps its block and a block its reference object: disposing the tree unbinds
    // the widgets, so the root is freed.
    ~Rig() { root->dispose(); }
    // The widget comes back without a block, so each test decides when the first repaint can
    // happen.
    DisplayRef<RecordingWidget> add(DisplayObject* parent) {
        DisplayRef<RecordingWidget> w = DisplayObject::Make<RecordingWidget>();
        parent->appendChild(w.get());
        return w;
    }
    void frame(double dt = 0.1) { DisplayObjectUpdateList::Update(root.get(), dt); }
};

using testsupport::FixedBlockAt;

// Compares element by element. Expected values are written row by row: Matrix2D(2, 0, 10, 0, 2,
// 20) is scale 2 with its origin at (10, 20).
void ExpectMatrix(const Matrix2D& expected, Transform2D& actual) {
    EXPECT_TRUE(actual.matrix().isElementwiseEqual(expected))
        << "expected " << expected.toString() << ", got " << actual.matrix().toString();
}

TEST(WidgetTest, WithoutBlockNeverRepaintsAndHasNoSize) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    w->transform().setPosition(5, 6);
    rig.frame();
    EXPECT_TRUE(w->repaints.empty());
    // NaN stands for "no size yet", so code that reads a width before a block is assigned can't
    // tell by comparing it with 0.
    EXPECT_TRUE(std::isnan(w->width()));
    EXPECT_TRUE(std::isnan(w->height()));
    ExpectMatrix(Matrix2D(1, 0, 5, 0, 1, 6), w->transform());
}

TEST(WidgetTest, RepaintsOnceForTwoChangesInAFrameWithTheLatestSize) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    // The block is 200 by 100 at scale 2, so the content is 100 by 50. After both edges move it is
    // 300 by 200, giving 150 by 100; a repaint per change would have left a 150 by 50 entry in
    // between.
    auto block = FixedBlockAt(rig.root.get(), 10, 20, 210, 120, 2);
    w->assignBlock(block);
    rig.frame();
    ASSERT_EQ(w->repaints, (std::vector<std::pair<double, double>>{{100, 50}}));
    rig.frame();
    EXPECT_EQ(w->repaints.size(), 1u) << "a still frame repaints nothing";
    block->setRight(310);
    block->setBottom(220);
    rig.frame();
    EXPECT_EQ(w->repaints, (std::vector<std::pair<double, double>>{{100, 50}, {150, 100}}));
    EXPECT_EQ(w->width(), 150);
    EXPECT_EQ(w->height(), 100);
}

TEST(WidgetTest, PlacesItselfAtTheBlockScaledByItsContentScale) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    w->assignBlock(FixedBlockAt(rig.root.get(), 10, 20, 210, 120, 2));
    // A position set by hand does not last while a block is assigned: the frame overwrites it with
    // the block's origin.
    w->transform().setPosition(99, 99);
    rig.frame();
    ExpectMatrix(Matrix2D(2, 0, 10, 0, 2, 20), w->transform());
    EXPECT_EQ(w->ownPrescale(), 2);
    EXPECT_TRUE(w->widgetMatrix().isElementwiseEqual(Matrix2D(2, 0, 10, 0, 2, 20)));
    EXPECT_EQ(w->transform().scaleX(), 2) << "the decomposition follows the new matrix";
}

TEST(WidgetTest, FollowsAMovedOrRescaledBlock) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    auto block = FixedBlockAt(rig.root.get(), 10, 20, 210, 120, 2);
    w->assignBlock(block);
    rig.frame();
    // Both edges move by 20, so the block shifts and its content stays 100 by 50. The later change
    // to scale 4 leaves the edges alone and halves the content to 50 by 25.
    block->setLeft(30);
    block->setRight(230);
    rig.frame();
    ExpectMatrix(Matrix2D(2, 0, 30, 0, 2, 20), w->transform());
    EXPECT_EQ(w->repaints.back(), (std::pair<double, double>{100, 50}));
    block->setScale(4);
    rig.frame();
    ExpectMatrix(Matrix2D(4, 0, 30, 0, 4, 20), w->transform());
    EXPECT_EQ(w->ownPrescale(), 4);
    EXPECT_EQ(w->repaints.back(), (std::pair<double, double>{50, 25}));
}

TEST(WidgetTest, InTheRootBlockOfItsParentWidgetIsPlacedRelativeToIt) {
    Rig rig;
    auto outer = rig.add(rig.root.get());
    outer->assignBlock(FixedBlockAt(rig.root.get(), 40, 30, 440, 330, 2));
    auto inner = rig.add(outer.get());
    // This block refers to outer, so its edges are already in outer's units and go into the
    // transform unconverted. Prescales multiply down the tree: 2 * 3 = 6.
    auto local = FixedBlockAt(outer.get(), 5, 7, 65, 47, 3);
    inner->assignBlock(local);
    rig.frame();
    ExpectMatrix(Matrix2D(3, 0, 5, 0, 3, 7), inner->transform());
    EXPECT_EQ(inner->ownPrescale(), 3);
    EXPECT_EQ(inner->prescale(), 6) << "pixels per design unit on screen";

    // The parent's root block: origin 0, scale 1, its content size.
    auto child = rig.add(outer.get());
    child->assignBlock(outer->getRootBlock());
    rig.frame();
    ExpectMatrix(Matrix2D(1, 0, 0, 0, 1, 0), child->transform());
    // The root block has the outer widget's content size, 400 / 2 by 300 / 2, not its size on
    // screen.
    EXPECT_EQ(child->repaints, (std::vector<std::pair<double, double>>{{200, 150}}));
}

TEST(WidgetTest, InTheScreenBlockInsideAScreenBlockWidgetIsPlacedRelativeToTheEnclosingWidget) {
    Rig rig;
    auto outer = rig.add(rig.root.get());
    outer->assignBlock(FixedBlockAt(rig.root.get(), 40, 30, 440, 330, 2));
    DisplayObjectRef plain = DisplayObject::Make();
    outer->appendChild(plain.get());
    auto inner = rig.add(plain.get());
    // Both blocks refer to the root, but the inner widget lives inside the outer one, so the outer
    // placement is taken out again: (60 - 40) / 2 = 10, (50 - 30) / 2 = 10 and scale 2 / 2 = 1.
    // The plain node between them adds no transform. widgetMatrix() stays in the coordinates of
    // the block's reference object.
    inner->assignBlock(FixedBlockAt(rig.root.get(), 60, 50, 160, 150, 2));
    rig.frame();
    EXPECT_EQ(inner->ownPrescale(), 1);
    ExpectMatrix(Matrix2D(1, 0, 10, 0, 1, 10), inner->transform());
    EXPECT_TRUE(inner->widgetMatrix().isElementwiseEqual(Matrix2D(2, 0, 60, 0, 2, 50)));
}

TEST(WidgetTest, AssigningNoBlockKeepsTheLastSizeAndTransform) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    auto block = FixedBlockAt(rig.root.get(), 10, 20, 210, 120, 2);
    w->assignBlock(block);
    rig.frame();
    w->assignBlock(nullptr);
    EXPECT_EQ(w->getBlock(), nullptr);
    // These edits check that the widget no longer follows its old block. They take effect once the
    // block is assigned again: 1000 / 2 = 500 wide.
    block->setRight(1000);
    block->setLeft(0);
    rig.frame();
    EXPECT_EQ(w->repaints.size(), 1u);
    EXPECT_EQ(w->width(), 100);
    ExpectMatrix(Matrix2D(2, 0, 10, 0, 2, 20), w->transform());
    // The size value has to let go of the block too; a target left behind would keep feeding the
    // widget the old block's width.
    EXPECT_EQ(w->contentWidth->target(), nullptr);

    w->assignBlock(block);
    rig.frame();
    EXPECT_EQ(w->repaints.back(), (std::pair<double, double>{500, 50})) << "assigning repaints";
}

TEST(WidgetTest, InvisibleWidgetWaitsUntilShown) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    // Hiding puts the repaint off and does not drop it: the pending one runs in the first frame
    // after the widget is shown.
    w->setVisible(false);
    w->assignBlock(FixedBlockAt(rig.root.get(), 0, 0, 10, 10, 1));
    rig.frame();
    EXPECT_TRUE(w->repaints.empty());
    w->setVisible(true);
    rig.frame();
    EXPECT_EQ(w->repaints.size(), 1u);
}

TEST(WidgetTest, BlockOfAnotherTreeIsLoggedOnceAndLeavesTheWidgetWhereItIs) {
    // Declared before the rig, so the capture outlives it and is still in place while the tree is
    // disposed.
    testing_support::LogCapture log;
    Rig rig;
    DisplayObjectRef elsewhere = DisplayObject::Make();
    auto w = rig.add(rig.root.get());
    auto good = rig.add(rig.root.get());
    auto foreign = FixedBlockAt(elsewhere.get(), 10, 10, 20, 20, 1);
    w->assignBlock(foreign);
    // A second widget with a reachable block shows that the failed placement does not stop the
    // rest of the frame.
    good->assignBlock(FixedBlockAt(rig.root.get(), 1, 2, 3, 4, 1));
    w->transform().setPosition(3, 4);
    // Two frames on purpose: the unreachable block is met in both but must give a single log
    // entry.
    rig.frame();
    rig.frame();
    ExpectMatrix(Matrix2D(1, 0, 3, 0, 1, 4), w->transform());
    ExpectMatrix(Matrix2D(1, 0, 1, 0, 1, 2), good->transform());
    EXPECT_EQ(w->repaints.size(), 1u) << "the repaint still runs";
    auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "out of tree rcs not implemented");

    // Another block of another tree is logged again; once reachable, the widget is placed.
    w->assignBlock(FixedBlockAt(elsewhere.get(), 0, 0, 1, 1, 1));
    rig.frame();
    EXPECT_EQ(log.at("error").size(), 2u);
    // Hanging the rig's root under the other tree makes the block's reference object an ancestor
    // of the widget, so a placement can now be worked out: origin (0, 0) at scale 1.
    elsewhere->appendChild(rig.root.get());
    rig.frame();
    ExpectMatrix(Matrix2D(1, 0, 0, 0, 1, 0), w->transform());
    rig.root->removeFromParent();
    rig.frame();
    EXPECT_EQ(log.at("error").size(), 2u)
        << "out of reach again, the same block is not logged again";
}

TEST(WidgetTest, BlockScaleZeroKeepsThePrescale) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    auto block = FixedBlockAt(rig.root.get(), 10, 20, 30, 40, 2);
    w->assignBlock(block);
    rig.frame();
    // Scale 0 flattens the matrix, but the prescale stays at the last usable value, 2, so that
    // what is derived from it remains finite.
    block->setScale(0);
    rig.frame();
    EXPECT_EQ(w->ownPrescale(), 2);
    EXPECT_TRUE(std::isfinite(w->prescale()));
    ExpectMatrix(Matrix2D(0, 0, 10, 0, 0, 20), w->transform());
}

TEST(WidgetTest, RunFXAppliesTheFirstInstantAndResetFinishes) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    // Callbacks hold a reference to this vector, which is destroyed before the widget and the rig.
    // Effects have to be finished before the test ends, or disposing the tree would run them
    // against a dead vector.
    std::vector<int> steps;
    auto fx = FXSeq::Make(FXRun::Make([&](bool) { steps.push_back(1); }),
                          FXSeq::Make(FXWait::Make(1), FXRun::Make([&](bool interrupted) {
                                          steps.push_back(interrupted ? -2 : 2);
                                      })));
    w->runFX(nullptr, fx);
    // The first step has run inside runFX, before any frame. The second sits behind a wait of 1,
    // which the 0.5 frame does not use up.
    EXPECT_EQ(steps, std::vector<int>{1});
    rig.frame(0.5);
    EXPECT_EQ(steps, std::vector<int>{1});
    w->resetFX();
    // resetFX brings the rest of the sequence to its end. The callback is told it was not
    // interrupted, so it records 2 and not -2.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(w->fxList()->size(), 0u);
}

TEST(WidgetTest, AnimationsAdvanceWithTheFrameAndFinishOnDispose) {
    Rig rig;
    auto w = rig.add(rig.root.get());
    std::vector<int> steps;
    w->resetFX();  // nothing was ever run
    // The effect list stays null until something is run, and resetting without one must do
    // nothing.
    EXPECT_EQ(w->fxList(), nullptr);
    w->runFX(nullptr, FXSeq::Make(FXWait::Make(1), FXRun::Make([&](bool) { steps.push_back(1); })));
    w->runFX(nullptr, FXSeq::Make(FXWait::Make(5), FXRun::Make([&](bool interrupted) {
                                      steps.push_back(interrupted ? -2 : 2);
                                  })));
    // A step of 1.5 passes the wait of 1 but not the wait of 5, so one effect is still pending
    // when the widget is disposed.
    rig.frame(1.5);
    EXPECT_EQ(steps, std::vector<int>{1});
    w->dispose();
    // Disposing completes the pending effect in the same way as resetFX: its callback runs with
    // interrupted false.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(w->getBlock(), nullptr);
}

}  // namespace
}  // namespace kestrel
