// A blast pattern applied on a field: which chips it pushes (not those under covers other than
// the plain bound one, nor cells without a chip, chips without an object or places off the
// board) and how each pushed chip's view moves and grows frame by frame. Golden values come
// from tests/tools/blast_golden.py.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/trigger/BlastApplyGolden.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "match3/game/field/view/OrderToken.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
namespace golden = blast_golden;

// The effects module is an empty table, since the pushes are checked on the chips' views and need
// no scripted effect.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), "return {}\n", ""};
}

// Builds the record of one wave. The direction is left out altogether when none is given, not
// stored as an empty string; in the fixture only wave C has one.
kestrel::Record Wave(const std::string& key, double time, double delay, double distance,
                     double jump, const char* direction = nullptr) {
    kestrel::Record wave{
        {"key", key}, {"time", time}, {"delay", delay}, {"distance", distance}, {"jump", jump}};
    if (direction)
        wave.set("direction", std::string(direction));
    return wave;
}

// The pattern of the golden script's apply fixture.
BlastPattern FixturePattern() {
    // The letters in the pattern text name the waves by key, and each wave has its own time,
    // delay, distance and jump. Only B jumps, so only its chips should gain a height layer.
    BlastPattern pattern;
    pattern.parseData(
        GameConstants(),
        kestrel::Record{{"id", std::string("Bomb")},
                        {"sharpness", golden::Sharpness},
                        {"pattern", std::string(".AC\nAB")},
                        {"waves", kestrel::Value(kestrel::ValueArray{
                                      Wave("A", 0.5, 0.12, 0.5, 0), Wave("B", 0.4, 0.03, 0.25, 0.2),
                                      Wave("C", 0.3, 0, 1, 0, "1,0")})}});
    return pattern;
}

// Compares the spline's weight with the script's at each sampled time and sharpness, so a mismatch
// here points at the curve and not at the way a push is applied.
TEST(BlastSplineGoldenTest, WeighsAsTheScriptAtZeroTheSharpnessAHalfAndOne) {
    for (const golden::Sample& s : golden::Samples) {
        const BlastSpline spline(s.sharpness);
        EXPECT_NEAR(spline.getSample(nullptr, s.t), s.weight, 1e-12)
            << s.sharpness << " at " << s.t;
    }
}

// The board has four rows of four chips, but only the first three by three cells are loaded. Those
// cells cover the cases a blast meets: free chips, a bound one, a frozen one, an empty cell and a
// chip without an object.
class BlastApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        field().engine = &board->engine;
        field().reset();
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                field().cells().loadCell(r, c);
        // (0, 1) is held by a frozen cover, (1, 2) only bound; (2, 1) has no chip and the chip
        // at (0, 0) no object.
        board->cell(0, 1)->putCover(
            board->field, CoverBound::Make(board->field, CoverBound::TYPE_FROZEN, 1, false));
        board->cell(1, 2)->putCover(
            board->field, CoverBound::Make(board->field, CoverBound::TYPE_BOUND, 1, false));
        // The object goes first because it is looked up through the chip. Only then is the chip
        // taken from its cell and disposed.
        Chip* gone = board->cell(2, 1)->currentChip;
        hide(*gone);
        board->cell(2, 1)->extractChip(board->field);
        gone->dispose();
        hide(*board->cell(0, 0)->currentChip);
        // Objects allowed to go leave the field at its next update. A step of zero time clears
        // them now; otherwise they would still be in the object count that the removal test takes,
        // and its difference would not be 1.
        field().update(0);
    }
    // The field is reset while the board still exists, and the engine pointer is cleared because
    // the board is destroyed before the harness.
    void TearDown() override {
        field().reset();
        field().engine = nullptr;
    }
    // Cuts the link between chip and object and lets the object leave at the next update. A chip
    // that has no object is left alone.
    void hide(Chip& chip) {
        if (ChipObject* object = field().cells().removeChipEntity(chip))
            object->allowRemove();
    }

    GameField& field() { return harness.field(); }
    // Gives null for a cell without a chip as well as for a chip without an object, so callers
    // have to check it.
    ChipObject* objectAt(int32_t row, int32_t column) {
        Chip* chip = board->cell(row, column)->currentChip;
        return chip ? field().cells().getObjectMapping(*chip) : nullptr;
    }

    FieldHarness harness{Content()};
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )");
};

