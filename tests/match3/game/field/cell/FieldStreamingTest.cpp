// What a loaded cell shows and what unloading takes away: plates counted per border (holes
// included), multi-cell covers held by load requests, fossils counted per loaded cell, portal
// sprites, generator valves, the lookups, and the tile invalidation queue. Covers, tiles,
// subchips and fossils show as whatever object their factory makes; these tests only ask the
// mapping and the field's object set.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "error/Error.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/cell/CellMappings.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/GeneratorObject.h"
#include "match3/game/field/cell/InvalidationQueue.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/CellType.h"
#include "match3/level/Side.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "math/MathExt.h"

namespace match3 {
namespace {

using testing::AsciiBoard;

// A symbol that counts the instances it made; an empty one makes none.
class CountingTemplate final : public kestrel::DisplayTemplate {
public:
    explicit CountingTemplate(bool empty = false) : empty_(empty) {}
    kestrel::DisplayObjectRef createInstance() const override {
        // The count goes up before the empty check, so a template that hands out nothing still
        // records that it was asked.
        ++made;
        if (empty_)
            return {};
        return kestrel::DisplayObject::Make<kestrel::DisplayObject>();
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}
    // Mutable because createInstance is const and still has to count.
    mutable int made = 0;

private:
    bool empty_;
};

// A plate kind no factory knows.
class StrangePlate final : public Plate {
public:
    void dispose() override {
        // The base class's teardown has to run before the delete, since nothing may touch the
        // object afterwards. The object must therefore come from new, as it does where a test puts
        // it on a border.
        Plate::dispose();
        delete this;
    }
};

// An object a handler puts in place of a cover's.
class Replacement final : public CellLayerObject {
public:
    Replacement() { initializeFieldObject(); }
    void dispose() override {
        FieldObject::dispose();
        delete this;
    }
};

// A fossil under the rectangle it is given, drawn as a small fossil.
class AreaFossil final : public Fossil {
public:
    // The type and rotation are fixed and say nothing about the area: bounds() answers with the
    // given rectangle, so a 2 x 3 area is possible although the type is Fossil_2x1.
    explicit AreaFossil(FieldFrame area) : area_(area) {
        type = &FossilType::Fossil_2x1;
        rotation = &FossilRotation::Base;
    }
    const FieldFrame& bounds() const override { return area_; }
    // Deletes the object itself, so it must not be called while a unique_ptr still owns the
    // fossil, as the tests here do.
    void dispose() override { delete this; }

private:
    FieldFrame area_;
};

// Holds one field and the board it shows. A test calls use() first: cell(), bush() and cover()
// dereference the board, which is null until then.
class FieldStreamingTest : public ::testing::Test {
protected:
    // The field goes first, while the board it points into still exists. The fossils are locals of
    // the test body and are already gone here, so the cells' links to them dangle and are cleared
    // before the board is destroyed.
    ~FieldStreamingTest() override {
        field.reset();
        for (EngineCell* cell : linked)
            cell->fossilLink = nullptr;
    }

    // The field holds only a plain pointer to the board's engine, so putting in a new board must
    // also set that pointer again.
    void use(const char* text) {
        board = std::make_unique<AsciiBoard>(text);
        field->engine = &board->engine;
    }
    // The position has to exist on the board, because the result is dereferenced without a check.
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    // A piece of a two-by-two bush; piece 0 is its main piece.
    Cover* bush(int32_t piece) { return CoverBushPiece::Make(board->field, piece, 1); }
    // Hands the piece back so that a test can make, place and keep it in one expression.
    Cover* cover(int32_t row, int32_t column, Cover* piece) {
        cell(row, column).putCover(board->field, piece);
        return piece;
    }
    // Both bounds are inclusive and the cells load row by row: loadRect(1, 0, 1, 1) loads (1, 0)
    // and then (1, 1).
    void loadRect(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
        for (int32_t r = minRow; r <= maxRow; ++r)
            for (int32_t c = minColumn; c <= maxColumn; ++c)
                field->cells().loadCell(r, c);
    }
    // Runs one frame in which no time passes. Tests call it before counting objects after an
    // unload, and it also works off the invalidation queue.
    void sweep() { field->update(0); }
    // The queue stores cells as spiral numbers, which also cover negative rows and columns, so
    // cells beyond the board's edge can be named too.
    static int32_t key(int32_t row, int32_t column) {
        return kestrel::MathExt::NormalToSpiral(row, column);
    }

