/*
 * Checks where fossils lie on the board, how their rotations follow one another, which errors bad
 * input raises, and how a set finds, removes and stores fossils. A fossil is a size, an anchor
 * cell and a rotation, and its covered rectangle follows from those three. Sizes and rotations are
 * shared objects compared by address, whereas templates are made and disposed. The set keeps its
 * templates in the order they were added, and that order decides both lookup and stored text.
 */
#include "match3/level/fossil/FossilTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "error/Error.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/fossil/FossilType.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

// Every size in every rotation, anchored at row 5, column 3: the covered rectangle.
struct Geometry {
    const FossilType* type;
    const FossilRotation* rotation;
    // Both ends are inclusive, so a fossil one row high has minRow equal to maxRow.
    int32_t minRow, maxRow, minColumn, maxColumn;
};

TEST(FossilTemplateTest, EachSizeAndRotationCoversItsRectangle) {
    // The anchor is a corner of the rectangle, and the rotation decides which: top left for Base,
    // bottom left for RotateLeft, bottom right for Rotate180 and top right for RotateRight. So 4x2
    // turned left at (5, 3) covers rows 4 to 5 and columns 3 to 6. Bounds may go below zero, as in
    // the last row.
    const Geometry cases[] = {
        {&FossilType::Fossil_2x1, &FossilRotation::Base, 5, 6, 3, 3},
        {&FossilType::Fossil_2x1, &FossilRotation::RotateLeft, 5, 5, 3, 4},
        {&FossilType::Fossil_2x1, &FossilRotation::Rotate180, 4, 5, 3, 3},
        {&FossilType::Fossil_2x1, &FossilRotation::RotateRight, 5, 5, 2, 3},
        {&FossilType::Fossil_4x2, &FossilRotation::Base, 5, 8, 3, 4},
        {&FossilType::Fossil_4x2, &FossilRotation::RotateLeft, 4, 5, 3, 6},
        {&FossilType::Fossil_4x2, &FossilRotation::Rotate180, 2, 5, 2, 3},
        {&FossilType::Fossil_4x2, &FossilRotation::RotateRight, 5, 6, 0, 3},
        {&FossilType::Fossil_6x3, &FossilRotation::Base, 5, 10, 3, 5},
        {&FossilType::Fossil_6x3, &FossilRotation::RotateLeft, 3, 5, 3, 8},
        {&FossilType::Fossil_6x3, &FossilRotation::Rotate180, 0, 5, 1, 3},
        {&FossilType::Fossil_6x3, &FossilRotation::RotateRight, 5, 7, -2, 3},
    };
    for (const Geometry& g : cases) {
        SCOPED_TRACE(std::string(g.type->id) + " " + std::string(g.rotation->id));
        FossilTemplate* f = FossilTemplate::Make(*g.type, 5, 3, *g.rotation);
        EXPECT_EQ(f->minRow(), g.minRow);
        EXPECT_EQ(f->maxRow(), g.maxRow);
        EXPECT_EQ(f->minColumn(), g.minColumn);
        EXPECT_EQ(f->maxColumn(), g.maxColumn);
        int32_t covered = 0;
        // The scan reaches two cells beyond the outermost bounds in the table, so cells just
        // outside each rectangle are tested too.
        for (int32_t row = -2; row <= 12; ++row) {
            for (int32_t column = -4; column <= 10; ++column) {
                const bool inside = row >= g.minRow && row <= g.maxRow && column >= g.minColumn &&
                                    column <= g.maxColumn;
                EXPECT_EQ(f->containsCell(row, column), inside) << row << "," << column;
                // Local cells are offsets from the anchor, so the anchor itself is (0, 0) and
                // offsets can be negative.
                EXPECT_EQ(f->containsLocalCell(row - 5, column - 3), inside);
                covered += inside ? 1 : 0;
            }
        }
        // The count comes from the table's rectangle, which ties the expected bounds to the size:
        // 4x2 must cover 8 cells.
        EXPECT_EQ(covered, g.type->getNumCells());
        EXPECT_EQ(g.type->score, g.type->getNumCells());
        f->dispose();
    }
}

TEST(FossilTemplateTest, RotationStepsReturnToTheirStart) {
    EXPECT_EQ(&FossilRotation::Next(&FossilRotation::Base), &FossilRotation::RotateLeft);
    EXPECT_EQ(&FossilRotation::Next(&FossilRotation::RotateLeft), &FossilRotation::Rotate180);
    EXPECT_EQ(&FossilRotation::Next(&FossilRotation::Rotate180), &FossilRotation::RotateRight);
    // Invert is a half turn, the same as two Next steps. It pairs left with right and Base with
    // Rotate180, so no rotation is its own inverse, as the loop below checks.
    EXPECT_EQ(&FossilRotation::Invert(&FossilRotation::RotateLeft), &FossilRotation::RotateRight);
    for (const FossilRotation* r : FossilRotation::All) {
        const FossilRotation* turned = r;
        for (int i = 0; i < 4; ++i)
            turned = &FossilRotation::Next(turned);
        EXPECT_EQ(turned, r);
        EXPECT_EQ(&FossilRotation::Invert(&FossilRotation::Invert(r)), r);
        EXPECT_NE(&FossilRotation::Invert(r), r);
    }
}

