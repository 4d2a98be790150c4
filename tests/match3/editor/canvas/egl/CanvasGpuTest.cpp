// The canvas field's golden images on llvmpipe, over the editor store's bundles
// (tests/data/editor-store, written by tests/tools/editor_store.py): the cells with their
// types, directions and colour weights across negative rows; every chip kind and colour; every
// tile with the sixteen road masks built and broken and the sixteen belts; one level under the
// layer views of six tools; the field zoomed out and in; a wave over the level with the level
// shown and hidden; every cover kind and level of the golden values' cases. Compared with
// tests/data/render/rendered/canvas-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them
// before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/support/GoldenImage.h"
#include "match3/editor/canvas/CanvasGoldenCovers.h"
#include "match3/editor/canvas/CanvasGoldenLines.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasChip.h"
#include "match3/editor/canvas/objects/CanvasCover.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CornerSet.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/play/PlayFiles.h"
#include "support/CanvasRig.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testing_support::CanvasRig;

constexpr double CellSide = 50;

class CanvasGpuTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }

    // A normal cell at (row, column) of the level or wave cells.
    static match3::Cell& normal(CellSet& cells, int32_t row, int32_t column) {
        match3::Cell& cell = cells.getCell(row, column);
        cell.type = &CellType::Normal;
        return cell;
    }
    // The rig's field on the level with the rows and columns from (row, column) in sight.
    static void show(CanvasRig& rig, Level& level, int32_t row, int32_t column) {
        rig.field->reload(&level, false);
        rig.field->setScrollCenterXY(column * CellSide + rig.field->width() / 2,
                                     row * CellSide + rig.field->height() / 2);
    }
    // The warnings and errors of a rig's run, but the missing symbols named by the test.
    static std::vector<std::string> problems(const testing_support::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.level == "warning" || line.level == "error")
                out.push_back(line.sender + ": " + line.text);
        return out;
    }
};