    std::unique_ptr<AsciiBoard> board;
    // Cells whose fossilLink a test has set by hand; each of them must be listed here so that the
    // destructor can clear it.
    std::vector<EngineCell*> linked;
    // Declared before the field, like the pool, because the field is built from both and members
    // are built in declaration order and destroyed in reverse. The field reads this very object,
    // so templates a test sets later still take effect on the next load.
    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

// The plate sits on the border that (0, 0) and the hole (0, 1) share. Its count goes 1 when the
// hole loads, 2 with (0, 0), back to 1 when the hole unloads and 0 at the end, and only then is
// the mapping gone.
TEST_F(FieldStreamingTest, AHolesBordersCountSoThePlateOnItsNeighboursEdgeShows) {
    use(R"(
        . -
        . .
    )");
    auto* plate = PlateBlocker::Make();
    board->field.borderSet.getOrCreateBorder(0, 0, Side::Right)->putPlate(board->field, plate);
    field->cells().loadCell(0, 1);
    EXPECT_EQ(field->cells().cellMappings().anchorCount(), 0u) << "the hole has no cell object";
    PlateObject* object = field->cells().getObjectMapping(*plate);
    ASSERT_NE(object, nullptr);
    // The one object is the plate's, as the hole adds no anchor.
    EXPECT_EQ(field->objectCount(), 1u);
    field->cells().loadCell(0, 0);
    EXPECT_EQ(field->cells().getObjectMapping(*plate), object) << "one object for both sides";
    field->cells().unloadCell(0, 1);
    EXPECT_EQ(field->cells().getObjectMapping(*plate), object);
    field->cells().unloadCell(0, 0);
    EXPECT_EQ(field->cells().getObjectMapping(*plate), nullptr);
    sweep();
    EXPECT_EQ(field->objectCount(), 0u);
}

// The placeholders of the pieces that are not the main one hold a load request on the main
// piece while they are on the field: the main piece is shown from outside the loaded cells
// until the last of them goes.
TEST_F(FieldStreamingTest, ACoverWhoseMainPieceIsOutsideIsShownUntilItsLastCellGoes) {
    use(R"(
        . . .
        . . .
        . . .
    )");
    // Pieces are numbered down the columns: 0 at (0, 0), 1 below it, 2 to its right and 3 at the
    // far corner.
    Cover* main = cover(0, 0, bush(0));
    Cover* right = cover(0, 1, bush(2));
    Cover* lower = cover(1, 0, bush(1));
    Cover* corner = cover(1, 1, bush(3));
    // Only the lower row is loaded, so the pieces at (1, 0) and (1, 1) are shown by their own
    // cells while the main piece's cell stays out.
    loadRect(1, 0, 1, 1);
    CellLayerObject* shown = field->cells().getObjectMapping(*main);
    ASSERT_NE(shown, nullptr);
    // A bush stands at the centre of its 2 x 2 block, whose top-left cell is the main piece's.
    EXPECT_EQ(shown->x(), 0.5 * field->constants.CellSize);
    EXPECT_EQ(shown->y(), 0.5 * field->constants.CellSize) << "placed at the main piece's block";
    EXPECT_EQ(field->cells().coverLoadRequests(*main), 2) << "one for each placeholder shown";
    EXPECT_EQ(field->cells().getVisibleCell(0, 0), nullptr)
        << "the main piece's cell is not loaded";
    // Placeholders ask only for the main piece, so the right piece, whose own cell is not loaded
    // either, stays unmapped.
    EXPECT_EQ(field->cells().getObjectMapping(*right), nullptr);
    EXPECT_NE(field->cells().getObjectMapping(*lower), nullptr);
    EXPECT_EQ(field->cells().coverLoadRequests(*corner), 1);

    field->cells().unloadCell(1, 0);
    // The placeholder gives up its request when it leaves the field, so the count on the main
    // piece is read after a frame: 2 becomes 1 and the same object stays.
    sweep();
    EXPECT_EQ(field->cells().getObjectMapping(*lower), nullptr);
    EXPECT_EQ(field->cells().getObjectMapping(*main), shown);
    EXPECT_EQ(field->cells().coverLoadRequests(*main), 1);
    field->cells().unloadCell(1, 1);
    sweep();
    EXPECT_EQ(field->cells().getObjectMapping(*main), nullptr);
    // A second frame is needed. The first takes the last placeholder off, which drops the main
    // piece's request and its mapping; the next clears the main piece's object out of the count.
    sweep();
    EXPECT_EQ(field->objectCount(), 0u);
    // Without an object, a request taken away changes nothing.
    field->cells().removeCoverLoadRequest(*main);
    EXPECT_EQ(field->cells().coverLoadRequests(*main), 0);
}

TEST_F(FieldStreamingTest, AWaveCoverGoesWithItsCellAndComesBackAsACountedRequest) {
    use(". .");
    field->cells().loadCell(0, 1);
    // The wave puts the cover on the loaded cell and shows it without a request.
    Cover* piece = cover(0, 1, bush(0));
    CellLayerObject* wave = field->cells().createCoverEntity(cell(0, 1), piece);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(field->cells().createCoverEntity(cell(0, 1), piece), wave)
        << "a second call is harmless";
    EXPECT_EQ(field->cells().coverLoadRequests(*piece), 0);
    // Unloading always takes one request off. The wave's cover had 0, so the count falls to -1,
    // and an object goes at zero or below, not only when it reaches exactly zero.
    field->cells().unloadCell(0, 1);
    EXPECT_EQ(field->cells().getObjectMapping(*piece), nullptr) << "below zero removes it";
    EXPECT_FALSE(wave->alive());
    field->cells().loadCell(0, 1);
    EXPECT_NE(field->cells().getObjectMapping(*piece), nullptr);
    EXPECT_EQ(field->cells().coverLoadRequests(*piece), 1);
    // An object adopted for the cover keeps its requests and goes with the cell.
    auto* adopted = new Replacement;
    field->addObject(*adopted);
    // Swapping the object leaves the count at 1, so the unload below brings it to 0 and removes
    // the adopted object just like one the cell made itself.
    field->cells().setObjectMapping(*piece, *adopted);
    EXPECT_EQ(field->cells().coverLoadRequests(*piece), 1);
    field->cells().unloadCell(0, 1);
    EXPECT_EQ(field->cells().getObjectMapping(*piece), nullptr);
    EXPECT_FALSE(adopted->alive());
}

TEST_F(FieldStreamingTest, AFossilIsOneObjectCountedOncePerLoadedCellItCovers) {
    use(R"(
        . . .
        . . .
    )");
    FieldFrame area;
    area.minRow = 0;
    area.maxRow = 1;
    area.minColumn = 0;
    area.maxColumn = 2;
    auto fossil = std::make_unique<AreaFossil>(area);
    fossil->row = 0;
    fossil->column = 0;
    // All six cells of the rectangle point at the fossil, since loading a cell finds the fossil
    // through this link. Each cell is also listed for the destructor.
    for (int32_t r = 0; r <= 1; ++r)
        for (int32_t c = 0; c <= 2; ++c) {
            cell(r, c).fossilLink = fossil.get();
            linked.push_back(&cell(r, c));
        }
    // Four of the six cells load, hence the count of 4. The first three unloads below bring it to
    // 1 with the object kept, and the fourth removes it.
    loadRect(0, 0, 1, 1);
    FieldObject* object = field->cells().getObjectMapping(*fossil);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(field->cells().fossilLoadedCells(*fossil), 4);
    EXPECT_EQ(object->x(), 0);
    EXPECT_EQ(object->y(), 0);
    field->cells().unloadCell(0, 0);
    field->cells().unloadCell(1, 0);
    field->cells().unloadCell(0, 1);
    EXPECT_EQ(field->cells().getObjectMapping(*fossil), object);
    field->cells().unloadCell(1, 1);
    EXPECT_EQ(field->cells().getObjectMapping(*fossil), nullptr);
    EXPECT_FALSE(object->alive());

    // A fossil that appears during play counts the loaded cells of its rectangle.
    field->cells().loadCell(1, 2);
    auto later = std::make_unique<AreaFossil>(area);
    EXPECT_NE(field->cells().projectFossil(*later), nullptr);
    EXPECT_EQ(field->cells().fossilLoadedCells(*later), 1);
    field->cells().unloadCell(1, 2);
    auto unseen = std::make_unique<AreaFossil>(area);
    // None of the rectangle's cells is loaded now, so the count would be 0 and no object is made
    // or mapped.
    EXPECT_EQ(field->cells().projectFossil(*unseen), nullptr);
    EXPECT_EQ(field->cells().getObjectMapping(*unseen), nullptr);
}

TEST_F(FieldStreamingTest, PortalEndsShowTheSpritesOfTheirKind) {
    use(R"(
        . . .
        . . .
        . . .
    )");
    auto sourceBottom = std::make_shared<CountingTemplate>();
    auto sourceTop = std::make_shared<CountingTemplate>();
    auto targetBottom = std::make_shared<CountingTemplate>();
    auto targetTop = std::make_shared<CountingTemplate>();
    auto beltBottom = std::make_shared<CountingTemplate>();
    auto beltTop = std::make_shared<CountingTemplate>();
    resources.sourcePortalBottom = sourceBottom;
    resources.sourcePortalTop = sourceTop;
    resources.targetPortalBottom = targetBottom;
    resources.targetPortalTop = targetTop;
    resources.beltPortalBottom = beltBottom;
    resources.beltPortalTop = beltTop;
    PortalNodes& portals = board->field.portals();
    // (0, 0) bottom sends and receives; (2, 2) right only receives belt links.
    portals.addLink("normal", 0, 0, Side::Bottom, 2, 0, Side::Top);
    portals.addLink("belt", 2, 1, Side::Left, 0, 0, Side::Bottom);
    portals.addLink("belt", 1, 2, Side::Top, 2, 2, Side::Right);
    portals.addLink("belt", 1, 1, Side::Top, 2, 2, Side::Right);

    field->cells().loadCell(0, 0);
    const PortalNode& both = *portals.findPortal(0, 0, Side::Bottom);
    const auto* sprites = field->cells().getObjectMapping(both);
    ASSERT_NE(sprites, nullptr);
    ASSERT_EQ(sprites->size(), 2u);
    // Sending wins over receiving, and the portal gets one pair of sprites however many links it
    // has.
    EXPECT_EQ(sourceBottom->made, 1) << "sent and received: a source";
    EXPECT_EQ(sourceTop->made, 1);
    EXPECT_EQ(targetBottom->made, 0);
    EXPECT_EQ((*sprites)[0]->view()->sortLayer(), SortLayer::PortalBottom);
    EXPECT_EQ((*sprites)[1]->view()->sortLayer(), SortLayer::PortalTop);
    // The sprites turn with the side: 90 degrees for Bottom here, 0 for Right below.
    EXPECT_NEAR((*sprites)[0]->containerTransform()->angle.base(), 90, 1e-12);

    field->cells().loadCell(2, 2);
    const PortalNode& belt = *portals.findPortal(2, 2, Side::Right);
    ASSERT_NE(field->cells().getObjectMapping(belt), nullptr);
    EXPECT_EQ(field->cells().getObjectMapping(belt)->size(), 2u);
    // Two belt links end at this portal, yet each template makes a single instance.
    EXPECT_EQ(beltBottom->made, 1);
    EXPECT_EQ(beltTop->made, 1);
    EXPECT_EQ(targetTop->made, 0);
    EXPECT_EQ((*field->cells().getObjectMapping(belt))[0]->x(), 228);
    EXPECT_NEAR((*field->cells().getObjectMapping(belt))[0]->containerTransform()->angle.base(), 0,
                1e-12);

    // Missing templates, or one that makes no instance: mapped to an empty list.
    resources.targetPortalBottom = nullptr;
    resources.targetPortalTop = std::make_shared<CountingTemplate>(true);
    field->cells().loadCell(2, 0);
    const auto* none = field->cells().getObjectMapping(*portals.findPortal(2, 0, Side::Top));
    // Null would mean that the portal is not mapped; a loaded portal with nothing to draw has a
    // list, only an empty one.
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());

