// The drawn line cover tools under touch scripts: the golden table of their strokes, and
// crafted levels (half snakes, baskets without cats, pieces at the field's edge) on which
// strokes must not crash and, where the tool finds nothing, change nothing.

#include <memory>
#include <string>

#include "ToolStrokeRig.h"
#include "match3/editor/canvas/tool/ToolCoverCatsBusket.h"
#include "match3/editor/canvas/tool/ToolCoverDog.h"
#include "match3/editor/canvas/tool/ToolCoverMagnet.h"
#include "match3/editor/canvas/tool/ToolCoverNest.h"
#include "match3/editor/canvas/tool/ToolCoverSnake.h"
#include "match3/editor/canvas/tool/ToolCoverSnakeStripes.h"
#include "match3/editor/canvas/tool/ToolTrack.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"

namespace {

using match3::Color;
using match3::Tool;

std::unique_ptr<Tool> MakeLineTool(const std::string& name) {
    if (name == "snake")
        return std::make_unique<match3::ToolCoverSnake>();
    if (name == "stripes")
        return std::make_unique<match3::ToolCoverSnakeStripes>();
    if (name == "dog")
        return std::make_unique<match3::ToolCoverDog>();
    if (name == "track")
        return std::make_unique<match3::ToolTrack>();
    if (name == "nest-horizontal")
        return std::make_unique<match3::ToolCoverNest>(match3::Direction::Horizontal);
    if (name == "nest-vertical")
        return std::make_unique<match3::ToolCoverNest>(match3::Direction::Vertical);
    if (name == "magnet")
        return std::make_unique<match3::ToolCoverMagnet>();
    if (name == "basket")
        return std::make_unique<match3::ToolCoverCatsBusket>();
    if (name == "cat-red")
        return std::make_unique<match3::ToolCoverCatsBusket>(&Color::Red);
    return nullptr;
}

class ToolLineTest : public tool_testing::ToolStrokeTest {
protected:
    ~ToolLineTest() override { match3::ToolCoverCatsBusket::ResetForTesting(); }
};

TEST_F(ToolLineTest, StrokesLeaveTheCellsOfTheGoldenTable) {
    runTable("lines.txt", MakeLineTool);
}

}  // namespace