TEST_F(CanvasGpuTest, CellsCheckerAcrossNegativeRowsWithTypesDirectionsAndWeights) {
    testing_support::LogCapture log;
    CanvasRig rig(400, 300);
    Level level;
    // Rows -3 to 2, columns 0 to 7: plain cells above row 0, the kinds of cell below.
    for (int32_t r = -3; r <= 2; ++r)
        for (int32_t c = 0; c < 8; ++c)
            normal(level.field.cells, r, c);
    for (int32_t c = 0; c < 8; c += 2)
        level.field.cells.getCell(0, c).type = &CellType::FallAway;
    level.field.cells.getCell(0, 7).type = &CellType::Blocked;
    const Side* directions[] = {nullptr, &Side::Bottom, &Side::Top, &Side::Left, &Side::Right};
    for (int32_t c = 0; c < 5; ++c) {
        match3::Cell& cell = level.field.cells.getCell(1, c);
        cell.type = &CellType::Fallthrough;
        cell.direction = directions[c];
    }
    const std::array<int32_t, Color::Count> weights[] = {
        {1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 3, 0, 0, 0, 1, 0}, {}, {0, 0, 0, 0, 0, 0, 0, 7}};
    for (int32_t c = 0; c < 4; ++c) {
        CellColorWeight* weight = CellColorWeight::Make();
        weight->weights = weights[c];
        level.field.cells.getCell(2, c * 2).setColorWeight(weight);
    }
    show(rig, level, -3, 0);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-cells"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

// Every chip kind of the level model in every colour, fishy flag, level, state and type, in
// rows of 16 from the top-left: the six mundane kinds in eight colours and the omni chip,
// regular then fishy; the kinds without colour; food, wafer, egg and cookie levels; water
// fish, snails (their tags inline and from the table by turns) and frogs of every colour
// and level; birds, clams, grass balls and the alternate lines.
std::vector<const ChipType*> EveryChipKind() {
    std::vector<const ChipType*> kinds;
    for (ChipMundaneRegistry* mundane : {&ChipRegistry::Regulars(), &ChipRegistry::Fishy()}) {
        for (const Color* color : Color::ALL)
            kinds.push_back(&mundane->Normal(*color));
        for (const Color* color : Color::ALL)
            kinds.push_back(&mundane->Tint(*color));
        for (const Color* color : Color::ALL)
            kinds.push_back(&mundane->Mine(*color));
        for (const Color* color : Color::ALL)
            kinds.push_back(&mundane->Bomb(*color));
        for (const Direction* direction : {&Direction::Horizontal, &Direction::Vertical})
            for (const Color* color : Color::ALL)
                kinds.push_back(&mundane->Line(*color, *direction));
        kinds.push_back(&mundane->Omni());
    }
    for (const ChipType* kind :
         {&ChipRegistry::Diamond(),
          static_cast<const ChipType*>(&Character::Bear().characterChip()),
          &ChipRegistry::AltMine(), &ChipRegistry::AltBomb(), &ChipRegistry::AltOmni(),
          &ChipRegistry::Coin(), &ChipRegistry::MagicChip(), &ChipRegistry::Chocolate(),
          &ChipRegistry::Fish()})
        kinds.push_back(kind);
    for (int32_t level = 0; level < ChipRegistry::FoodLevelCount; ++level)
        kinds.push_back(&ChipRegistry::Food(level));
    for (int32_t level = 0; level < ChipRegistry::WaferLevelCount; ++level)
        kinds.push_back(&ChipRegistry::Wafer(level));
    for (int32_t level = 0; level < ChipRegistry::EggLevelCount; ++level)
        kinds.push_back(&ChipRegistry::Egg(level));
    for (int32_t level = 0; level < ChipTypeCookie::MaxLevel; ++level)
        kinds.push_back(&ChipTypeCookie::Get(level));
    for (const Color* color : Color::ALL)
        kinds.push_back(&ChipWaterFish::Get(*color));
    for (const Color* color : Color::ALL)
        kinds.push_back(&ChipSnail::Get(*color));
    for (const Color* color : Color::ALL)
        for (int32_t level = 0; level < ChipFrog::MaxLevels; ++level)
            kinds.push_back(&ChipFrog::Get(*color, 0, level));
    for (int32_t state = 0; state <= ChipTypeBird::STATE_MAX; ++state)
        kinds.push_back(&ChipRegistry::Bird(state));
    kinds.push_back(&ChipRegistry::Clam(true));
    kinds.push_back(&ChipRegistry::Clam(false));
    for (int32_t type = 0; type < 3; ++type)
        for (int32_t level = 0; level < ChipTypeGrassBall::MaxLevels; ++level)
            kinds.push_back(ChipTypeGrassBall::Get(type, level));
    kinds.push_back(&ChipRegistry::AltLine(Direction::Horizontal));
    kinds.push_back(&ChipRegistry::AltLine(Direction::Vertical));
    return kinds;
}

TEST_F(CanvasGpuTest, EveryChipKindAndColourInItsCell) {
    testing_support::LogCapture log;
    CanvasRig rig(800, 600);
    Level level;
    const std::vector<const ChipType*> kinds = EveryChipKind();
    ASSERT_LE(kinds.size(), 16u * 12u);
    int32_t containers = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const auto row = static_cast<int32_t>(i / 16), column = static_cast<int32_t>(i % 16);
        ChipData* data = nullptr;
        if (kinds[i]->id() == "snail" || kinds[i]->id() == "egg") {
            ++containers;
            data = ChipDataContainer::Make(
                containers % 2 == 1 ? ChipDataContainer::TYPE_INLINE : ChipDataContainer::TYPE_LUT,
                "s" + std::to_string(containers));
        }
        normal(level.field.cells, row, column).setChip(ChipTemplate::Make(*kinds[i], data));
    }
    show(rig, level, 0, 0);
    const kestrel::Bitmap frame = rig.draw();
    // Every kind but the chocolate and the old fish shows a symbol the store holds.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const CanvasCell* view =
            rig.field->cells().findCell(static_cast<int32_t>(i / 16), static_cast<int32_t>(i % 16));
        ASSERT_NE(view, nullptr) << i;
        ASSERT_TRUE(view->chip) << kinds[i]->getName();
        const bool none = kinds[i]->id() == "chocolate" || kinds[i]->id() == "fish";
        EXPECT_EQ(!view->chip->view, none) << kinds[i]->getName();
    }
    EXPECT_EQ(problems(log), std::vector<std::string>{});
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame, "rendered/canvas-chips"));
}

