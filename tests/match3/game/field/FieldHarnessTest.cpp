// The field harness over a test's own content: its effects module is the one the field's
// objects launch from, its tunables are the field's, and a secondary field is made when asked.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "display/tree/DisplayObject.h"
#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

// The complete tunables module the field's own content starts from.
std::string Minimal() {
    // Copies the whole file byte by byte. If the file cannot be opened the result is an empty
    // string; Content() then wraps an empty function body, t is nil in Lua and the assignment to
    // t.MaxOffset raises an error.
    std::ifstream in(GEMVALE_TEST_DATA "/tunables/minimal.lua");
    return {std::istreambuf_iterator<char>(in), {}};
}

// The parts are a resource bundle, the source of an effects module and the source of a tunables
// module. The last wraps the complete module in a function called on the spot, so its returned
// table can be changed in one field while the other tunables keep their values.
testsupport::FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // The bezier's control points all lie on the line y = x, so straight maps progress to itself,
    // and easing_mul scales it by 10. Slide therefore moves the container's x from 0 at the start
    // to 10 after 0.1 s.
    return {writer.content(), R"(
        local fx = require("core.fx")
        local straight = fx.easing_bezier({0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1, 1})
        return {
            Slide = function(container, view)
                local node = fx.CreateTimescaleFX(0.1)
                node:addInterp(fx.interp_prop(container:x(), 0, fx.easing_mul(10, straight)))
                return node
            end,
        }
    )",
            "local t = (function() " + Minimal() + " end)() t.MaxOffset = 0.5 return t"};
}

TEST(FieldHarnessTest, OwnContentGivesTheFieldItsEffectsAndTunables) {
    testsupport::FieldHarness harness(Content(), testsupport::FieldHarness::Gpu::Headless, false);
    harness.start();
    GameField& field = harness.field();
    EXPECT_FALSE(field.isPrimary());
    // The module sets MaxOffset to 0.5 and the field reads 57, so the constants hold a converted
    // value and not the number written in Lua.
    EXPECT_EQ(field.constants.MaxOffset, 57);
    kestrel::DisplayObjectRef picture = kestrel::DisplayObject::Make();
    SpriteFieldObject* object = SpriteFieldObject::Make(picture.get(), SortLayer::Chip);
    field.addObject(*object);
    // The effect is looked up by the name the module returns it under; without a node there is
    // nothing to advance, so the test stops here.
    ASSERT_NE(object->runFXWithContainer("Slide"), nullptr);
    // 0.1 / 0.025 is four steps, which takes Slide exactly to its end.
    harness.run(0.1, 0.025);
    const testsupport::FieldHarness::Frame frame = harness.frame();
    ASSERT_EQ(frame.size(), 1u);
    // Element 4 of the matrix is the x translation, here Slide's end value of 10.
    EXPECT_NEAR(frame[0].matrix[4], 10, 1e-9);
    EXPECT_EQ(frame[0].layer, SortLayer::Chip);
}

TEST(FieldHarnessTest, LevelEngineStartsInTheStartZone) {
    testsupport::FieldHarness harness;
    harness.start();
    // Before a level is loaded the accessor throws instead of returning a null engine.
    EXPECT_THROW(harness.engine(), std::logic_error);
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-zones.match3");
    const FieldFrame& frame = harness.engine().field().activeFrame;
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_EQ(frame.minRow, 0);
    EXPECT_EQ(frame.minColumn, 0);
    EXPECT_EQ(frame.maxRow, 8);
    EXPECT_EQ(frame.maxColumn, 8);
}

TEST(FieldHarnessTest, UnreadableLevelIsNamedAndLeavesNoBoard) {
    testsupport::FieldHarness harness;
    harness.start();
    // A good level is loaded and drawn first, so that there is an engine, a camera frame and
    // layout sprites to clear. Without it the checks after the failed load would pass on a field
    // that never had a board.
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-zones.match3");
    harness.renderView();
    try {
        harness.loadLevel(GEMVALE_TEST_DATA "/levels/no-such-level.match3");
        // FAIL leaves the test at once, so the checks after the catch run only when the load
        // threw.
        FAIL() << "a missing level was read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-level.match3"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(harness.engine(), std::logic_error);
    EXPECT_EQ(harness.field().engine, nullptr);
    EXPECT_TRUE(harness.camera().loadedFrame().isEmpty());
    EXPECT_TRUE(harness.view().layoutRender().sprites().empty());
    // Drawing must still work with no engine and an empty layout; an exception here fails the
    // test.
    harness.renderView();
}

TEST(FieldHarnessTest, StartedFieldOwnsItsViewSizedByTheWidgetAndGivenToTheCamera) {
    testsupport::FieldHarness harness;
    harness.start();
    GameField& field = harness.field();
    ASSERT_TRUE(field.view);
    EXPECT_EQ(&harness.view(), field.view.get());
    EXPECT_EQ(field.view->widgetWidth(), 800);
    EXPECT_EQ(field.view->widgetHeight(), 600);
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-zones.match3");
    // A step of no time lets the camera fit the board before the scale is read.
    harness.step(0);
    const double wide = field.view->scale();
    EXPECT_GT(wide, 0);
    // The camera fits the board to the new widget and sets the view's scale.
    field.resize(400, 600);
    harness.step(0);
    EXPECT_EQ(field.view->widgetWidth(), 400);
    // The height stays 600 while the width halves, so the same board only fits at a smaller scale.
    EXPECT_LT(field.view->scale(), wide);
}

TEST(FieldHarnessTest, FieldStartsOnceAndIsResizedOnlyOnceStarted) {
    testsupport::FieldHarness harness;
    harness.start();
    // Turns a thrown KestrelError into its text so that code and message are compared together.
    // Exceptions of other types pass through and fail the test.
    const auto code = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const kestrel::KestrelError& e) {
            return e.toString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(code([&] { harness.field().start(harness.context().render_device(), 10, 10); }),
              "field_started: GameField.start of a field already started");
    // A second field on the harness's resources, deliberately never started.
    GameField unstarted(harness.resources(), false);
    EXPECT_EQ(code([&] { unstarted.resize(10, 10); }),
              "field_not_started: GameField.resize before start");
    // The refused resize must not have created a view as a side effect.
    EXPECT_FALSE(unstarted.view);
}

}  // namespace
}  // namespace match3
