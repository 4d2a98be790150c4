/*
 * Drives a chip's movement by hand and compares what comes out with known answers. Scripted moves
 * are replayed frame by frame against golden motion, while falls along edges are checked by
 * printing the queue of commands they leave, without running them. The chips under test record
 * their landings and bounce ends, belong to the fixture and are lent to the field until
 * removeObject. The last test leaves the fixtures aside and plays a real level, to see how a
 * refused fall surfaces when it is thrown from an observer during a turn.
 */
#include "match3/game/field/chip/ChipMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/chip/ChipMotionGolden.h"
#include "match3/game/field/chip/ChipRig.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = chip_motion_golden;
using chiptesting::ChipFieldTest;

// The step given to advance, in the same unit as the start and end times of the moves: a move from
// 0 to 0.5 spans 30 steps.
constexpr double Frame = 1.0 / 60;

// A plain chip that notes its landings and the ends of its bounces.
class RecordingChip final : public ChipObject {
public:
    struct Landing {
        int32_t frame;
        bool first;
        double velocity;
    };
    RecordingChip() { initialize(*SimpleChipObject::CreateChipView(ChipLook{})); }
    // A chip that still has its container transform has not been destroyed yet; the test keeps
    // destroy() from running a second time after dispose().
    ~RecordingChip() override {
        if (containerTransform())
            ChipObject::destroy();
    }
    // The landing is noted first and then passed on, so the base class still reacts to it as for
    // an ordinary chip.
    void onBounce(bool isFirstBounce, double velocity) override {
        landings.push_back(Landing{frame, isFirstBounce, velocity});
        ChipObject::onBounce(isFirstBounce, velocity);
    }
    void onBounceStop() override { ++stops; }
    // Tears the chip down but does not free it: the memory belongs to the fixture's owned_, and
    // deleting here would free it twice.
    void dispose() override { ChipObject::destroy(); }

    // Set by the test before it advances the movement, so that a landing can be matched to a
    // golden frame; it stays 0 in tests that do not set it.
    int32_t frame = 0;
    std::vector<Landing> landings;
    int32_t stops = 0;
};

// Gives the movement the constants that the golden frames were worked out with. They are written
// after the base SetUp and before a test makes its first chip, so no frame runs with other values.
class ChipMovementTest : public ChipFieldTest {
protected:
    void SetUp() override {
        ChipFieldTest::SetUp();
        GameConstants& c = harness.resources().gameConstants;
        c.ChipSizeForStretch = golden::ChipSizeForStretch;
        c.BounceMin = golden::BounceMin;
        c.BounceAccel = golden::BounceAccel;
        c.StretchFactor = golden::StretchFactor;
        c.StretchExp = golden::StretchExp;
        c.BounceFactor = golden::BounceFactor;
        c.SquashTime = golden::SquashTime;
        c.PortalTeleportOffset = golden::PortalTeleportOffset;
        // The cell size is compared, not overwritten. The golden positions rest on it, and a fatal
        // failure in SetUp keeps the test body from running on a mismatch.
        ASSERT_EQ(c.CellSize, golden::CellSize);
    }

    // Makes a chip that the fixture owns and the field merely refers to. Ownership is taken before
    // the chip is added, and the chip outlives its removal from the field until the fixture is
    // gone.
    RecordingChip& recordingChip() {
        auto* object = new RecordingChip();
        owned_.emplace_back(object);
        field().addObject(*object);
        return *object;
    }