TEST_F(CanvasGpuTest, EveryTileWithTheRoadMasksBuiltAndBrokenAndTheBelts) {
    testing_support::LogCapture log;
    CanvasRig rig(400, 350);
    Level level;
    std::vector<const TileType*> tiles{&TileRegistry::Golden(0), &TileRegistry::Golden(1),
                                       &TileGrass::Instance(),   &TileRegistry::Ice(0),
                                       &TileRegistry::Ice(1),    &TileRegistry::Jam(),
                                       &TileRegistry::Gum()};
    // Row 1 and 2: the built roads by mask, rows 3 and 4 the broken ones, rows 5 and 6 the
    // belts by (from, to).
    for (bool built : {true, false})
        for (int32_t mask = 0; mask < 16; ++mask)
            tiles.push_back(&TileRegistry::Road(mask, built));
    for (int32_t from = 0; from < 4; ++from)
        for (int32_t to = 0; to < 4; ++to)
            tiles.push_back(&TileBelt::Get(from, to));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto at = static_cast<int32_t>(i < 7 ? i : i + 1);
        normal(level.field.cells, at / 8, at % 8).tiles.put(TileTemplate::Make(*tiles[i]));
    }
    // The last cell of the first row: a road, ice and jam; the ice, the lowest tile layer, is
    // drawn on top.
    match3::Cell& stacked = normal(level.field.cells, 0, 7);
    for (const TileType* tile :
         {&TileRegistry::Road(5, true), &TileRegistry::Ice(0), &TileRegistry::Jam()})
        stacked.tiles.put(TileTemplate::Make(*tile));
    show(rig, level, 0, 0);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-tiles"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

// A level of six by four cells with chips, a subchip, tiles, colour weights and gravity
// records: a border with gravity up, one with none, a vertical one to the right, a chosen
// diagonal corner and a blocked one.
void FillSmallLevel(Level& level) {
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 6; ++c) {
            match3::Cell& cell = level.field.cells.getCell(r, c);
            cell.type = &CellType::Normal;
            const Color& color = *Color::Exacts[static_cast<size_t>((r * 6 + c) % 6)];
            cell.setChip(ChipTemplate::Make(ChipRegistry::Regulars().Normal(color), nullptr));
        }
    level.field.cells.getCell(0, 0).tiles.put(TileTemplate::Make(TileRegistry::Jam()));
    level.field.cells.getCell(0, 1).tiles.put(TileTemplate::Make(TileRegistry::Road(5, true)));
    level.field.cells.getCell(1, 0).setSubchip(
        SubchipTemplate::Make(SubchipRegistry::Energycube()));
    CellColorWeight* weight = CellColorWeight::Make();
    weight->weights = {0, 0, 1, 1, 1, 1, 1, 1};
    level.field.cells.getCell(3, 5).setChip(nullptr);
    level.field.cells.getCell(3, 5).setColorWeight(weight);
    level.field.borders.getBorder(1, 2, Side::Bottom).gravity = CellBorder::GRAVITY_UP;
    level.field.borders.getBorder(2, 2, Side::Bottom).gravity = CellBorder::GRAVITY_NONE;
    level.field.borders.getBorder(1, 3, Side::Right).gravity = CellBorder::GRAVITY_RIGHT;
    level.field.corners.getCorner(2, 4, Side::RightBottom).gravity = 5;
    level.field.corners.getCorner(0, 4, Side::RightBottom).gravity = CellCorner::GRAVITY_NONE;
}

