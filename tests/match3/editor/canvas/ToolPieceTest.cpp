// The multi-cell piece tools under touch scripts: the golden table of their strokes, and
// crafted levels (pieces at the field's edge, overlapping pieces, ice creams without data)
// on which strokes must not crash and, where the tool finds nothing, change nothing.

#include <memory>
#include <string>

#include "ToolStrokeRig.h"
#include "match3/editor/canvas/tool/ToolCoverBlooplet.h"
#include "match3/editor/canvas/tool/ToolCoverBookshelf.h"
#include "match3/editor/canvas/tool/ToolCoverBoomberry.h"
#include "match3/editor/canvas/tool/ToolCoverCage.h"
#include "match3/editor/canvas/tool/ToolCoverDucks.h"
#include "match3/editor/canvas/tool/ToolCoverIceCream.h"
#include "match3/editor/canvas/tool/ToolCoverIceCreamPiece.h"
#include "match3/editor/canvas/tool/ToolCoverJewel.h"
#include "match3/editor/canvas/tool/ToolCoverJewelSmall.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"

namespace {

using match3::Color;
using match3::Tool;

std::unique_ptr<Tool> MakePieceTool(const std::string& name) {
    if (name == "ducks")
        return std::make_unique<match3::ToolCoverDucks>();
    if (name == "boomberry")
        return std::make_unique<match3::ToolCoverBoomberry>();
    if (name == "blooplet")
        return std::make_unique<match3::ToolCoverBlooplet>();
    if (name == "bookshelf")
        return std::make_unique<match3::ToolCoverBookshelf>();
    if (name == "cage")
        return std::make_unique<match3::ToolCoverCage>();
    if (name == "icecream")
        return std::make_unique<match3::ToolCoverIceCream>();
    if (name == "icecream-red")
        return std::make_unique<match3::ToolCoverIceCreamPiece>(Color::Red);
    if (name == "jewel-blue")
        return std::make_unique<match3::ToolCoverJewel>(Color::Blue);
    if (name == "jewelsmall-red")
        return std::make_unique<match3::ToolCoverJewelSmall>(Color::Red);
    return nullptr;
}

class ToolPieceTest : public tool_testing::ToolStrokeTest {};

TEST_F(ToolPieceTest, StrokesLeaveTheCellsOfTheGoldenTable) {
    runTable("pieces.txt", MakePieceTool);
}

}  // namespace
