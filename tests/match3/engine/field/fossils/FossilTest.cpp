/*
 * Checks fossils, rectangles that lie under the cells and are collected once nothing covers them.
 * A fossil is placed from an anchor cell and a rotation, and adding it to the field's set links
 * its cells to it. A flow pass over one of those cells then decides whether it is uncovered and,
 * if so, hits the cells, sends the goal events and removes the links. The remaining tests look at
 * plates, refused placements, the snapshot and a fossil that comes from a level.
 */
#include "match3/engine/field/fossils/Fossil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/Side.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The rig's recorder, with the fossil goal events written among the listener's lines.
class FossilGoals : public GoalRecorder {
public:
    explicit FossilGoals(const RecordingListener& listener)
        : GoalRecorder(listener), listener_(listener) {}
    // Stores how many listener lines exist at this moment. The merge uses that number to put the
    // goal event at its place among them.
    void onFossilGoalEvent(const GoalEventType& type, Fossil*) override {
        entries.push_back({listener_.lines().size(), "goal " + std::string(type.id)});
    }

private:
    const RecordingListener& listener_;
};

// A rig whose goal events go to the fossil recorder. The recorder can be built from listener
// because the base class, which owns it, is constructed first.
struct FossilRig : PieceRig {
    FossilGoals fossilGoals{listener};
    FossilRig(int32_t rows, int32_t columns) : PieceRig(rows, columns) {
        // Takes the place of the sink set up by the base rig, so these events have to be read and
        // cleared through fossilGoals.
        field.goalWatcher().sink = &fossilGoals;
    }
    std::vector<std::string> lines() const { return mergedTranscript(listener, fossilGoals); }
    // A flow pass over the cell, as after a fall into it.
    void settle(int32_t row, int32_t column) {
        // The cell is marked first, so that the flow pass has a reason to look at it.
        field.invalidateCell(cell(row, column));
        field.validateFlow();
    }
};

TEST(FossilTest, EachRotationPlacesTheRectangleAroundTheAnchor) {
    struct Case {
        const FossilRotation* rotation;
        int32_t minRow, maxRow, minColumn, maxColumn;
    };
    // The type is 4 rows by 2 columns and the anchor (5, 5) is a corner in all four cases. Base
    // reaches down to 5 + 4 - 1 = 8 and right to 6. Turned left, the long side runs right to
    // column 8 and the short one up to row 4.
    const Case cases[] = {
        {&FossilRotation::Base, 5, 8, 5, 6},
        {&FossilRotation::RotateLeft, 4, 5, 5, 8},
        {&FossilRotation::Rotate180, 2, 5, 4, 5},
        {&FossilRotation::RotateRight, 5, 6, 2, 5},
    };
    for (const Case& c : cases) {
        Fossil* fossil = Fossil::Make(FossilType::Fossil_4x2, 5, 5, *c.rotation);
        const FieldFrame& b = fossil->bounds();
        EXPECT_EQ(b.minRow, c.minRow) << c.rotation->id;
        EXPECT_EQ(b.maxRow, c.maxRow) << c.rotation->id;
        EXPECT_EQ(b.minColumn, c.minColumn) << c.rotation->id;
        EXPECT_EQ(b.maxColumn, c.maxColumn) << c.rotation->id;
        EXPECT_EQ(fossil->numCells(), 8);
        // The fossil joined no set, so it is released here. The bounds are a reference into it and
        // must not be read after this.
        fossil->dispose();
    }
}