    // Turns one recorded call into the real one. The kind selects the method and, with it, how
    // many entries of numbers, cells and sides are read: kind 0 uses three numbers and four cells,
    // kind 3 uses five numbers, four cells and both sides.
    static void Make(ChipMovement& m, const golden::Call& call) {
        const double* n = call.numbers;
        const int32_t* c = call.cells;
        // A negative index means that the call has no such side. Kinds 1 and 2 dereference the
        // first side and kind 3 both, so their records must carry indices that are not negative.
        const Side* s0 = call.sides[0] >= 0 ? Side::CW[call.sides[0]] : nullptr;
        const Side* s1 = call.sides[1] >= 0 ? Side::CW[call.sides[1]] : nullptr;
        switch (call.kind) {
            case 0:
                m.fallTo(c[0], c[1], c[2], c[3], n[0], n[1], n[2]);
                break;
            case 1:
                m.fallOut(c[0], c[1], *s0, n[0], n[1], n[2]);
                break;
            case 2:
                m.generateAt(c[0], c[1], *s0, n[0], n[1], n[2], n[3]);
                break;
            case 3:
                m.fallThroughPortal(c[0], c[1], c[2], c[3], *s0, *s1, n[0], n[1], n[2], n[3], n[4]);
                break;
            // Every kind outside 0 to 3 ends up here as finish(), a mistyped one included.
            default:
                m.finish();
                break;
        }
    }

    std::vector<std::unique_ptr<RecordingChip>> owned_;
};

// The frames of each scenario against the motion worked out independently from the
// description of the movement.
TEST_F(ChipMovementTest, FramesFollowTheGoldenMotion) {
    for (const golden::Scenario& scenario : golden::Scenarios) {
        SCOPED_TRACE(scenario.name);
        RecordingChip& chip = recordingChip();
        chip.placeAtCellPosition(scenario.row, scenario.column);
        ChipMovement& m = chip.movement;
        // Index of the first call not made yet; it moves forward only, so a scenario's calls must
        // be listed in order of their frames.
        int32_t next = 0;
        for (int32_t f = 0; f < scenario.frameCount; ++f) {
            SCOPED_TRACE(f);
            chip.frame = f;
            // Calls of a frame are made before that frame is advanced. With calls at frames 0, 0
            // and 12, two are made at once and the third waits until f is 12; one listed after a
            // later frame would never match and would hold back the rest.
            while (next < scenario.callCount && scenario.calls[next].frame == f)
                Make(m, scenario.calls[next++]);
            m.advance(Frame);
            const golden::Frame& g = scenario.frames[f];
            ASSERT_NEAR(chip.x(), g.x, 1e-9);
            ASSERT_NEAR(chip.y(), g.y, 1e-9);
            ASSERT_NEAR(m.velocityX(), g.vx, 1e-7);
            ASSERT_NEAR(m.velocityY(), g.vy, 1e-7);
            ASSERT_EQ(m.state(), g.state);
            const kestrel::Matrix2D& s = m.stretch();
            // The golden matrix is stored row by row, so tx comes third, after a and b, and ty
            // last.
            const double got[6] = {s.a, s.b, s.tx, s.c, s.d, s.ty};
            for (int k = 0; k < 6; ++k)
                ASSERT_NEAR(got[k], g.matrix[k], 1e-9) << k;
            ASSERT_EQ(m.isStationary(), g.stationary);
            ASSERT_EQ(m.isFalling(), g.falling);
            ChipView& view = *chip.view();
            // A view without a cut is written as -1, the same mark the golden frames use.
            ASSERT_EQ(view.sliceSide() ? view.sliceSide()->index : -1, g.sliceSide);
            // Without a side the cut position is not compared.
            if (g.sliceSide >= 0) {
                ASSERT_DOUBLE_EQ(view.sliceX(), g.sliceX);
                ASSERT_DOUBLE_EQ(view.sliceY(), g.sliceY);
            }
            ASSERT_EQ(view.portaling(), g.portaling);
            ASSERT_EQ(view.moving(), g.moving);
            // Portaling outranks moving: a chip with both flags set belongs in the portaling
            // layer.
            ASSERT_EQ(view.sortLayer(), g.portaling ? SortLayer::ChipPortaling
                                        : g.moving  ? SortLayer::ChipMoving
                                                    : SortLayer::Chip);
            ASSERT_TRUE(std::isfinite(chip.x()) && std::isfinite(s.a) && std::isfinite(s.tx));
        }
        // Fatal on purpose, as the loop below indexes landings up to the expected count.
        ASSERT_EQ(chip.landings.size(), static_cast<size_t>(scenario.bounceCount));
        for (int32_t i = 0; i < scenario.bounceCount; ++i) {
            EXPECT_EQ(chip.landings[i].frame, scenario.bounces[i].frame) << i;
            EXPECT_EQ(chip.landings[i].first, scenario.bounces[i].first) << i;
            EXPECT_NEAR(chip.landings[i].velocity, scenario.bounces[i].velocity, 1e-7) << i;
        }
        EXPECT_EQ(chip.stops, scenario.bounceStops);
        // Taken off the field so that the next scenario's chip does not share it with this one.
        field().removeObject(chip);
    }
}

