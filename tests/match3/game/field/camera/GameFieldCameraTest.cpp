/*
 * Runs GameFieldCamera with a field, an engine board and a view, and checks which cells it loads
 * while its window moves. Operations arrive as direct calls or as notifications through the
 * field's camera handler. They start a plan, which update advances by a time step, answering false
 * once nothing is running. Where the window lies decides the loaded frame, and the cell load
 * record keeps the resulting calls for comparison with golden tables. Cells are 114 pixels apart,
 * so row or column n is centred at n * 114 and the frame 0 to 8 at 456.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/camera/CameraGolden.h"
#include "match3/game/field/camera/CameraNotification.h"
#include "match3/game/field/camera/CameraReports.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = camera_golden;
using Call = CellLoadRecord::Call;

golden::Frame FrameOf(const FieldFrame& f) {
    return {f.minRow, f.minColumn, f.maxRow, f.maxColumn};
}

void ExpectFrame(const FieldFrame& actual, const golden::Frame& expected) {
    EXPECT_FALSE(actual.isEmpty());
    EXPECT_EQ(actual.minRow, expected.minRow);
    EXPECT_EQ(actual.minColumn, expected.minColumn);
    EXPECT_EQ(actual.maxRow, expected.maxRow);
    EXPECT_EQ(actual.maxColumn, expected.maxColumn);
}

// Taking the array by reference keeps its size N, which a pointer would lose. A load value of 1
// becomes a load call, any other an unload.
template <size_t N>
std::vector<Call> CallsOf(const golden::Call (&calls)[N]) {
    std::vector<Call> out;
    for (const golden::Call& c : calls)
        out.push_back({c.load == 1, c.row, c.column});
    return out;
}

// A field over the board store with an engine whose field has every cell of rows and columns
// 0 to 17 and the active frame rows and columns 0 to 8.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // Recording is on before a test body runs, so the first load of a whole frame is in the
        // record too.
        field().cells().cellLoads().setRecording(true);
        Field& board = engine.field();
        for (int32_t r = 0; r < 18; ++r) {
            for (int32_t c = 0; c < 18; ++c)
                board.makeCell(r, c);
        }
        board.activeFrame.setFrom(0, 0, 8, 8);
        field().engine = &engine;
    }
    // Gives back the references that path took.
    void TearDown() override {
        for (EngineZone* zone : zones)
            zone->removeRef();
    }

    GameField& field() { return harness.field(); }
    GameFieldCamera& camera() { return harness.field().camera; }
    const std::vector<Call>& calls() { return field().cells().cellLoads().calls(); }
    // The frames told to the record: one for a placement that changes the loaded frame, none for
    // one that leaves it equal.
    const std::vector<FieldFrame>& told() { return field().cells().cellLoads().frames(); }
    // Places the still camera's window by hand, as a step of the controller would.
    void place(double x, double y, double width, double height) {
        camera().updateCenter(x, y);
        camera().updateSize(width, height);
        // One validate after both changes makes them a single placement, which is why the tests
        // can expect a single told frame.
        camera().validate();
    }
    // Makes zones from min row, min column, max row and max column, and holds a reference to each
    // until TearDown. The list grows over the whole test, so a second call would return the
    // earlier zones as well.
    std::vector<EngineZone*>& path(std::initializer_list<std::array<int32_t, 4>> bounds) {
        for (const auto& b : bounds) {
            EngineZone* zone = EngineZone::Make(b[0], b[1], b[2], b[3]);
            zone->addRef();
            zones.push_back(zone);
        }
        return zones;
    }

    testsupport::FieldHarness harness;
    Match3Engine engine;
    std::vector<EngineZone*> zones;
};

// The window is 9 * 114 = 1026 wide and its clip region ends at 968, one pixel short of 969, where
// column 9 begins. That gives 9 * 9 = 81 loads, row by row.
TEST_F(CameraRig, ResetToTheActiveFieldLoadsItWholeAndUnclipped) {
    camera().resetToActiveField();
    EXPECT_TRUE(camera().isActive());
    EXPECT_EQ(camera().centerPoint().x, 456);
    EXPECT_EQ(camera().centerPoint().y, 456);
    EXPECT_EQ(camera().clipWidth(), 1026);
    EXPECT_EQ(camera().clipRegion().left(), -56);
    EXPECT_EQ(camera().clipRegion().bottom(), 968);
    ExpectFrame(camera().loadedFrame(), golden::StillTarget);
    EXPECT_EQ(calls().size(), 81u);
    EXPECT_EQ(calls().front(), (Call{true, 0, 0}));
    EXPECT_EQ(calls()[1], (Call{true, 0, 1}));
    EXPECT_EQ(told().size(), 1u);
    EXPECT_FALSE(camera().shouldClip());
    EXPECT_FALSE(camera().isMoving());

    // Again: the old frame is unloaded first, row-major.
    engine.field().activeFrame.setFrom(2, 3, 3, 4);
    field().cells().cellLoads().clear();
    camera().resetToActiveField();
    // All 81 old cells are unloaded, even the four that the new frame loads again. The count is
    // asserted first because the lines below index and slice the record by it.
    ASSERT_EQ(calls().size(), 81u + 4u);
    EXPECT_EQ(calls()[0], (Call{false, 0, 0}));
    EXPECT_EQ(calls()[80], (Call{false, 8, 8}));
    EXPECT_EQ(std::vector<Call>(calls().begin() + 81, calls().end()), CallsOf(golden::EmptyCalls));
}

TEST_F(CameraRig, TargetFramesOfStillMovingAndShiftedWindows) {
    camera().resetToActiveField();
    // Shifted by 30 pixels, the clip region ends at 486 + 513 - 1 = 998 and reaches into column 9,
    // while its left edge at -26 still lies in column 0.
    place(486, 456, 1026, 1026);
    ExpectFrame(camera().loadedFrame(), golden::ShiftedTarget);
    place(456, 456, 1026, 1026);
    ExpectFrame(camera().loadedFrame(), golden::StillTarget);
    // While a plan runs the margin loads a ring more, from its first placement on.
    FieldFrame right;
    right.setFrom(0, 1, 8, 9);
    camera().startMoveToNewFrame(right);
    ASSERT_TRUE(camera().isMoving());
    ExpectFrame(camera().loadedFrame(), golden::MovingTarget);
}

// The first case shifts the frame by one column. The second jumps from rows and columns 0 to 1 to
// rows 5 to 6 and columns 5 to 7. The third turns rows and columns 0 to 2 into rows -1 to 3 of
// column 1, so it grows on one axis and shrinks on the other. A frame may reach past the board, as
// row -1 shows.
TEST_F(CameraRig, LoadsAndUnloadsInterleaveInScanOrder) {
    struct Case {
        double fromX, fromY, fromWidth, fromHeight, toX, toY, toWidth, toHeight;
        std::vector<Call> calls;
    } cases[] = {
        {456, 456, 1026, 1026, 570, 456, 1026, 1026, CallsOf(golden::ShiftRightCalls)},
        {57, 57, 228, 228, 684, 627, 342, 228, CallsOf(golden::DisjointCalls)},
        {114, 114, 342, 342, 114, 114, 114, 570, CallsOf(golden::GrowShrinkCalls)},
    };
    camera().resetToActiveField();
    for (const Case& c : cases) {
        place(c.fromX, c.fromY, c.fromWidth, c.fromHeight);
        // Drops the calls of the starting placement, so that only the second one is compared.
        field().cells().cellLoads().clear();
        place(c.toX, c.toY, c.toWidth, c.toHeight);
        EXPECT_EQ(calls(), c.calls) << c.toX << ", " << c.toY;
        EXPECT_EQ(told().size(), 1u);
    }
}

TEST_F(CameraRig, AnEqualFrameMakesNoCallAndTellsNothing) {
    camera().resetToActiveField();
    field().cells().cellLoads().clear();
    // The clip edges become -46 and 962 across, -50 and 958 down. Cells 0 to 8 span -57 to 969, so
    // the same cells stay under the window.
    place(458, 454, 1010, 1010);
    camera().setUnlocked(true);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(told().empty());
    EXPECT_TRUE(camera().shouldClip());
}

TEST_F(CameraRig, FitScaleFromTheWidgetAndTheMinimumFieldSize) {
    for (const golden::FitCase& c : golden::FitCases) {
        camera().setMinFieldSize(c.rows, c.columns);
        camera().resize(c.width, c.height);
        EXPECT_DOUBLE_EQ(camera().scale(), c.scale) << c.width << " × " << c.height;
    }
    // The size to fit takes effect at the next resize or reset.
    camera().resize(800, 600);
    const double before = camera().scale();
    camera().setMinFieldSize(10, 8);
    EXPECT_EQ(camera().scale(), before);
    // The reset works out the scale again from the widget size it keeps, 800 by 600, and the new
    // minimum of 10 by 8.
    camera().reset();
    EXPECT_DOUBLE_EQ(camera().scale(), golden::FitCases[3].scale);
}

TEST_F(CameraRig, MinimumFieldSizesOutsideTheRangeAreRefused) {
    // 0 and 257 lie just outside the range. The first entry names std::pair because bare braces
    // alone give the loop no element type to deduce.
    for (auto [rows, columns] : {std::pair{0, 9}, {9, -1}, {257, 9}, {9, 100000}}) {
        try {
            camera().setMinFieldSize(rows, columns);
            ADD_FAILURE() << rows << ", " << columns;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), "invalid_field_size");
            EXPECT_NE(e.toString().find("must be 1 to 256"), std::string::npos);
        }
    }
}

TEST_F(CameraRig, WidgetSizesThatAreNotFiniteOrNegativeAreRefused) {
    camera().resize(800, 600);
    const double scale = camera().scale();
    for (auto [width, height] :
         {std::pair{std::nan(""), 600.0}, {800.0, INFINITY}, {-1.0, 600.0}}) {
        try {
            camera().resize(width, height);
            ADD_FAILURE() << width << " × " << height;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), "invalid_widget_size");
        }
        // The scale of the 800 by 600 widget must hold after each refusal, so a size has to be
        // checked before it is stored.
        EXPECT_EQ(camera().scale(), scale);
    }
}

TEST_F(CameraRig, FrameTimesThatAreNotFiniteOrNegativeAreRefused) {
    camera().resetToActiveField();
    FieldFrame frame;
    frame.setFrom(9, 0, 17, 8);
    camera().startMoveToNewFrame(frame);
    for (double dt : {std::nan(""), -0.1, double(INFINITY)})
        EXPECT_THROW(camera().update(dt), kestrel::KestrelError) << dt;
    // The refused steps neither moved the centre nor ended the plan, so the next valid step still
    // runs.
    EXPECT_EQ(camera().centerPoint().y, 456);
    EXPECT_TRUE(camera().update(0.1));
}

// Until resetToActiveField has run, the camera is not active and a resize or unlock loads no
// cells. The scale is worked out all the same.
TEST_F(CameraRig, AnInactiveCameraLeavesWindowAndFrameAlone) {
    camera().resize(800, 600);
    camera().setUnlocked(true);
    camera().startResize(11, 7);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(camera().loadedFrame().isEmpty());
    EXPECT_GT(camera().scale(), 0);
}

// Unlike resetToActiveField, which unloads the old frame cell by cell, a plain reset just forgets
// it. A caller that wants those cells unloaded has to see to that itself.
TEST_F(CameraRig, ResetEmptiesTheFrameWithoutUnloading) {
    camera().resetToActiveField();
    camera().setUnlocked(true);
    field().cells().cellLoads().clear();
    camera().reset();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(camera().loadedFrame().isEmpty());
    EXPECT_FALSE(camera().isActive());
    EXPECT_FALSE(camera().unlocked());
    EXPECT_EQ(camera().centerPoint().x, 0);
}

// The golden flight is one run of frames across three plans. Both frame and before carry on from
// plan to plan, so the plans have to run in this order.
TEST_F(CameraRig, FlightThroughThreeZonesThenResizeThenNewFrame) {
    camera().resetToActiveField();
    field().cells().cellLoads().clear();
    int frame = 0;
    size_t before = 0;
    auto follow = [&](int plan) {
        // A plan that took a step too many or too few shows up here, at the start of the next one.
        EXPECT_EQ(frame, golden::FlightPlanStarts[plan]);
        // The body runs before the first update because starting a plan already places the window,
        // and that placement is the plan's first golden frame.
        do {
            const golden::FlightFrame& g = golden::Flight[frame];
            EXPECT_NEAR(camera().centerPoint().x, g.x, 1e-6) << "frame " << frame;
            EXPECT_NEAR(camera().centerPoint().y, g.y, 1e-6) << "frame " << frame;
            EXPECT_NEAR(camera().clipWidth(), g.width, 1e-6) << "frame " << frame;
            EXPECT_NEAR(camera().clipHeight(), g.height, 1e-6) << "frame " << frame;
            EXPECT_EQ(FrameOf(camera().loadedFrame()).minRow, g.loaded.minRow) << frame;
            EXPECT_EQ(FrameOf(camera().loadedFrame()).minColumn, g.loaded.minColumn) << frame;
            EXPECT_EQ(FrameOf(camera().loadedFrame()).maxRow, g.loaded.maxRow) << frame;
            EXPECT_EQ(FrameOf(camera().loadedFrame()).maxColumn, g.loaded.maxColumn) << frame;
            // Compares the calls of this frame alone: the growth of the record since the frame
            // before.
            EXPECT_EQ(calls().size() - before, static_cast<size_t>(g.calls)) << frame;
            EXPECT_EQ(camera().shouldClip(), true);
            ++frame;
            before = calls().size();
        } while (camera().update(golden::FlightDt));
    };
    const auto& z = golden::FlightZones;
    field().handlers().camera().handleCameraNotification(
        CameraNotification::MoveAlongZones(path({{z[0][0], z[0][1], z[0][2], z[0][3]},
                                                 {z[1][0], z[1][1], z[1][2], z[1][3]},
                                                 {z[2][0], z[2][1], z[2][2], z[2][3]}})));
    follow(0);
    // The update that answered false ran after before was last set. Counting again here leaves
    // only the calls made by starting the next plan for its first frame.
    before = calls().size();
    field().handlers().camera().handleCameraNotification(
        CameraNotification::Resize(golden::FlightResize[0], golden::FlightResize[1]));
    follow(1);
    const golden::Frame& f = golden::FlightNewFrame;
    FieldFrame target;
    target.setFrom(f.minRow, f.minColumn, f.maxRow, f.maxColumn);
    // Keeps the clip on through the whole third plan, as follow expects. The plan is started by a
    // direct call, since a NewFrame notification would lock the camera again.
    camera().setUnlocked(true);
    before = calls().size();
    camera().startMoveToNewFrame(target);
    follow(2);
    EXPECT_EQ(frame, static_cast<int>(std::size(golden::Flight)));
    // The record was cleared after the first 81 loads, which the golden total includes.
    EXPECT_EQ(calls().size() + 81, static_cast<size_t>(golden::FlightCallTotal));
    // The last step ends the plan: unclipped unless unlocked.
    EXPECT_FALSE(camera().isMoving());
    camera().setUnlocked(false);
    EXPECT_FALSE(camera().shouldClip());
}

TEST_F(CameraRig, AMoveAndAResizeShareOneTotalTime) {
    harness.resources().gameConstants.CameraAccel = 2000;
    harness.resources().gameConstants.CameraMaxSpeed = 1000;
    camera().resetToActiveField();
    // 1140 pixels to the right, 11 columns by 7 rows.
    FieldFrame frame;
    frame.setFrom(1, 9, 7, 19);
    camera().startMoveToNewFrame(frame);
    const CameraController& plan = camera().controller();
    // The 1140 pixels take 0.5 s of speeding up, 0.64 s at full speed and 0.5 s of slowing down.
    // The move is the longer of the two motions, so it sets the common time and does not sleep.
    EXPECT_NEAR(plan.move().totalTime(), 1.64, 1e-12);
    EXPECT_NEAR(plan.move().sleepTime(), 0, 1e-12);
    // The width grows from 1026 to 1254 and the height shrinks from 1026 to 798, each in about
    // 0.338 s. To fill 1.64 s the resize holds for about 0.965 s in between, from 0.338 to 1.302,
    // so a step to 0.8 lands in the hold.
    EXPECT_NEAR(plan.resize().expandTime(), std::sqrt(456.0 / 4000), 1e-12);
    EXPECT_NEAR(plan.resize().sleepTime(), 1.64 - 2 * std::sqrt(456.0 / 4000), 1e-12);
    // Held at the larger size on both axes between expanding and shrinking.
    camera().update(0.8);
    EXPECT_EQ(camera().clipWidth(), 1254);
    EXPECT_EQ(camera().clipHeight(), 1026);
    // Of the 1.64 s, 0.84 are left, which makes 84 steps of 0.01.
    int steps = 0;
    while (camera().update(0.01))
        ++steps;
    // The step that ends the plan still answers true.
    EXPECT_EQ(steps, 84);
    EXPECT_EQ(camera().clipHeight(), 798);
    // Columns 9 to 19 centre on column 14, and 14 * 114 = 1596.
    EXPECT_EQ(camera().centerPoint().x, 1596);
}

// Unlock only frees the camera. NewFrame and Lock both lock it and start a flight, while Resize
// unlocks it and starts one.
TEST_F(CameraRig, NotificationsMapToCameraOperations) {
    camera().resetToActiveField();
    FieldFrame frame;
    frame.setFrom(9, 0, 17, 8);
    field().handlers().camera().handleCameraNotification(CameraNotification::Unlock());
    EXPECT_TRUE(camera().unlocked());
    EXPECT_FALSE(camera().isMoving());
    field().handlers().camera().handleCameraNotification(CameraNotification::NewFrame(frame));
    EXPECT_FALSE(camera().unlocked());
    EXPECT_TRUE(camera().isBlocking());
    while (camera().update(0.1)) {
    }
    EXPECT_EQ(camera().centerPoint().y, 13 * 114);
    // Lock flies back to the engine's active frame.
    field().handlers().camera().handleCameraNotification(CameraNotification::Unlock());
    field().handlers().camera().handleCameraNotification(CameraNotification::Lock());
    EXPECT_FALSE(camera().unlocked());
    EXPECT_TRUE(camera().isMoving());
    while (camera().update(0.1)) {
    }
    EXPECT_EQ(camera().centerPoint().y, 456);
    field().handlers().camera().handleCameraNotification(CameraNotification::Resize(11, 7));
    EXPECT_TRUE(camera().unlocked());
    EXPECT_TRUE(camera().isMoving());
}

TEST_F(CameraRig, APlanOfNothingStopsARunningMoveWhereItStands) {
    camera().resetToActiveField();
    const auto& stay = path({{0, 0, 8, 8}});
    field().cells().cellLoads().clear();
    // The only zone is where the camera already stands, so there is neither a way to go nor a size
    // to change, and no plan starts.
    camera().startMoveOnPath(stay);
    EXPECT_FALSE(camera().isMoving());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(camera().centerPoint().x, 456);

    FieldFrame frame;
    frame.setFrom(9, 0, 17, 8);
    camera().startMoveToNewFrame(frame);
    camera().update(0.3);
    const double y = camera().centerPoint().y;
    EXPECT_GT(y, 456);
    // The window already has 9 by 9 cells and a resize keeps the centre, so the new plan is empty.
    // It still replaces the running move, which leaves the centre between the two frames.
    camera().startResize(9, 9);
    EXPECT_FALSE(camera().isMoving());
    EXPECT_FALSE(camera().shouldClip());
    EXPECT_EQ(camera().centerPoint().y, y);
    EXPECT_FALSE(camera().update(0.1));
}

TEST_F(CameraRig, UnendingTunablesMakeTheMoveArriveAtOnce) {
    harness.resources().gameConstants.CameraMaxSpeed = 0;
    camera().resetToActiveField();
    // Capturing starts after the first reset, so the warning count covers the flight alone.
    testing_support::LogCapture log;
    FieldFrame frame;
    frame.setFrom(9, 0, 17, 8);
    field().handlers().camera().handleCameraNotification(CameraNotification::NewFrame(frame));
    EXPECT_FALSE(camera().isMoving());
    EXPECT_FALSE(camera().shouldClip());
    EXPECT_EQ(camera().centerPoint().y, 13 * 114);
    // This is the frame of a still window, without the extra ring that a running plan loads.
    ExpectFrame(camera().loadedFrame(), {9, 0, 17, 8});
    EXPECT_EQ(log.at("warning").size(), 1u);
}

TEST_F(CameraRig, AHugeWindowLoadsNoMoreThanTheFitSizeBeyondTheCells) {
    camera().resetToActiveField();
    field().handlers().camera().handleCameraNotification(
        CameraNotification::Resize(100000, 100000));
    while (camera().update(1)) {
    }
    // The board has rows and columns 0 to 17 and the size to fit is 9 by 9, so the frame stops 9
    // cells beyond the board on each side, at -9 and 26, however large the window is.
    ExpectFrame(camera().loadedFrame(), {-9, -9, 26, 26});
    // The 81 are the first load. The rest leaves room for one load and one unload of each of the
    // 36 * 36 = 1296 cells, 2673 calls in all.
    EXPECT_LE(calls().size(), 81u + 2u * 36u * 36u);
    // Below one cell counts as one.
    camera().startResize(0, -4);
    while (camera().update(1)) {
    }
    EXPECT_EQ(camera().clipWidth(), 114);
    EXPECT_EQ(camera().clipHeight(), 114);
    // The centre stayed at 456, the middle of row 4 and column 4, so one cell is left under the
    // window.
    ExpectFrame(camera().loadedFrame(), {4, 4, 4, 4});
}

TEST_F(CameraRig, TheViewFollowsScaleCentreClipAndLayout) {
    GameFieldView& view = harness.view();
    EXPECT_EQ(view.scale(), camera().scale());
    camera().resize(1080, 1920);
    // Nine columns and half a cell on either side make 1140 pixels, so a widget 1080 wide gives a
    // scale of about 0.947.
    EXPECT_DOUBLE_EQ(view.scale(), 1080.0 / (9 * 114 + 2 * 57));
    EXPECT_TRUE(view.layoutRender().sprites().empty());

    camera().resetToActiveField();
    EXPECT_EQ(view.centerX(), 456);
    EXPECT_EQ(view.centerY(), 456);
    EXPECT_FALSE(view.clipping());
    // The clip rectangle is kept up to date even while clipping is off.
    EXPECT_EQ(view.clipRect().right(), 968);
    // The checkerboard of the 81 loaded cells comes first.
    EXPECT_GT(view.layoutRender().sprites().size(), 81u);

    FieldFrame frame;
    frame.setFrom(0, 9, 8, 17);
    camera().startMoveToNewFrame(frame);
    camera().update(0.25);
    EXPECT_TRUE(view.clipping());
    // Compared in the middle of the flight, so the view has to follow the steps and not just the
    // end of the plan.
    EXPECT_EQ(view.centerX(), camera().centerPoint().x);
    EXPECT_EQ(view.clipRect().left(), camera().clipRegion().left());
    while (camera().update(0.25)) {
    }
    EXPECT_FALSE(view.clipping());
    EXPECT_EQ(view.centerX(), 13 * 114);
}

TEST_F(CameraRig, AMissingZoneOrEngineIsRefused) {
    camera().resetToActiveField();
    // The list only borrows its first zone, as the rig still holds the reference. The null entry
    // is what has to be refused.
    std::vector<EngineZone*> holes = {path({{0, 0, 1, 1}})[0], nullptr};
    EXPECT_THROW(camera().startMoveOnPath(holes), kestrel::KestrelError);
    // The active frame comes from the engine, so without one there is nothing to reset to.
    field().engine = nullptr;
    try {
        camera().resetToActiveField();
        ADD_FAILURE();
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "no_engine");
    }
}

}  // namespace
}  // namespace match3
