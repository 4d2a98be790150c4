// Where a padlock's task icon goes and how its cloud's sequences step, against
// tests/tools/padlock_golden.py (a brute force over the rules).

#include <gtest/gtest.h>

#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/padlock/PadlockGolden.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// The golden tables keep a shape as one flat run of numbers, row before column, and count is the
// number of cells, not of numbers. Cell 1 is therefore read from entries 2 and 3.
std::vector<PadlockObject::Cell> CellsOf(const padlock_golden::Shape& shape) {
    std::vector<PadlockObject::Cell> cells;
    for (int32_t i = 0; i < shape.count; ++i)
        cells.push_back({shape.cells[2 * i], shape.cells[2 * i + 1]});
    return cells;
}

TEST(PadlockObjectTest, TheIconGoesWhereTheRulesPutIt) {
    for (const padlock_golden::Shape& shape : padlock_golden::Shapes) {
        SCOPED_TRACE(shape.name);
        const PadlockObject::IconLocation icon = PadlockObject::PlaceIcon(CellsOf(shape));
        EXPECT_EQ(icon.iconArea, shape.iconArea);
        EXPECT_DOUBLE_EQ(icon.row, shape.row);
        EXPECT_DOUBLE_EQ(icon.column, shape.column);
    }
    // A padlock without cells gets no icon.
    EXPECT_EQ(PadlockObject::PlaceIcon({}).iconArea, 0);
    // Both scales have an exact binary form, so plain equality is enough here, unlike the computed
    // positions above.
    EXPECT_EQ(PadlockObject::IconScale(1), 0.75);
    EXPECT_EQ(PadlockObject::IconScale(3), 1.0);
}

TEST(PadlockObjectTest, SequencesStepByTheUnlockSamplesFromTheFarthestOrTheNearestCell) {
    testing::AsciiBoard board(R"(
        a b
        b a
    )");
    // The board is built just to get an engine with its constants; its tiles play no part in the
    // checks.
    const Sequence& unlock = board.engine.constants().PadlockUnlockSeq;
    const std::vector<double> times = PadlockObject::StepTimes(unlock, 8);
    // The loop below indexes the golden array by the positions of times, so a difference in length
    // has to end the test here.
    ASSERT_EQ(times.size(), std::size(padlock_golden::StepTimes));
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_DOUBLE_EQ(times[i], padlock_golden::StepTimes[i]) << i;
    // The length of a sequence of five steps is the sum of its first five step times, so the
    // golden list serves for both checks.
    double sum = 0;
    for (size_t i = 0; i < 5; ++i)
        sum += padlock_golden::StepTimes[i];
    EXPECT_DOUBLE_EQ(PadlockObject::SequenceLength(unlock, 5), sum);

    // A 1 x 4 strip, icon between its middle cells: the ends first when unlocking (left end
    // before right, in list order), the middle first when appearing.
    const std::vector<PadlockObject::Cell> strip = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    // The icon lies 1.5 cells from the two ends and 0.5 from the two middle cells. Farthest first
    // gives 0, 3, 1, 2 and nearest first gives 1, 2, 0, 3; cells at equal distance keep their
    // order in the list.
    const PadlockObject::IconLocation icon = PadlockObject::PlaceIcon(strip);
    EXPECT_EQ(PadlockObject::SequenceOrder(strip, icon, 114, true),
              (std::vector<size_t>{0, 3, 1, 2}));
    EXPECT_EQ(PadlockObject::SequenceOrder(strip, icon, 114, false),
              (std::vector<size_t>{1, 2, 0, 3}));
}

TEST(PadlockObjectTest, ATileActionThatIsNoVerbColonAndIntegerIsIgnoredWithAWarning) {
    struct Case {
        const char* action;
        bool valid;
        bool add;
        int32_t index;
    };
    // "hide:7" shows that a verb other than "add" is accepted and merely leaves add false. The
    // refused rows cover a lacking colon, an empty number, an empty verb, trailing text, and a
    // number too large for int32_t.
    const Case cases[] = {
        {"add:12", true, true, 12},
        {"remove:0", true, false, 0},
        {"hide:7", true, false, 7},
        {"add:-3", true, true, -3},
        {"add", false, false, 0},
        {"add:", false, false, 0},
        {":4", false, false, 0},
        {"add:4x", false, false, 0},
        {"add:99999999999", false, false, 0},
        {"", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A fresh capture for each row keeps the count of warnings below from including those of
        // earlier rows.
        testing_support::LogCapture log;
        const auto parsed = PadlockObject::ParseTileAction(c.action);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // For a refused action the result holds no value, so add and index in those rows are
        // fillers that must not be compared.
        if (c.valid) {
            EXPECT_EQ(parsed->add, c.add);
            EXPECT_EQ(parsed->spiralIndex, c.index);
            EXPECT_TRUE(log.at("warning").empty());
        } else {
            ASSERT_EQ(log.at("warning").size(), 1u);
            EXPECT_EQ(log.at("warning")[0].text,
                      std::string("Ignored the padlock tile action '") + c.action + "'");
        }
    }
}

}  // namespace
}  // namespace match3
