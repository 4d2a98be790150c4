// End to end on the board's content store: a headless field whose sprite objects run the
// store's moving effects (Bounce, Fade, Attach, and Detach on an object cut loose from the one
// it rides on) draws at 0, 0.25 and 0.5 s the lists that tests/tools/field_store.py computed
// into tests/data/field-frames.txt.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/object/SpriteObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

struct GoldenView {
    double time = 0;
    size_t index = 0;
    int32_t layer = 0;
    double values[7] = {};  // a, b, c, d, tx, ty, alpha
};

std::vector<GoldenView> ReadGolden() {
    std::ifstream in(GEMVALE_TEST_DATA "/field-frames.txt");
    EXPECT_TRUE(in) << "tests/data/field-frames.txt is missing";
    std::vector<GoldenView> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        GoldenView view;
        fields >> view.time >> view.index >> view.layer;
        for (double& v : view.values)
            fields >> v;
        EXPECT_TRUE(fields) << "bad golden line: " << line;
        out.push_back(view);
    }
    return out;
}

class FieldEffectsFramesTest : public ::testing::Test {
protected:
    void SetUp() override { harness.start(); }

    // Every golden view of the time against the frame.
    void expectFrame(double time, const testsupport::FieldHarness::Frame& frame) {
        size_t expected = 0;
        for (const GoldenView& g : golden) {
            if (g.time != time)
                continue;
            ++expected;
            ASSERT_LT(g.index, frame.size()) << "at " << time << " s";
            const auto& drawn = frame[g.index];
            EXPECT_EQ(drawn.layer, g.layer);
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(drawn.matrix[i], g.values[i], 1e-6)
                    << "at " << time << " s, view " << g.index << ", element " << i;
            EXPECT_NEAR(drawn.alpha, g.values[6], 1e-6) << "at " << time << " s, view " << g.index;
        }
        EXPECT_EQ(frame.size(), expected) << "at " << time << " s";
    }

    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    std::vector<GoldenView> golden = ReadGolden();
};

TEST_F(FieldEffectsFramesTest, SpriteObjectsRunningTheStoresEffectsDrawTheGoldenFrames) {
    GameField& field = harness.field();
    kestrel::DisplayObjectRef pictures[4];
    for (auto& picture : pictures)
        picture = kestrel::DisplayObject::Make();
    SpriteFieldObject* bouncing = SpriteFieldObject::Make(pictures[0].get(), SortLayer::Chip);
    SpriteFieldObject* fading = SpriteFieldObject::Make(pictures[1].get(), SortLayer::Chip);
    SpriteObject* carrier = SpriteObject::Make(pictures[2].get(), SortLayer::Chip);
    SpriteObject* rider = SpriteObject::Make(pictures[3].get(), SortLayer::Chip);
    bouncing->placeAtCellPosition(0, 0);
    fading->placeAtCellPosition(0, 1);
    carrier->placeAtCellPosition(1, 0);
    for (FieldObject* object : std::initializer_list<FieldObject*>{bouncing, fading, carrier, rider})
        field.addObject(*object);
    rider->attachToObject(*carrier, BaseFieldObject::ATTACH_TO_CONTAINER);
    rider->placeAtPosition(57, 0);

    ASSERT_NE(bouncing->runFXWithContainer("Bounce"), nullptr);
    ASSERT_NE(fading->runFX("Fade"), nullptr);
    ASSERT_NE(carrier->runFXWithContainer("Attach"), nullptr);
    harness.step(0);
    expectFrame(0, harness.frame());

    harness.run(0.25, 0.05);
    expectFrame(0.25, harness.frame());

    rider->detach();
    ASSERT_NE(rider->runFXWithContainer("Detach"), nullptr);
    harness.run(0.25, 0.05);
    expectFrame(0.5, harness.frame());

    for (const auto& line : log.lines)
        EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
}

}  // namespace
}  // namespace match3