TEST(FossilTest, APlacementOnAMissingOrTakenCellIsRefusedAndLinksNothing) {
    PieceRig rig(2, 2);
    // Takes (0, 1) and (1, 1), the right column of the rig.
    rig.field.fossils().add(rig.field,
                            Fossil::Make(FossilType::Fossil_2x1, 0, 1, FossilRotation::Base));
    struct Case {
        int32_t row, column;
        const char* message;
    };
    // Anchors at the ends of the int range would wrap the rectangle onto no cell at all.
    const Case cases[] = {{1, 2, "Attempting to place a fossil in invalid cell"},
                          {0, 0, "Cell already contains antoher fossil"},
                          {INT32_MAX, 0, "Attempting to place a fossil in invalid cell"},
                          {0, INT32_MAX, "Attempting to place a fossil in invalid cell"},
                          {INT32_MIN, 0, "Attempting to place a fossil in invalid cell"}};
    for (const Case& c : cases) {
        try {
            rig.field.fossils().add(rig.field, Fossil::Make(FossilType::Fossil_2x1, c.row, c.column,
                                                            FossilRotation::RotateLeft));
            FAIL() << c.message;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), "invalid_fossil_placement");
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // (0, 0) was free and belonged to a refused fossil. A null link shows that the whole rectangle
    // is checked before a cell is linked.
    EXPECT_EQ(rig.cell(0, 0).fossilLink, nullptr) << "the refused fossil linked no cell";
    EXPECT_EQ(rig.field.fossils().list().size(), 1u);
}

TEST(FossilTest, AnUncoveredFossilIsCollectedHittingEachCellAndCountsForItsGoals) {
    FossilRig rig(4, 2);
    Fossil* fossil = Fossil::Make(FossilType::Fossil_4x2, 0, 0, FossilRotation::Base);
    // The fossil is as large as the rig, so all eight cells belong to it.
    rig.field.fossils().add(rig.field, fossil);
    CoverBound* honey = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 0, false);
    rig.cell(2, 1).putCover(rig.field, honey);
    TaskType* full = TaskTypeRegistry::Get("fossil_full");
    TaskType* cells = TaskTypeRegistry::Get("fossil");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(full->countGoalsFossil(fossil), 1);
    EXPECT_EQ(cells->countGoalsFossil(fossil), 8);
    // The cell task counts 4 * 2 = 8 on the instance event and 0 on the piece event. Counting on
    // both would credit the same fossil twice.
    EXPECT_EQ(cells->onFossilGoalEvent(rig.field, GoalEventType::FossilInstanceCollected, fossil),
              8);
    EXPECT_EQ(cells->onFossilGoalEvent(rig.field, GoalEventType::FossilPieceCollected, fossil), 0);

    // The pass starts at (0, 0) while the honey lies on (2, 1), so the check has to look at the
    // whole rectangle and not just at the cell that settled.
    rig.settle(0, 0);
    EXPECT_EQ(rig.cell(0, 0).fossilLink, fossil) << "the honey still covers a cell";
    honey->destroyInstantly(rig.field);
    rig.clear();
    // The rig is cleared separately from this recorder. Stored positions refer to the listener's
    // lines, so both must start again together.
    rig.fossilGoals.entries.clear();
    rig.settle(0, 0);
    EXPECT_EQ(rig.cell(0, 0).fossilLink, nullptr);
    EXPECT_TRUE(rig.field.fossils().list().empty());
    const Lines lines = rig.lines();
    // Guards the iterator arithmetic below. What lies between the first line and the last four,
    // such as the effects of the cell hits, is left open.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "109 onBeginFossilExtraction(Fossil#1)");
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
              (Lines{"108 onFossilCollected(Fossil#1)", "goal fossil_piece_collected",
                     "goal fossil_instance_collected", "110 onEndFossilExtraction(Fossil#1)"}));
    for (int32_t r = 0; r < 4; ++r) {
        // The clock still stands at zero, so the release time equals the lock time itself.
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(rig.cell(r, c).releaseTimestamp, rig.constants.FossilLockTime) << r << c;
    }
}