TEST_F(CanvasGpuTest, OneLevelUnderTheLayerViewsOfSixTools) {
    testing_support::LogCapture log;
    CanvasRig rig(300, 200);
    Level level;
    FillSmallLevel(level);
    show(rig, level, 0, 0);
    for (const auto& [layer, image] :
         {std::pair{&ToolLayer::Default, "default"}, std::pair{&ToolLayer::Cell, "cell"},
          std::pair{&ToolLayer::Chip, "chip"}, std::pair{&ToolLayer::Cover, "cover"},
          std::pair{&ToolLayer::Gravity, "gravity"},
          std::pair{&ToolLayer::DiagGravity, "diag-gravity"}}) {
        rig.field->setLayer(*layer);
        EXPECT_TRUE(kestrel::testsupport::MatchesGolden(
            rig.draw(), std::string("rendered/canvas-layers-") + image));
    }
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

TEST_F(CanvasGpuTest, ZoomedOutAndInAboutAPoint) {
    testing_support::LogCapture log;
    CanvasRig rig(400, 300);
    Level level;
    FillSmallLevel(level);
    show(rig, level, 0, 0);
    rig.field->changeZoomFromPoint(150, 100, 0.2);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-zoom-out"));
    // The road cell's centre stays under the same viewport point as the zoom grows.
    const double x = rig.field->canvasToViewportX(75), y = rig.field->canvasToViewportY(25);
    rig.field->changeZoomFromPoint(75, 25, 2);
    EXPECT_NEAR(rig.field->canvasToViewportX(75), x, 1e-9);
    EXPECT_NEAR(rig.field->canvasToViewportY(25), y, 1e-9);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-zoom-in"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

TEST_F(CanvasGpuTest, AWaveOverTheLevelWithTheLevelShownAndHidden) {
    testing_support::LogCapture log;
    CanvasRig rig(300, 250);
    Level level;
    FillSmallLevel(level);
    Wave wave;
    // Row 0: the wave's chips over the level's; row 1: its tiles and a subchip; row 2: the
    // six mutators; row 4, below the level: a cell only the wave has.
    for (int32_t c = 0; c < 6; ++c) {
        normal(wave.cells, 0, c)
            .setChip(
                ChipTemplate::Make(ChipRegistry::Regulars().Bomb(*Color::Exacts[c % 6]), nullptr));
        wave.cells.getCell(2, c).mutator = CellMutator::All[static_cast<size_t>(c)];
    }
    wave.cells.getCell(1, 1).tiles.put(TileTemplate::Make(TileRegistry::Ice(1)));
    wave.cells.getCell(1, 2).setSubchip(SubchipTemplate::Make(SubchipRegistry::Energycube()));
    normal(wave.cells, 4, 2)
        .setChip(ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Super), nullptr));
    show(rig, level, 0, 0);
    rig.field->selectWave(&wave);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-wave-level"));
    rig.field->setShowLevel(false);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-wave-alone"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

// The cover cases of the golden values ("cover" lines), laid out in slots of a level: a slot
// per case, in rows of a given number of slots, the case's set in the slot's anchor cell.
class CoverLayout {
public:
    // Slots of slotRows by slotColumns cells with the anchor at (anchorRow, anchorColumn) in
    // its slot, perRow slots a row.
    CoverLayout(int32_t slotRows, int32_t slotColumns, int32_t anchorRow, int32_t anchorColumn,
                int32_t perRow)
        : slotRows(slotRows),
          slotColumns(slotColumns),
          anchorRow(anchorRow),
          anchorColumn(anchorColumn),
          perRow(perRow) {}

    const int32_t slotRows, slotColumns, anchorRow, anchorColumn, perRow;
    int32_t firstRow = 0;  // the layout's first cell row in the level
    int32_t slots = 0;     // placed so far
    std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> placed;  // label, anchor

    // Puts the case's covers (the set's head first) into the next slot's anchor cell.
    void place(Level& level, const std::vector<std::string>& words) {
        const int32_t row = firstRow + slots / perRow * slotRows + anchorRow;
        const int32_t column = slots % perRow * slotColumns + anchorColumn;
        ++slots;
        for (int32_t r = row - anchorRow; r < row - anchorRow + slotRows; ++r)
            for (int32_t c = column - anchorColumn; c < column - anchorColumn + slotColumns; ++c)
                level.field.cells.getCell(r, c).type = &CellType::Normal;
        match3::Cell& cell = level.field.cells.getCell(row, column);
        // The set's head goes in last, so that it ends at the head of the cell's set.
        std::vector<std::pair<std::string, testing_support::CoverValues>> covers;
        for (size_t i = 2; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            if (equals != std::string::npos)
                covers.back().second[words[i].substr(0, equals)] = words[i].substr(equals + 1);
            else if (words[i] != "+")
                covers.push_back({words[i], {}});
        }
        for (auto it = covers.rbegin(); it != covers.rend(); ++it)
            cell.covers.put(testing_support::makeCover(it->first, it->second));
        placed.push_back({words[0], {row, column}});
    }
    int32_t rows() const { return (slots + perRow - 1) / perRow * slotRows; }
};

// Every cover case of the golden values on one frame: the single-cell kinds in rows of 16,
// the snakes in rows of their eight turns, mirrors and flips, the two-by-two pieces and nests
// in three-by-three slots and the jewel boxes in four-by-four ones (zoomed out to half, so
// the room around each shows), the drills in three-by-three slots with the priority hidden,
// then shown. Each case's cell shows a view for each cover that draws one.
TEST_F(CanvasGpuTest, EveryCoverKindAndLevelStandsInItsCell) {
    testing_support::LogCapture log;
    const auto cases = testing_support::canvasGoldenLines("cover");
    ASSERT_GE(cases.size(), 250u);
    const std::set<std::string> plates{"bookshelf",  "bush",     "ducks",    "cage", "boomberry",
                                       "jewelsmall", "blooplet", "icecream", "nest"};
    Level cells, snakes, pieces, drills;
    CoverLayout single{1, 1, 0, 0, 16}, snake{1, 1, 0, 0, 8}, plate{3, 3, 0, 0, 8},
        jewel{4, 4, 1, 1, 6}, drill{3, 3, 1, 1, 5};
    std::set<std::string> drillCases;
    for (const auto& words : cases) {
        const std::string& kind = words[2];
        if (kind == "snake")
            snake.place(snakes, words);
        else if (plates.count(kind))
            plate.place(pieces, words);
        else if (kind != "jewel" && kind != "drill")
            single.place(cells, words);
    }
    jewel.firstRow = plate.rows();
    for (const auto& words : cases) {
        if (words[2] == "jewel")
            jewel.place(pieces, words);
        // The drills once each: the golden values list them with the priority hidden and shown.
        if (words[2] == "drill" &&
            drillCases.insert(std::accumulate(words.begin() + 2, words.end(), std::string()))
                .second)
            drill.place(drills, words);
    }
    struct Image {
        Level* level;
        const CoverLayout* layout;
        int32_t width, height;
        double zoom;
        const char* name;
    };
    for (const Image& image :
         {Image{&cells, &single, 800, single.rows() * 50, 1, "canvas-covers"},
          Image{&snakes, &snake, 400, snake.rows() * 50, 1, "canvas-covers-snakes"},
          Image{&pieces, &plate, 600, (plate.rows() + jewel.rows()) * 25, 0.5,
                "canvas-covers-pieces"},
          Image{&drills, &drill, 750, 150, 1, "canvas-covers-drills"}}) {
        CanvasRig rig(image.width, image.height);
        rig.field->reload(image.level, false);
        rig.field->setZoom(image.zoom);
        rig.field->setScrollCenterXY(image.width / 2 / image.zoom, image.height / 2 / image.zoom);
        const kestrel::Bitmap frame = rig.draw();
        for (const CoverLayout* layout : std::vector<const CoverLayout*>{
                 image.layout, image.layout == &plate ? &jewel : nullptr})
            for (size_t i = 0; layout && i < layout->placed.size(); ++i) {
                const auto& [label, at] = layout->placed[i];
                const CanvasCell* view = rig.field->cells().findCell(at.first, at.second);
                ASSERT_NE(view, nullptr) << label;
                // Only a basket without its record draws nothing.
                EXPECT_EQ(view->cover && !view->cover->views.empty(), label != "catsbusket-nodata")
                    << label;
            }
        EXPECT_TRUE(
            kestrel::testsupport::MatchesGolden(frame, std::string("rendered/") + image.name))
            << image.name;
        if (image.layout == &drill) {
            rig.field->setShowDrillPriority(true);
            EXPECT_TRUE(kestrel::testsupport::MatchesGolden(
                rig.draw(), "rendered/canvas-covers-drills-priority"));
        }
    }
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

// A session over a 40 by 40 level: the reload, a scroll by one column and a zoom out, each
// frame drawn; what each frame renders is checked against the golden values, not as an image.
TEST_F(CanvasGpuTest, ASessionScrollingAndZoomingOverALargeLevel) {
    testing_support::LogCapture log;
    CanvasRig rig(400, 300);
    std::unique_ptr<Level> level =
        PlayFiles::ReadLevel(GEMVALE_TEST_DATA "/levels/play-40x40.match3");
    int32_t cells = 0;
    level->field.cells.visit([&](int32_t row, int32_t column, match3::Cell&) {
        ++cells;
        EXPECT_TRUE(row >= 0 && row < 40 && column >= 0 && column < 40) << row << "," << column;
    });
    ASSERT_EQ(cells, 1600) << "the golden values take the level's cells to fill 40 by 40";
    const auto steps = testing_support::canvasGoldenLines("session");
    ASSERT_EQ(steps.size(), 3u);
    rig.field->reload(level.get(), false);
    // The positions with a cell view (views are reused from their free list at once, so
    // positions, not objects, tell what came and went).
    std::set<std::pair<int32_t, int32_t>> before;
    for (const auto& w : steps) {
        rig.field->setScrollCenterXY(std::stod(w[1]), std::stod(w[2]));
        rig.field->setZoom(std::stod(w[3]));
        const kestrel::Bitmap frame = rig.draw();
        EXPECT_EQ(frame.width, 400) << w[0];
        const FieldFrame& rendered = rig.field->renderedFrame();
        EXPECT_EQ(std::to_string(rendered.minRow) + " " + std::to_string(rendered.minColumn) + " " +
                      std::to_string(rendered.maxRow) + " " + std::to_string(rendered.maxColumn),
                  w[4] + " " + w[5] + " " + w[6] + " " + w[7])
            << w[0];
        std::set<std::pair<int32_t, int32_t>> now;
        for (int32_t r = rendered.minRow; r <= rendered.maxRow; ++r)
            for (int32_t c = rendered.minColumn; c <= rendered.maxColumn; ++c)
                if (rig.field->cells().findCell(r, c))
                    now.insert({r, c});
        EXPECT_EQ(rig.field->cells().count(), now.size()) << w[0] << ": a view outside the frame";
        EXPECT_EQ(std::to_string(now.size()), w[9]) << w[0];
        size_t kept = 0;
        for (const auto& position : now)
            kept += before.count(position);
        EXPECT_EQ(std::to_string(now.size() - kept), w[11]) << w[0] << " views in";
        EXPECT_EQ(std::to_string(before.size() - kept), w[13]) << w[0] << " views out";
        before = now;
    }
    // Every kind of content shows: nothing is warned about.
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

}  // namespace
}  // namespace match3