// Checked right after apply, before any time passes: neither the chip under the frozen cover nor
// the one at (1, 1) has received an effect.
TEST_F(BlastApplyTest, PushesTheFreeChipsAroundTheOriginFrameByFrame) {
    const BlastPattern pattern = FixturePattern();
    pattern.apply(field(), *board->cell(golden::OriginRow, golden::OriginColumn), board->engine);
    for (const auto& [row, column] : {std::pair{0, 1}, std::pair{1, 1}})
        EXPECT_TRUE(objectAt(row, column)->fxes().empty()) << row << "," << column;
    int frame = 0;
    for (const auto& pushes : golden::Frames) {
        ++frame;
        // The field moves on by one golden step before each comparison, so the first set of values
        // belongs to the end of the first frame, not to the start.
        field().update(golden::Frame);
        for (const golden::Push& push : pushes) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " at " + std::to_string(push.row) +
                         "," + std::to_string(push.column));
            ChipObject* object = objectAt(push.row, push.column);
            ASSERT_NE(object, nullptr);
            PropTransform2DObject& view = *object->viewTransform();
            EXPECT_NEAR(view.x.render(), push.x, 1e-9);
            EXPECT_NEAR(view.y.render(), push.y, 1e-9);
            EXPECT_NEAR(view.z.render(), push.z, 1e-12);
            // A push adds a layer on x and y for as long as the script says it is active, so the
            // layers are checked as well as the positions: a push that has ended must not leave
            // one behind.
            EXPECT_EQ(view.x.hasLayers(), push.layered);
            EXPECT_EQ(view.y.hasLayers(), push.layered);
            EXPECT_EQ(view.z.hasLayers(), push.heightLayered) << "a height layer only with a jump";
        }
    }
    // Everything ends where it started, its effects gone.
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            if (ChipObject* object = objectAt(r, c)) {
                EXPECT_TRUE(object->fxes().empty()) << r << "," << c;
                EXPECT_NEAR(object->viewTransform()->x.render(), 0, 1e-12);
            }
}

TEST_F(BlastApplyTest, APushedChipComesToTheFrontOnceItsDelayHasPassed) {
    const BlastPattern pattern = FixturePattern();
    ChipObject* late = objectAt(1, 0);   // wave A, 0.12 s
    ChipObject* early = objectAt(2, 2);  // wave B, 0.03 s
    ChipObject* still = objectAt(1, 1);
    // Brought to the front before the blast, so that it starts ahead of both pushed chips and each
    // can be seen to overtake it.
    still->bringToFront();
    pattern.apply(field(), *board->cell(golden::OriginRow, golden::OriginColumn), board->engine);
    // Walks from the object's token to the end of the chain and counts the steps, so a smaller
    // number means nearer the front.
    const auto order = [](FieldObject* object) {
        int n = 0;
        for (const OrderToken* t = object->orderToken(); t; t = t->next())
            ++n;
        return n;  // tokens above it: fewer is nearer the front
    };
    // One frame is enough for the delay of 0.03 s but not for 0.12 s. The three frames added below
    // carry the total past 0.12 s, and the late chip comes forward too.
    field().update(golden::Frame);
    EXPECT_LT(order(early), order(still));
    EXPECT_GT(order(late), order(still));
    field().update(3 * golden::Frame);
    EXPECT_LT(order(late), order(still));
}

// A chip object that goes while its push still waits takes the push with it.
TEST_F(BlastApplyTest, AChipObjectRemovedMidPushEndsItsPush) {
    const BlastPattern pattern = FixturePattern();
    pattern.apply(field(), *board->cell(golden::OriginRow, golden::OriginColumn), board->engine);
    Chip& chip = *board->cell(1, 0)->currentChip;
    ChipObject* object = objectAt(1, 0);
    // The effect is attached as soon as the pattern is applied, even though the wave's delay of
    // 0.12 s has not begun to pass.
    ASSERT_FALSE(object->fxes().empty());
    hide(chip);
    // The count still includes the hidden object, which leaves only at the next update; hence the
    // expected difference of exactly 1.
    const size_t objects = field().objectCount();
    field().update(golden::Frame);
    EXPECT_EQ(field().objectCount(), objects - 1);
    // Runs on past the delay at which the push would have started moving the chip, with its object
    // already off the field.
    for (int i = 0; i < 14; ++i)
        field().update(golden::Frame);
}

}  // namespace
}  // namespace match3