TEST(FossilTest, APlateInsideTheRectangleKeepsItBuriedOneOnItsEdgeDoesNot) {
    // Base: the cells (0, 0) and (1, 0); turned left: (0, 0) and (0, 1).
    struct Case {
        const FossilRotation* rotation;
        int32_t row, column;
        const Side* side;
        bool collected;
    };
    // The first two plates lie between the fossil's two cells and keep it buried. The last two lie
    // on its outer edge, to the right of (0, 0) and below (1, 0), and don't.
    const Case cases[] = {{&FossilRotation::Base, 0, 0, &Side::Bottom, false},
                          {&FossilRotation::RotateLeft, 0, 0, &Side::Right, false},
                          {&FossilRotation::Base, 0, 0, &Side::Right, true},
                          {&FossilRotation::Base, 1, 0, &Side::Bottom, true}};
    for (const Case& c : cases) {
        FossilRig rig(3, 3);
        Fossil* fossil = Fossil::Make(FossilType::Fossil_2x1, 0, 0, *c.rotation);
        rig.field.fossils().add(rig.field, fossil);
        rig.field.borderSet.getOrCreateBorder(c.row, c.column, *c.side)
            ->putPlate(rig.field, PlateBlocker::Make());
        // Asked before the flow pass, because a collected fossil leaves the set and the pointer
        // should not be used after that.
        EXPECT_EQ(fossil->isUncovered(rig.field), c.collected)
            << c.rotation->id << " " << c.row << "," << c.column << " " << c.side->id;
        rig.settle(0, 0);
        EXPECT_EQ(rig.field.fossils().list().empty(), c.collected);
    }
}

TEST(FossilTest, TheSetsKeysRoundTripAndAnUnknownTypeIsAParseError) {
    PieceRig rig(4, 4);
    rig.field.fossils().add(rig.field,
                            Fossil::Make(FossilType::Fossil_2x1, 0, 3, FossilRotation::Base));
    // Anchored at (3, 0) and turned left, it fills rows 2 to 3 and columns 0 to 3. The first
    // fossil has (0, 3) and (1, 3), so the two don't overlap.
    rig.field.fossils().add(rig.field,
                            Fossil::Make(FossilType::Fossil_4x2, 3, 0, FossilRotation::RotateLeft));
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    rig.field.fossils().save(store);
    store.finalize();
    rig.field.fossils().reset();
    // Links are cleared by hand, so the check on (2, 3) below can pass only if reading links the
    // cells again.
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c)
            rig.cell(r, c).fossilLink = nullptr;
    }
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    rig.field.fossils().read(rig.field, reader);
    reader.finalize();
    ASSERT_EQ(rig.field.fossils().list().size(), 2u);
    const Fossil* second = rig.field.fossils().list()[1];
    EXPECT_EQ(second->type, &FossilType::Fossil_4x2);
    EXPECT_EQ(second->rotation, &FossilRotation::RotateLeft);
    EXPECT_EQ(second->row, 3);
    EXPECT_EQ(second->column, 0);
    // The corner opposite the anchor: row 3 - 1 and column 0 + 3.
    EXPECT_EQ(rig.cell(2, 3).fossilLink, second);

    kestrel::ByteArray bad;
    kestrel::StoreBinaryArchive badStore;
    badStore.setData(bad);
    // The rotation is a valid one, which leaves the type as the cause of the error.
    badStore.storeStringID("type", "3x3");
    badStore.storeStringID("rotation", "base");
    badStore.finalize();
    bad.setPosition(0);
    kestrel::ReadBinaryArchive badReader;
    badReader.setData(bad);
    EXPECT_THROW(Fossil::Read(badReader), LevelParseError);
}

TEST(FossilTest, ALevelFossilIsImportedUnderItsCells) {
    Match3Engine engine;
    RecordingListener listener;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    instance.seed = 3;
    Level& level = *instance.level;
    level.info.mode = &LevelMode::Tasks;
    level.info.limit = 5;
    // getCell is called for its effect: asking for a cell creates it, which gives the level a
    // field of 2 rows and 3 columns.
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            level.field.cells.getCell(r, c);
    }
    // Turned right, the fossil runs from its anchor (0, 2) to the left and covers (0, 1) as well.
    // The null link at (1, 2) below shows that it does not run downwards.
    level.field.fossils.add(
        FossilTemplate::Make(FossilType::Fossil_2x1, 0, 2, FossilRotation::RotateRight));
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
    const Field& field = engine.field();
    ASSERT_EQ(field.fossils().list().size(), 1u);
    const Fossil* fossil = field.fossils().list()[0];
    EXPECT_EQ(field.getAnyCell(0, 1)->fossilLink, fossil);
    EXPECT_EQ(field.getAnyCell(0, 2)->fossilLink, fossil);
    EXPECT_EQ(field.getAnyCell(1, 2)->fossilLink, nullptr);
}

}  // namespace