// A move of no length or of no time has no direction: the chip stands at the target at once,
// at rest, and lands there without a rebound.
TEST_F(ChipMovementTest, AMoveOfNoLengthOrNoTimeEndsAtItsTargetAtOnce) {
    struct Case {
        const char* name;
        int32_t targetRow;
        double begin, end;
    };
    // The first case ends in the row it starts from, the second has equal begin and end times, and
    // the third ends before it begins.
    const Case cases[] = {
        {"no length", 1, 0, 0.2}, {"no time", 3, 0, 0}, {"negative time", 3, 0, -0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingChip& chip = recordingChip();
        chip.placeAtCellPosition(1, 2);
        // With 114 to a cell, column 2 is x 228. The first case stays at y 114, and the other two
        // must stand at 3 * 114 = 342 after a single frame.
        chip.movement.fallTo(1, 2, c.targetRow, 2, c.begin, c.end, 5);
        chip.movement.advance(Frame);
        EXPECT_EQ(chip.x(), 228);
        EXPECT_EQ(chip.y(), c.targetRow * 114.0);
        EXPECT_EQ(chip.movement.velocityX(), 0);
        EXPECT_EQ(chip.movement.velocityY(), 0);
        ASSERT_EQ(chip.landings.size(), 1u);
        EXPECT_TRUE(chip.landings[0].first);
        EXPECT_EQ(chip.landings[0].velocity, 0);
        // Ten more frames give the landing time to settle; the one stop counted below covers the
        // first frame as well.
        for (int f = 0; f < 10; ++f)
            chip.movement.advance(Frame);
        EXPECT_TRUE(chip.movement.isStationary());
        EXPECT_EQ(chip.stops, 1);
        // The stretch must be back at the identity, within rounding.
        const kestrel::Matrix2D& s = chip.movement.stretch();
        EXPECT_NEAR(s.a, 1, 1e-12);
        EXPECT_NEAR(s.d, 1, 1e-12);
        EXPECT_NEAR(s.tx, 0, 1e-12);
        field().removeObject(chip);
    }
}

// Builds cells and edges by hand, so that a test can combine shown, hidden and absent ends freely,
// and prints the movement's queue as text to compare.
class ChipEdgeTest : public ChipMovementTest {
protected:
    // Cells of a 3 × 3 active frame (rows and columns 0 to 2) and beyond it; a cell is shown
    // while active.
    EngineCell* cell(int32_t row, int32_t column, bool active) {
        // Each cell has its own allocation, so its address holds while the vector grows; edges
        // keep plain pointers to it.
        auto* c = cells_.emplace_back(std::make_unique<EngineCell>()).get();
        c->row = row;
        c->column = column;
        c->active = active;
        return c;
    }
    // The returned reference stays valid while further edges are made, which lets a test hang
    // halves on an edge it already holds. Halves are not set here.
    CellEdge& edge(EngineCell* source, EngineCell* target, const Side* out, const Side* in,
                   int32_t portal = CellEdge::PORTAL_NONE) {
        auto* e = edges_.emplace_back(std::make_unique<CellEdge>()).get();
        e->source = source;
        e->target = target;
        e->outSide = out;
        e->inSide = in;
        e->portal = portal;
        return *e;
    }
    // The queued commands as "target x,y start+travel end-speed [slice side@x,y] [teleport x,y]
    // [start speed] [portal]", start moments relative to the command before.
    static std::string Queue(const ChipMovement& m) {
        std::string text;
        for (const auto* c = m.queue(); c != nullptr; c = c->next) {
            char line[256];
            // The %g format keeps six significant digits and drops trailing zeros, so a difference
            // such as 0.5 - 0.3 prints as 0.2 without its rounding noise.
            std::snprintf(line, sizeof line, "%g,%g %g+%g v%g", c->x, c->y, c->startTime,
                          c->travelTime, c->endVelocity);
            text += line;
            if (c->sliceSide != nullptr) {
                std::snprintf(line, sizeof line, " cut %s@%g,%g",
                              std::string(c->sliceSide->id).c_str(), c->sliceX, c->sliceY);
                text += line;
            }
            // NaN stands for a value that was not given, which leaves 0 usable as a real
            // coordinate or speed; it has to be tested with isnan, since NaN compares unequal to
            // everything.
            if (!std::isnan(c->teleportX)) {
                std::snprintf(line, sizeof line, " from %g,%g", c->teleportX, c->teleportY);
                text += line;
            }
            if (!std::isnan(c->startVelocity)) {
                std::snprintf(line, sizeof line, " s%g", c->startVelocity);
                text += line;
            }
            if (c->portaling)
                text += " portal";
            text += "; ";
        }
        return text;
    }

    // Supplies the field passed to fallOnEdge; the hand-made cells below are not part of it.
    testing::AsciiBoard board{". . .\n. . .\n. . .\n"};
    std::vector<std::unique_ptr<EngineCell>> cells_;
    std::vector<std::unique_ptr<CellEdge>> edges_;
};

// Expects the shown ends to decide the move: both shown give a straight fall, a shown source alone
// a fall out of the board, and a shown target alone an entry from outside. An edge with halves is
// played as two moves only if both halves have a shown end.
TEST_F(ChipEdgeTest, FallsAlongEdgesPickTheirMoveFromTheShownEnds) {
    EngineCell* a = cell(0, 1, true);
    EngineCell* b = cell(1, 1, true);
    EngineCell* c = cell(2, 1, true);
    EngineCell* left = cell(1, 0, true);
    EngineCell* right = cell(1, 2, true);
    EngineCell* corner = cell(2, 2, true);
    EngineCell* below = cell(3, 1, false);
    EngineCell* below2 = cell(4, 1, false);
    EngineCell* above = cell(-1, 1, false);
    EngineCell* above2 = cell(-2, 1, false);
    EngineCell* beyond = cell(3, 3, false);
    struct Case {
        const char* name;
        CellEdge* edge;
        const char* queue;
    };
    // Each half has its ends shown, so two moves are queued. The second starts 0.2 after the
    // first, at 0.3, and ends at 0.5.
    CellEdge& both = edge(a, c, &Side::Bottom, &Side::Top);
    both.subEdge1 = &edge(a, b, &Side::Bottom, &Side::Top);
    both.subEdge2 = &edge(b, c, &Side::Bottom, &Side::Top);
    // The source is in row 2 and the target in row 4, but just the first half touches a shown
    // cell. The chip therefore leaves towards row 3, y 342, and takes the whole time for it.
    CellEdge& firstOnly = edge(c, below2, &Side::Bottom, &Side::Top);
    firstOnly.subEdge1 = &edge(c, below, &Side::Bottom, &Side::Top);
    firstOnly.subEdge2 = &edge(below, below2, &Side::Bottom, &Side::Top);
    // The mirrored case: the second half alone has a shown end, so the chip enters row 0 from the
    // row above it, y -114, as a generated chip does.
    CellEdge& secondOnly = edge(above2, a, &Side::Bottom, &Side::Top);
    secondOnly.subEdge1 = &edge(above2, above, &Side::Bottom, &Side::Top);
    secondOnly.subEdge2 = &edge(above, a, &Side::Bottom, &Side::Top);
    // Diagonal exits are expected to become straight ones. From row 2, column 2, the right-bottom
    // side leads down to y 342; from row 1, column 2, the right-top side leads right to x 342.
    // Cuts lie half a cell from the centre: 228 + 57 = 285. A portal splits the fall there, at
    // time 0.3 and speed 2.
    const Case cases[] = {
        {"straight", &edge(a, b, &Side::Bottom, &Side::Top), "114,114 0.1+0.4 v3; "},
        {"generated", &edge(nullptr, a, &Side::Top, &Side::Top),
         "114,0 0+0.5 v3 cut top@114,-57 from 114,-114 s1; "},
        {"source hidden", &edge(above, a, &Side::Bottom, &Side::Top),
         "114,0 0+0.5 v3 cut top@114,-57 from 114,-114 s1; "},
        {"out of the board", &edge(c, below, &Side::Bottom, &Side::Top),
         "114,342 0.1+0.4 v3 cut bottom@114,285; "},
        {"out over the bottom corner", &edge(corner, beyond, &Side::RightBottom, &Side::LeftTop),
         "228,342 0.1+0.4 v3 cut bottom@228,285; "},
        {"out over the right corner",
         &edge(right, cell(0, 3, false), &Side::RightTop, &Side::LeftBottom),
         "342,114 0.1+0.4 v3 cut right@285,114; "},
        {"out over the left corner",
         &edge(left, cell(2, -1, false), &Side::LeftBottom, &Side::RightTop),
         "-114,114 0.1+0.4 v3 cut left@-57,114; "},
        {"portal", &edge(a, right, &Side::Bottom, &Side::Top, CellEdge::PORTAL_SOFT),
         "114,57 0.1+0.2 v2 cut bottom@114,57 portal; "
         "228,114 0.2+0.2 v3 cut top@228,57 from 228,57 portal; "},
        {"portal over corners",
         &edge(corner, a, &Side::RightBottom, &Side::LeftTop, CellEdge::PORTAL_HARD),
         "228,285 0.1+0.2 v2 cut bottom@228,285 portal; "
         "114,0 0.2+0.2 v3 cut top@114,-57 from 114,-57 portal; "},
        {"both halves", &both, "114,114 0.1+0.2 v4; 114,228 0.2+0.2 v3; "},
        {"first half only", &firstOnly, "114,342 0.1+0.4 v3 cut bottom@114,285; "},
        {"second half only", &secondOnly, "114,0 0+0.5 v3 cut top@114,-57 from 114,-114 s1; "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingChip& chip = recordingChip();
        // The times 0.1, 0.3 and 0.5 are start, middle and end; 1, 2 and 3 are the speeds in the
        // same order. The middle pair shows up in the portal cases and not in the straight ones.
        chip.movement.fallOnEdge(board.field, *k.edge, 0.1, 0.3, 0.5, 1, 2, 3);
        EXPECT_EQ(Queue(chip.movement), k.queue);
        field().removeObject(chip);
    }
}

// An edge without a shown end, at any level of its halves, is refused before anything is
// queued: the moves queued before stay as they were.
TEST_F(ChipEdgeTest, AnEdgeWithoutAShownEndIsRefusedAndQueuesNothing) {
    EngineCell* a = cell(0, 1, true);
    EngineCell* b = cell(1, 1, true);
    EngineCell* c = cell(2, 1, true);
    EngineCell* hiddenA = cell(3, 1, false);
    EngineCell* hiddenB = cell(4, 1, false);
    EngineCell* hiddenC = cell(5, 1, false);
    // Both halves show an end, but the second one's own halves show none: its first half
    // would be queued before the refusal.
    CellEdge& nested = edge(a, c, &Side::Bottom, &Side::Top);
    nested.subEdge1 = &edge(a, b, &Side::Bottom, &Side::Top);
    nested.subEdge2 = &edge(b, c, &Side::Bottom, &Side::Top);
    nested.subEdge2->subEdge1 = &edge(hiddenA, hiddenB, &Side::Bottom, &Side::Top);
    nested.subEdge2->subEdge2 = &edge(hiddenB, hiddenC, &Side::Bottom, &Side::Top);
    // A null end counts as not shown, just like an inactive cell, so the edge with no cells at all
    // is refused too.
    CellEdge* refused[] = {&edge(hiddenA, hiddenB, &Side::Bottom, &Side::Top),
                           &edge(nullptr, hiddenA, &Side::Top, &Side::Top),
                           &edge(nullptr, nullptr, &Side::Top, &Side::Top), &nested};
    for (CellEdge* e : refused) {
        RecordingChip& chip = recordingChip();
        // A move is queued beforehand so that the comparison would notice a lost command as well
        // as an added one.
        chip.movement.fallTo(0, 1, 1, 1, 0.5, 0.7, 2);
        const std::string before = Queue(chip.movement);
        try {
            chip.movement.fallOnEdge(board.field, *e, 0.1, 0.3, 0.5, 1, 2, 3);
            // Not fatal, so the remaining edges are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const kestrel::Error& error) {
            EXPECT_STREQ(error.what(), "fall on completely out of bounds edge");
        }
        EXPECT_EQ(Queue(chip.movement), before);
        // Pins the text itself; otherwise two empty queues would compare equal and prove nothing.
        EXPECT_EQ(before, "114,114 0.5+0.2 v2; ");
        field().removeObject(chip);
    }
}

// A subchip falls between the cells of its edge, through its portal or straight; no end is
// tested for being shown.
TEST_F(ChipEdgeTest, SubchipFallsGoStraightOrThroughTheirPortal) {
    // From row 2, column 2 to row 0, column 1, which is 228,228 to 114,0. The cells get a null
    // first argument, and the expected moves come from their rows and columns.
    SubchipCell* from = SubchipCell::Make(nullptr, 2, 2);
    SubchipCell* to = SubchipCell::Make(nullptr, 0, 1);
    SubchipEdge edge;
    edge.source = from;
    edge.target = to;
    edge.outSide = &Side::RightBottom;
    edge.inSide = &Side::LeftTop;
    struct Case {
        bool portal;
        const char* queue;
    };
    // The diagonal sides matter for the portal alone: the chip leaves through the bottom at 228 +
    // 57 = 285 and reappears at the top border of row 0, at -57.
    const Case cases[] = {
        {false, "114,0 0.1+0.4 v3; "},
        {true,
         "228,285 0.1+0.2 v2 cut bottom@228,285 portal; "
         "114,0 0.2+0.2 v3 cut top@114,-57 from 114,-57 portal; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portal);
        edge.portal = c.portal;
        RecordingChip& chip = recordingChip();
        chip.movement.fallOnSubedge(board.field, edge, 0.1, 0.3, 0.5, 1, 2, 3);
        EXPECT_EQ(Queue(chip.movement), c.queue);
        field().removeObject(chip);
    }
    // Disposed of after both cases, because the edge points to these cells throughout the loop.
    from->dispose();
    to->dispose();
}

// A move that has not begun yet already counts as falling, although the state is still STATE_STAY
// and the chip has not moved.
TEST_F(ChipMovementTest, AWaitingMoveIsFallingButNotStationaryAndFinishDropsIt) {
    RecordingChip& chip = recordingChip();
    chip.placeAtCellPosition(0, 0);
    chip.movement.fallTo(0, 0, 1, 0, 0.5, 0.7, 2);
    chip.movement.advance(Frame);
    EXPECT_EQ(chip.movement.state(), ChipMovement::STATE_STAY);
    EXPECT_FALSE(chip.movement.isStationary());
    EXPECT_TRUE(chip.movement.isFalling());
    EXPECT_EQ(chip.y(), 0);
    chip.movement.finish();
    EXPECT_TRUE(chip.movement.isStationary());
    EXPECT_EQ(chip.movement.queue(), nullptr);
    // Sixty frames make a full second, well past the end at 0.7 that the dropped move had.
    for (int f = 0; f < 60; ++f)
        chip.movement.advance(Frame);
    EXPECT_EQ(chip.y(), 0) << "the dropped move never starts";
    // placeAt ends a running fall and leaves the chip at the cell's centre.
    chip.movement.fallTo(0, 0, 2, 0, 0, 0.3, 2);
    // A third of the way through the fall, so the chip is under way when it is placed elsewhere.
    chip.movement.advance(0.1);
    chip.placeAtCellPosition(1, 1);
    EXPECT_EQ(chip.x(), 114);
    EXPECT_EQ(chip.y(), 114);
    EXPECT_FALSE(chip.view()->moving());
    field().removeObject(chip);
}

// The refusal of a fall on an edge without a shown end happens inside an engine report: it
// reaches the report's boundary, is reported once, queues nothing and the game goes on.
TEST(ChipMovementReportTest, ARefusedFallIsReportedOnceAtTheReportBoundary) {
    // The path is joined from adjacent literals at compile time, so the macro has to expand to a
    // string literal.
    constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
    testsupport::FieldHarness harness;
    harness.start();
    // The reports are compared as a whole list further down, so earlier entries must be gone
    // first.
    CrashHandler::clear();
    harness.loadGame(Demo, 1);
    GameField& field = harness.field();
    field.setInteractive(true);
    auto ready = [&] { return field.state() == GameField::StateReadyForMove; };
    ASSERT_TRUE(harness.stepUntil(ready));
    ChipObject* chip = SimpleChipObject::Make(ChipLook{});
    field.addObject(*chip);
    // Stands far outside the board, and the edge's other end is null, which leaves the edge
    // without a shown end. Cell and edge are locals that the observer's call reaches through a
    // pointer.
    EngineCell hidden;
    hidden.row = -5;
    hidden.column = -5;
    CellEdge edge;
    edge.source = &hidden;
    edge.target = nullptr;
    edge.outSide = &Side::Bottom;
    edge.inSide = &Side::Top;
    struct Falling : testsupport::FieldHarness::Observer {
        ChipObject* chip = nullptr;
        CellEdge* edge = nullptr;
        int calls = 0;
        void onTurnBegins(GameField& f, int32_t) override {
            // Counted before the call that throws, or the count would stay at 0.
            ++calls;
            chip->movement.fallOnEdge(f.engine->field(), *edge, 0, 0.1, 0.2, 1, 1, 1);
        }
    } falling;
    falling.chip = chip;
    falling.edge = &edge;
    // Starts before the move is submitted, so that the warning logged during the turn is caught.
    testing_support::LogCapture capture;
    // Takes the place of the harness's own observer, which is put back before this local one goes
    // out of scope.
    field.setObserver(&falling);
    ASSERT_TRUE(harness.submitBestMove());
    EXPECT_EQ(falling.calls, 1);
    EXPECT_EQ(CrashHandler::reports(),
              (std::vector<std::string>{"Match3 engine error 'report_failed'"}));
    bool found = false;
    // One matching line is enough; other warnings of the same turn do not disturb the check.
    for (const auto& line : capture.at("warning"))
        found |= line.text ==
                 "Match3 engine error 'report_failed'[null]: onTurnBegins failed: fall on "
                 "completely out of bounds edge";
    EXPECT_TRUE(found);
    EXPECT_TRUE(chip->movement.isStationary()) << "nothing was queued";
    // The failed report must not leave the engine itself marked as failed.
    EXPECT_TRUE(harness.engine().failure().empty());
    field.startProcessing();
    // The move may also finish the level, so an ended game counts as going on properly.
    EXPECT_TRUE(harness.stepUntil([&] { return ready() || field.isEnded(); }))
        << "the game goes on";
    field.setObserver(&harness.observer());
    field.removeObject(*chip);
    // Leaves the shared list empty for the tests that run after this one.
    CrashHandler::clear();
}

}  // namespace
}  // namespace match3
