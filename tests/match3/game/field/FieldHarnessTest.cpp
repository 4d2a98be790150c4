// The field harness over a test's own content: its effects module is the one the field's
// objects launch from, its tunables are the field's, and a secondary field is made when asked.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

// The complete tunables module the field's own content starts from.
std::string Minimal() {
    std::ifstream in(GEMVALE_TEST_DATA "/tunables/minimal.lua");
    return {std::istreambuf_iterator<char>(in), {}};
}

testsupport::FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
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
    EXPECT_EQ(field.constants.MaxOffset, 57);
    kestrel::DisplayObjectRef picture = kestrel::DisplayObject::Make();
    SpriteFieldObject* object = SpriteFieldObject::Make(picture.get(), SortLayer::Chip);
    field.addObject(*object);
    ASSERT_NE(object->runFXWithContainer("Slide"), nullptr);
    harness.run(0.1, 0.025);
    const testsupport::FieldHarness::Frame frame = harness.frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].matrix[4], 10, 1e-9);
    EXPECT_EQ(frame[0].layer, SortLayer::Chip);
}

}  // namespace
}  // namespace match3
