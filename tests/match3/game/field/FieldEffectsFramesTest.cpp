// End to end on the board's content store: a headless field whose sprite objects run the
// store's moving effects (MovingEffectsScene) draws at 0, 0.25 and 0.5 s the lists that
// tests/tools/field_store.py computed into tests/data/field-frames.txt.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/MovingEffectsScene.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// One data line of the golden file, its ten numbers in the order of these members. The index is
// the view's position in the frame's draw list.
struct GoldenView {
    double time = 0;
    size_t index = 0;
    int32_t layer = 0;
    double values[7] = {};  // a, b, c, d, tx, ty, alpha
};

// A missing file fails the test but does not stop it: the loop reads nothing and the list comes
// back empty.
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
        // A stream that fails once stays failed, so this one check covers all ten numbers. A short
        // line is reported and still added.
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
            // Exact comparison works because 0, 0.25 and 0.5 have exact binary values.
            if (g.time != time)
                continue;
            ++expected;
            // A failure here leaves only this function, so the test goes on to its next frame.
            ASSERT_LT(g.index, frame.size()) << "at " << time << " s";
            const auto& drawn = frame[g.index];
            EXPECT_EQ(drawn.layer, g.layer);
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(drawn.matrix[i], g.values[i], 1e-6)
                    << "at " << time << " s, view " << g.index << ", element " << i;
            EXPECT_NEAR(drawn.alpha, g.values[6], 1e-6) << "at " << time << " s, view " << g.index;
        }
        // Catches views drawn beyond the golden ones, which the loop would not notice.
        EXPECT_EQ(frame.size(), expected) << "at " << time << " s";
    }

    // Declared before the harness, so it exists while the harness is built, started and destroyed.
    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    std::vector<GoldenView> golden = ReadGolden();
};

TEST_F(FieldEffectsFramesTest, SpriteObjectsRunningTheStoresEffectsDrawTheGoldenFrames) {
    kestrel::DisplayObjectRef pictures[4];
    for (auto& picture : pictures)
        picture = kestrel::DisplayObject::Make();
    // The scene only moves forward, so each frame must be compared before the next step.
    testsupport::MovingEffectsScene scene(harness, pictures);
    expectFrame(0, harness.frame());
    scene.toQuarter();
    expectFrame(0.25, harness.frame());
    scene.toHalf();
    expectFrame(0.5, harness.frame());
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
}

}  // namespace
}  // namespace match3