    // Taken after the last load, so that the difference below comes from unloading (0, 0) alone.
    const size_t objects = field->objectCount();
    field->cells().unloadCell(0, 0);
    EXPECT_EQ(field->cells().getObjectMapping(both), nullptr);
    sweep();
    EXPECT_EQ(field->objectCount(), objects - 3) << "the anchor and both sprites";
}

TEST_F(FieldStreamingTest, OnlyStraightUnderivedEdgesOfGeneratorsWithAValveGetOne) {
    use(R"(
        . . .
        gen 0,0 top
        gen 0,1 top
        gen 0,2 top
    )");
    GeneratorNodes& generators = board->field.generators();
    generators.find(0, 0, Side::Top)->setValve(GeneratorValve::Make(false));
    generators.find(0, 2, Side::Top)->setValve(GeneratorValve::Make(false));
    // Walks the cell's ingoing edges to the one that belongs to the column's generator. It returns
    // a reference and has no null to give, so a missing edge throws and fails the test.
    const auto generatorEdge = [&](int32_t column) -> CellEdge& {
        GeneratorNode* node = generators.find(0, column, Side::Top);
        for (CellEdge* e = cell(0, column).ingoingFirst; e; e = e->nextIngoing)
            if (e->generator() == node)
                return *e;
        throw std::logic_error("no generator edge");
    };
    // Column 2 has a valve like column 0, so the derived flag is the only thing that can keep its
    // object away. It must be set before the cells load.
    generatorEdge(2).derived = true;
    loadRect(0, 0, 0, 2);
    GeneratorObject* valve = field->cells().getObjectMapping(generatorEdge(0));
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(valve->x(), 0);
    // Rows grow downwards, so a negative y puts the valve above the centre of row 0, towards the
    // top side.
    EXPECT_EQ(valve->y(), -57);
    EXPECT_EQ(field->cells().getObjectMapping(generatorEdge(1)), nullptr) << "no valve";
    EXPECT_EQ(field->cells().getObjectMapping(generatorEdge(2)), nullptr) << "derived";
    field->cells().unloadCell(0, 0);
    EXPECT_EQ(field->cells().getObjectMapping(generatorEdge(0)), nullptr);
    EXPECT_FALSE(valve->alive());
}

TEST_F(FieldStreamingTest, LookupsGiveNullOutsideTheLoadedFrameAndForPadlockCovers) {
    use(R"(
        . . .
        . . .
    )");
    CoverPadlock* padlock = CoverPadlock::Make(board->field);
    cell(0, 0).putCover(board->field, padlock);
    field->cells().loadCell(0, 0);
    EXPECT_EQ(field->cells().getVisibleCell(0, 0), &cell(0, 0));
    EXPECT_TRUE(field->cells().isCellVisible(cell(0, 0)));
    EXPECT_EQ(field->cells().getVisibleCell(1, 2), nullptr) << "a cell outside the loaded frame";
    EXPECT_EQ(field->cells().getVisibleCell(7, 7), nullptr) << "no cell";
    EXPECT_EQ(field->cells().getObjectMapping(*padlock), nullptr);
    // A refused cover or a null argument gives null without raising, and the object count below
    // shows that none of these calls left anything on the field.
    EXPECT_EQ(field->cells().addCoverLoadRequest(cell(0, 0), *padlock), nullptr);
    EXPECT_EQ(field->cells().createCoverEntity(cell(0, 0), padlock), nullptr);
    EXPECT_EQ(field->cells().createCoverEntity(cell(0, 0), nullptr), nullptr);
    EXPECT_EQ(field->cells().createChipEntity(&cell(0, 0), nullptr), nullptr);
    EXPECT_EQ(field->cells().createFossilEntity(nullptr), nullptr);
    EXPECT_EQ(field->cells().removeCoverEntity(*padlock), nullptr);
    EXPECT_EQ(field->objectCount(), 1u) << "the anchor only";
    EXPECT_TRUE(field->cells().cellLoads().calls().empty())
        << "the camera's calls are kept only on demand";
}

TEST_F(FieldStreamingTest, AChipIsMappedWhileItsCellIsLoaded) {
    use("a .");
    Chip& chip = *cell(0, 0).currentChip;
    field->cells().loadCell(0, 0);
    ChipObject* object = field->cells().getObjectMapping(chip);
    ASSERT_NE(object, nullptr);
    // Asking again for a mapped chip returns the object it has and makes no second one.
    EXPECT_EQ(field->cells().createChipEntity(&cell(0, 0), &chip), object);
    EXPECT_EQ(object->x(), 0);
    field->cells().unloadCell(0, 0);
    EXPECT_EQ(field->cells().getObjectMapping(chip), nullptr);
    EXPECT_FALSE(object->alive());
    EXPECT_EQ(field->cells().removeChipEntity(chip), nullptr) << "not mapped any more";
}

// A piece no factory knows refuses the cell whole: what the load made goes at once and what it
// counted on objects shown for other cells is counted off again.
TEST_F(FieldStreamingTest, ALoadThatRaisesTakesBackWhatItMadeAndCounted) {
    use(R"(
        a .
        . .
    )");
    Cover* main = cover(0, 0, bush(0));
    field->cells().loadCell(1, 1);
    // Shows the cover of (0, 0) with one request while that cell is not loaded, so the failed load
    // has a foreign count it must restore and not clear.
    field->cells().addCoverLoadRequest(cell(0, 0), *main);
    const size_t objects = field->objectCount();
    board->field.borderSet.getOrCreateBorder(0, 0, Side::Left)
        ->putPlate(board->field, new StrangePlate);
    try {
        field->cells().loadCell(0, 0);
        ADD_FAILURE() << "the strange plate was shown";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "unknown engine plate");
    }
    // No frame runs before this check, so the objects of the failed load must already be gone and
    // not merely waiting for the next update.
    EXPECT_EQ(field->objectCount(), objects);
    EXPECT_EQ(field->cells().getVisibleCell(0, 0), nullptr);
    EXPECT_EQ(field->cells().getObjectMapping(*cell(0, 0).currentChip), nullptr);
    EXPECT_EQ(field->cells().coverLoadRequests(*main), 1) << "the request held for the other cell";
    // The strange plate is on the left border, but the counts of the cell's other borders have to
    // be taken back as well.
    EXPECT_EQ(field->plates.borders.count(0, 0, Side::Top), 0);
    EXPECT_EQ(field->cells().invalidatedCells().size(), 4u)
        << "only the load of (1, 1) queued cells";
}

TEST_F(FieldStreamingTest, TheQueueKeepsEachCellOnceInTheOrderOfItsFirstRequest) {
    use(R"(
        . . .
        . . .
        . . .
    )");
    field->cells().loadCell(1, 1);
    using Keys = std::vector<int32_t>;
    // Loading queues the four side neighbours in the order top, bottom, left, right, and not the
    // loaded cell itself.
    EXPECT_EQ(field->cells().invalidatedCells().keys(),
              (Keys{key(0, 1), key(2, 1), key(1, 0), key(1, 2)}));
    // (2, 1) is already queued and keeps its place. Updating (0, 0) then asks for its whole 3 x 3
    // block row by row; (0, 1) and (1, 0) are there already, so seven keys join the four.
    field->cells().updateCellTile(2, 1);
    field->cells().updateCell(cell(0, 0));
    EXPECT_EQ(field->cells().invalidatedCells().keys(),
              (Keys{key(0, 1), key(2, 1), key(1, 0), key(1, 2), key(-1, -1), key(-1, 0), key(-1, 1),
                    key(0, -1), key(0, 0), key(1, -1), key(1, 1)}));
    field->cells().validateCells();
    EXPECT_TRUE(field->cells().invalidatedCells().empty());
    field->cells().updateCellTile(0, 0);
    sweep();
    EXPECT_TRUE(field->cells().invalidatedCells().empty()) << "every frame works the queue off";
    field->cells().unloadCell(1, 1);
    // Unloading queues the full block of nine around the cell, itself included, where loading
    // queued four.
    EXPECT_EQ(field->cells().invalidatedCells().size(), 9u);
    field->reset();
    EXPECT_TRUE(field->cells().invalidatedCells().empty());
}

TEST_F(FieldStreamingTest, ABorderUpdateQueuesTheCellsAtItsEnds) {
    use(R"(
        . . .
        . . .
    )");
    EngineBorder* right = board->field.borderSet.getOrCreateBorder(0, 0, Side::Right);
    EngineBorder* bottom = board->field.borderSet.getOrCreateBorder(0, 1, Side::Bottom);
    using Keys = std::vector<int32_t>;
    field->cells().updateBorder(*right);
    // Each end of a border is queued as the cell whose top-left corner lies there. The right side
    // of (0, 0) runs from the corner of (0, 1) down to that of (1, 1). No cell is loaded, and none
    // has to be.
    EXPECT_EQ(field->cells().invalidatedCells().keys(), (Keys{key(0, 1), key(1, 1)}));
    // Empties the queue, since (1, 1) is an end of both borders and would otherwise keep its
    // earlier place in the next list.
    field->cells().validateCells();
    field->cells().updateBorder(*bottom);
    EXPECT_EQ(field->cells().invalidatedCells().keys(), (Keys{key(1, 1), key(1, 2)}));
}

}  // namespace
}  // namespace match3