// Runs f and expects a LevelParseError with this code and text. An error of another type is not
// caught here and fails the test through GoogleTest.
void expectFailure(const std::function<void()>& f, const char* code, const char* message) {
    try {
        f();
        ADD_FAILURE() << "no error for " << message;
    } catch (const LevelParseError& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(FossilTemplateTest, UnknownIdsAndMissingRotationsFail) {
    expectFailure([] { FossilType::Find("3x3"); }, "fossil_not_found",
                  "Fossil with id=3x3 not found");
    // A missing id is reported with the word null in the message.
    expectFailure([] { FossilType::Find(std::nullopt); }, "fossil_not_found",
                  "Fossil with id=null not found");
    expectFailure([] { FossilRotation::Find("up"); }, "invalid_fossil_rotation",
                  "Invalid fossil rotation: up");
    expectFailure(
        [] {
            // With no rotation key, Read fails instead of falling back to Base.
            JsonRead in(R"({"type":"2x1"})");
            FossilTemplate::Read(in.reader);
        },
        "invalid_fossil_rotation", "Invalid fossil rotation: null");
    // A null rotation pointer passed in code is a different failure from a bad id in data: it
    // raises kestrel::Error with one fixed text.
    for (const std::function<void()>& f : std::initializer_list<std::function<void()>>{
             [] { FossilType::Fossil_2x1.getMinRow(nullptr); },
             [] { FossilType::Fossil_2x1.getMaxColumn(nullptr); },
             [] { FossilRotation::Next(nullptr); }, [] { FossilRotation::Invert(nullptr); }}) {
        try {
            f();
            ADD_FAILURE();
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "invalid rotation");
        }
    }
    EXPECT_EQ(&FossilType::Find("6x3"), &FossilType::Fossil_6x3);
    EXPECT_EQ(&FossilRotation::Find("r180"), &FossilRotation::Rotate180);
}

TEST(FossilTemplateTest, SetFindsTheFirstAddedAndRemovesWithoutDisposing) {
    FossilSet set;
    FossilTemplate* first =
        FossilTemplate::Make(FossilType::Fossil_4x2, 0, 0, FossilRotation::Base);
    FossilTemplate* second =
        FossilTemplate::Make(FossilType::Fossil_2x1, 3, 1, FossilRotation::Base);
    set.add(first);
    set.add(second);
    // The first fossil covers rows 0 to 3 and columns 0 to 1, the second rows 3 to 4 in column 1.
    // They overlap at (3, 1), where the one added first wins, while (4, 1) belongs to the second
    // alone.
    EXPECT_EQ(set.find(3, 1), first);
    EXPECT_EQ(set.find(4, 1), second);
    EXPECT_EQ(set.find(9, 9), nullptr);
    set.remove(first);
    // Removing a fossil that is no longer in the set is harmless.
    set.remove(first);
    EXPECT_EQ(set.find(3, 1), second);
    // The type would not be dependable after disposal, so reading it here shows that remove left
    // the fossil alive for the caller to dispose.
    EXPECT_EQ(first->type, &FossilType::Fossil_4x2);
    first->dispose();
    set.reset();
    EXPECT_TRUE(set.list.empty());
}

TEST(FossilTemplateTest, SetStoresItsRecordsAndReadsThemBack) {
    FossilSet empty;
    // An empty set writes no fossils key at all, not an empty list.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { empty.store(s); }), "{}");

    // The second record leaves out row and column, which read as 0 and are then written out in
    // full.
    JsonRead in(R"({"fossils":[{"type":"4x2","rotation":"left","row":5,"column":3},
                               {"type":"2x1","rotation":"base"}]})");
    FossilSet set;
    set.read(in.reader);
    // ASSERT stops the test here, since the checks below mean little with the wrong number of
    // records.
    ASSERT_EQ(set.list.size(), 2u);
    const char* expected = R"({"fossils":[{"type":"4x2","rotation":"left","row":5,"column":3},)"
                           R"({"type":"2x1","rotation":"base","row":0,"column":0}]})";
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { set.store(s); }), expected);

    FossilSet back;
    // Goes through the binary form and is then compared as JSON, so both formats must carry the
    // same data.
    testing_io::binaryRoundTrip([&](kestrel::IStore& s) { set.store(s); },
                                [&](kestrel::IRead& r) { back.read(r); });
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { back.store(s); }), expected);
}

}  // namespace
}  // namespace match3
