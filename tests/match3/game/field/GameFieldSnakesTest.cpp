// What a field shows for snakes, aquariums and gardens, on an ASCII board whose upper left
// 5 x 5 cells are loaded, against a recording effects module: the hit markers (which side,
// which piece, ties), the shake and the explosion towards the snake's centre, stripes lighting
// up, the quest events, the aquarium's shake and fish, a garden group going from the outside
// in, and what the big covers' reports do without the covers' objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fx/props/PropTransform2D.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/trigger/MagicBoxFlightGolden.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::ReportFailures;
using Lines = std::vector<std::string>;

// Calls the field's report methods directly, with no engine step in between, and checks what each
// one leaves behind: recorded effect calls, quest events, drawn effect objects and the object
// count. A test first puts covers on the board, then creates objects for those that should be
// visible, and then makes its reports. Reading the recorded effects or quest types also empties
// them, and the marker helpers remember what they have returned, so an expectation covers just the
// reports since the previous read. Positions follow from cells of 114 units, with x taken from the
// column and y from the row.
FieldHarness::OwnContent Content() {
    // Each id that a test below expects in a recorded line has to stand in this list. A call comes
    // back as the id with its arguments in brackets, such as SnakeShakesHorizontal(114,0,2,0).
    const std::vector<std::string> ids = {
        "SnakeShakesHorizontal",      "SnakeShakesVertical", "SnakeExplodesHorizontal",
        "SnakeExplodesVertical",      "SnakeStripeLightUp",  "CoverAquariumShake",
        "CoverAquariumFishFliesOut",  "CoverGardenDestroy",  "CoverGardenFlowerCollected",
        "CoverGardenFlowerDestroyed", "CoverGardenShake"};
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // Empty compounds are enough here, because the tests read an effect object's target, place and
    // angle and never its picture.
    for (const char* effect :
         {"SnakeHit", "SnakeExplode", "SnakeStripeAppear_tail2", "SnakeStripeAppear_tail1",
          "SnakeStripeAppear_middle", "SnakeStripeAppear_body", "SnakeStripeAppear_head"})
        writer.symbol(std::string("GameField.Effects.") + effect, writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(ids), ""};
}

// Owns the field and the board and lists the hits and hand-made snakes that a test creates, so
// that a test body can make them freely and leave the giving back to TearDown.
class GameFieldSnakesTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The crash reports are static state shared between tests; without clearing them, one left
        // by an earlier test would count against the check that there are none.
        CrashHandler::clear();
        // Loads rows 0 to 4 and columns 0 to 4. Covers get their objects later, by an explicit
        // createCoverEntity, so a test decides which of them are shown.
        harness.showCorner(board->engine, 5, 5);
    }
    void TearDown() override {
        // The field lets go of its objects first, while the covers, snakes and hits they were made
        // for still exist.
        field().reset();
        for (HitSource* hit : hits)
            hit->dispose();
        // Takes only the snakes built by chainOf. The piece list is emptied before the snake goes
        // back to the shared free list, so the pooled object keeps no pointers to this board's
        // covers.
        for (Snake* snake : madeSnakes) {
            snake->pieces.clear();
            kestrel::FreeList<Snake>::Shared().Give(snake);
        }
        // The board is declared after the harness and so is destroyed before it; without this line
        // the field would outlive the engine it points to.
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    // Takes the row first, then the column. The pointer is dereferenced without a test, so the
    // position must lie on the board.
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }

    // A snake from the tail at (row, column) along the direction, put on the board; the pieces
    // in loaded cells are shown.
    Snake& snake(int32_t row, int32_t column, int32_t length, const Direction& direction) {
        // Kept because the finished snake is looked up from its tail at the end; the length must
        // therefore be at least 1.
        CoverSnakePiece* first = nullptr;
        for (int32_t i = 0; i < length; ++i) {
            // For a length of 4 this gives tail, body, body, head. The test for the tail comes
            // first, so a length of 1 would be a tail without a head.
            const int32_t type = i == 0            ? CoverSnakePiece::TYPE_TAIL
                                 : i == length - 1 ? CoverSnakePiece::TYPE_HEAD
                                                   : CoverSnakePiece::TYPE_BODY;
            auto* piece = CoverSnakePiece::Make(board->field, type, false, false, direction);
            // Steps from the tail by the direction's offsets: a horizontal snake of 3 from (2, 1)
            // covers (2, 1), (2, 2) and (2, 3).
            EngineCell& at =
                cell(row + direction.offsetRow * i, column + direction.offsetColumn * i);
            at.putCover(board->field, piece);
            // A piece in row 5 or column 5 still goes on the board but gets no object. The snake
            // out of view depends on that.
            if (at.row < 5 && at.column < 5)
                field().cells().createCoverEntity(at, piece);
            if (!first)
                first = piece;
        }
        // Asked only after the last piece is in its cell, so that the lookup finds the complete
        // snake.
        return first->getSnake(board->field);
    }
    // A chain of the pieces put at the cells, in that order (no straight line needed).
    Snake& chainOf(const std::vector<std::pair<int32_t, int32_t>>& cells) {
        Snake* chain = Snake::Make();
        // Remembered at once, because this snake is assembled by hand and TearDown has to return
        // it.
        madeSnakes.push_back(chain);
        for (auto [row, column] : cells) {
            // Each piece is a horizontal body, whatever its cell. The tests that use a chain care
            // about the positions of the pieces, not about their kind.
            auto* piece = CoverSnakePiece::Make(board->field, CoverSnakePiece::TYPE_BODY, false,
                                                false, Direction::Horizontal);
            cell(row, column).putCover(board->field, piece);
            // Unlike snake(), this creates an object for each piece without a bounds test, so the
            // cells given must be in the loaded corner.
            field().cells().createCoverEntity(cell(row, column), piece);
            chain->pieces.push_back(piece);
        }
        return *chain;
    }
    // The hit stays in the list until TearDown disposes it, so a test can make a thousand of them
    // in a loop without tracking any. The cell is the hit's origin, from which the field works out
    // the side.
    HitSource* hitFrom(int32_t row, int32_t column, int32_t id = HitSource::ID_MATCH) {
        hits.push_back(HitSource::Make(id, 0, 0, 0, &cell(row, column)));
        return hits.back();
    }
    // Gives null when the piece has no object, or when its object is of another kind.
    SnakePieceObject* objectOf(const CoverSnakePiece& piece) {
        return dynamic_cast<SnakePieceObject*>(field().cells().getObjectMapping(piece));
    }

    // Equality compares the target's address and the exact angle. Comparing two vectors of markers
    // therefore checks their number and order as well.
    struct Marker {
        FieldObject* on;
        double degrees;
        bool operator==(const Marker&) const = default;
    };
    // The effect objects drawn at the layer Effect since the last call.
    std::vector<EffectObject*> newEffects() {
        std::vector<EffectObject*> made;
        // The field's objects are not drawn directly: a drawn view is a proxy, and its delegate is
        // the object. Views of other kinds give a null cast and are passed over.
        for (const FieldHarness::DrawnView& drawn : harness.frame()) {
            const auto* proxy = dynamic_cast<const ObjectViewProxy*>(drawn.view);
            auto* effect = proxy ? dynamic_cast<EffectObject*>(proxy->delegate()) : nullptr;
            // The insert succeeds only for an address not met before, which is what makes an
            // effect new. It comes last in the condition, so an effect drawn at another layer is
            // not marked as seen.
            if (effect && drawn.layer == SortLayer::Effect && seen.insert(effect).second)
                made.push_back(effect);
        }
        return made;
    }
    // The effect objects on snake pieces made since the last call.
    std::vector<Marker> newMarkers() {
        std::vector<Marker> made;
        // Goes through newEffects, so effects without a snake piece as target are used up by this
        // call too and will not turn up in a later one.
        for (EffectObject* effect : newEffects())
            if (dynamic_cast<SnakePieceObject*>(effect->target()))
                made.push_back({effect->target(), effect->viewTransform()->angle.base()});
        return made;
    }
    Lines takeEffects() { return harness.takeRecordedEffects(); }

    // Declared before the board, hence destroyed after it.
    FieldHarness harness{Content()};
    // Row 5 and column 5 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(FieldHarness::DiagonalBoard);
    // Includes the hits without an origin, which the tests make and append themselves.
    std::vector<HitSource*> hits;
    // Snakes looked up through the board are not listed here, just those that chainOf took from
    // Snake::Make.
    std::vector<Snake*> madeSnakes;
    // Grows for the whole length of a test and is never emptied between two reads.
    std::set<EffectObject*> seen;
};

// Every offset of the golden table against a one-piece snake at (2, 2): how many markers,
// which way each points.
TEST_F(GameFieldSnakesTest, AHitMarksTheSidesItCameFromAsTheGoldenTable) {
    // With a single piece there is no choice of the nearest one, so the angles depend on the
    // offset alone.
    Snake& lone = chainOf({{2, 2}});
    FieldObject* piece = objectOf(*lone.pieces[0]);
    for (const flight_golden::Marker& row : flight_golden::Markers) {
        SCOPED_TRACE(std::to_string(row.rows) + ", " + std::to_string(row.columns));
        const int32_t r = 2 + row.rows;
        const int32_t c = 2 + row.columns;
        // Offsets that leave rows and columns 0 to 5 are skipped: -3 would give -1 and 4 would
        // give 6. Row 5 itself is allowed, since the origin needs a cell on the board but no
        // loaded one.
        if (r < 0 || c < 0 || r > 5 || c > 5)
            continue;
        // Marks what has been drawn so far as seen, so that the comparison sees the markers of
        // this hit alone.
        newMarkers();
        field().onSnakeHit(lone.pieces[0], &lone, hitFrom(r, c));
        std::vector<Marker> expected;
        // Only the first count angles of a table row are read; a count of 0 expects no marker at
        // all.
        for (int32_t i = 0; i < row.count; ++i)
            expected.push_back({piece, row.degrees[i]});
        EXPECT_EQ(newMarkers(), expected);
    }
}

// The piece passed with the report does not decide where the marker goes. The first hit names the
// tail, yet the head is marked, because it lies nearest to the origin. Angles run clockwise from
// above: 0 above, 90 right, 180 below, 270 left.
TEST_F(GameFieldSnakesTest, MarkersGoOnThePieceNearestToTheHitsOrigin) {
    // Tail (2, 1), body (2, 2), head (2, 3).
    Snake& s = snake(2, 1, 3, Direction::Horizontal);
    FieldObject* tail = objectOf(*s.pieces[0]);
    FieldObject* body = objectOf(*s.pieces[1]);
    FieldObject* head = objectOf(*s.pieces[2]);
    // Two rows above and one column right of the head: one marker, from above.
    field().onSnakeHit(s.pieces[0], &s, hitFrom(0, 4));
    EXPECT_EQ(newMarkers(), (std::vector<Marker>{{head, 0}}));
    // As far below as to the right of the head: two, the row's first.
    field().onSnakeHit(s.pieces[0], &s, hitFrom(3, 4));
    EXPECT_EQ(newMarkers(), (std::vector<Marker>{{head, 180}, {head, 90}}));
    // Straight above the body at (2, 2), so one marker, although the report names the head.
    field().onSnakeHit(s.pieces[2], &s, hitFrom(1, 2));
    EXPECT_EQ(newMarkers(), (std::vector<Marker>{{body, 0}}));
    // One row below and one column left of the tail at (2, 1): the offsets tie, so both sides are
    // marked, below first.
    field().onSnakeHit(s.pieces[2], &s, hitFrom(3, 0));
    EXPECT_EQ(newMarkers(), (std::vector<Marker>{{tail, 180}, {tail, 270}}));
    // From the piece's own cell no marker; without an origin none either.
    field().onSnakeHit(s.pieces[0], &s, hitFrom(2, 2));
    // Made by hand because hitFrom always gives its hit a cell.
    hits.push_back(HitSource::Make(HitSource::ID_BOMB, 0, 0, 0, nullptr));
    field().onSnakeHit(s.pieces[0], &s, hits.back());
    field().onSnakeHit(s.pieces[0], &s, nullptr);
    EXPECT_TRUE(newMarkers().empty());
    // Every hit shook the whole snake, each piece towards the centre (228, 228).
    const Lines effects = takeEffects();
    // Four hits with markers, one from the piece's own cell, one without an origin and one null
    // make seven reports, each shaking three pieces.
    ASSERT_EQ(effects.size(), 7u * 3u);
    // The first argument is the centre minus the piece's x: 228 - 114 = 114 for the tail, 0 for
    // the body and 228 - 342 = -114 for the head.
    EXPECT_EQ(Lines(effects.begin(), effects.begin() + 3),
              (Lines{"SnakeShakesHorizontal(114,0,2,0)", "SnakeShakesHorizontal(0,0,2,0)",
                     "SnakeShakesHorizontal(-114,0,2,0)"}));
}

TEST_F(GameFieldSnakesTest, TwoTiedPiecesEachTakeAboutHalfOfTheMarkers) {
    // (1, 0) and (1, 2) are both one cell from (1, 1).
    Snake& s = chainOf({{1, 0}, {1, 2}});
    // Only the first piece's object is needed; a marker on anything else is counted for the
    // second.
    FieldObject* first = objectOf(*s.pieces[0]);
    // A fixed sequence makes the split repeatable. It holds exactly the 2000 numbers that two
    // draws in each of 1000 hits use up.
    SequenceRandom random(SequenceRandom::Golden(2000));
    int32_t onFirst = 0;
    int32_t onSecond = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        field().onSnakeHit(s.pieces[0], &s, hitFrom(1, 1));
        // Both pieces lie in the hit's row, so a hit gives one marker, and the conditional picks
        // which of the two counters is raised.
        for (const Marker& m : newMarkers())
            ++(m.on == first ? onFirst : onSecond);
    }
    // Each hit draws once per tied piece.
    EXPECT_EQ(random.draws(), 2000u);
    EXPECT_EQ(onFirst + onSecond, 1000);
    // The two counts add up to 1000, so the two limits together keep each of them between 451 and
    // 549.
    EXPECT_GT(onFirst, 450);
    EXPECT_GT(onSecond, 450);
}

// A magnet's marker is snapped once to the magnet's place and turned after; a magnet has no
// neighbour test, so a diagonal hit always marks both sides.
TEST_F(GameFieldSnakesTest, AMagnetsHitMarksEverySideItCameFromAtTheMagnetsPlace) {
    CoverMagnet* magnet = CoverMagnet::Make(board->field, &Side::Left);
    cell(2, 2).putCover(board->field, magnet);
    field().cells().createCoverEntity(cell(2, 2), magnet);
    // The markers are placed by the magnet's object, so the cases below mean nothing unless it
    // exists. The cast selects the lookup by cover.
    ASSERT_NE(field().cells().getObjectMapping(static_cast<const Cover&>(*magnet)), nullptr);
    struct Placed {
        double x, y, degrees;
        bool operator==(const Placed&) const = default;
    };
    const auto placed = [&] {
        std::vector<Placed> made;
        for (EffectObject* effect : newEffects()) {
            // A magnet's marker is attached to no object. That is why newMarkers, which keeps only
            // effects on snake pieces, cannot be used here.
            EXPECT_EQ(effect->target(), nullptr);
            // The place and the turn are read from the container's transform, not from the view's
            // as for a snake's markers.
            kestrel::PropTransform2D& t = *effect->containerTransform();
            made.push_back({t.x.base(), t.y.base(), t.angle.base()});
        }
        return made;
    };
    struct Case {
        int32_t row, column;
        std::vector<Placed> markers;
    };
    // The magnet at (2, 2) stands at (228, 228). An origin two rows up and one column right gives
    // one marker, from above; one row up and one column right is a tie and gives two; the magnet's
    // own cell gives none.
    const Case cases[] = {
        {0, 3, {{228, 228, 0}}},
        {2, 4, {{228, 228, 90}}},
        {3, 1, {{228, 228, 180}, {228, 228, 270}}},
        {1, 3, {{228, 228, 0}, {228, 228, 90}}},
        {2, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ", " + std::to_string(c.column));
        field().onMagnetTakesHit(magnet, hitFrom(c.row, c.column));
        EXPECT_EQ(placed(), c.markers);
    }
    // The last two reports, a hit without an origin and no hit at all, must pass quietly and mark
    // nothing.
    hits.push_back(HitSource::Make(HitSource::ID_BOMB, 0, 0, 0, nullptr));
    field().onMagnetTakesHit(magnet, hits.back());
    field().onMagnetTakesHit(magnet, nullptr);
    EXPECT_TRUE(placed().empty());
}

// Column 3 gives x = 342, and rows 0 to 3 give a middle of 1.5 * 114 = 171. The pieces at y = 0,
// 114, 228 and 342 are therefore 171, 57, -57 and -171 away from the centre.
TEST_F(GameFieldSnakesTest, AFourPieceSnakeShakesWithOneAndAHalfAndExplodesOnceAtItsCentre) {
    // Vertical, (0, 3) to (3, 3): the centre is (342, 171).
    Snake& s = snake(0, 3, 4, Direction::Vertical);
    // A null hit still shakes the whole snake; it just leaves no marker.
    field().onSnakeHit(s.pieces[1], &s, nullptr);
    EXPECT_EQ(takeEffects(),
              (Lines{"SnakeShakesVertical(0,171,1.5,0)", "SnakeShakesVertical(0,57,1.5,0)",
                     "SnakeShakesVertical(0,-57,1.5,0)", "SnakeShakesVertical(0,-171,1.5,0)"}));
    // Counted after the shake, so the difference at the end belongs to the explosion reports
    // alone.
    const size_t before = field().objectCount();
    for (CoverSnakePiece* piece : s.pieces)
        field().onSnakeExplodes(piece, &s);
    EXPECT_EQ(
        takeEffects(),
        (Lines{"SnakeExplodesVertical(0,171,0.75,0)", "SnakeExplodesVertical(0,57,0.75,0)",
               "SnakeExplodesVertical(0,-57,0.75,0)", "SnakeExplodesVertical(0,-171,0.75,0)"}));
    // One explosion at the centre (the pieces have no lit stripes to glow).
    std::vector<EffectObject*> loose;
    // Reads the frame itself instead of using newEffects, because the layer of the explosion does
    // not matter here, only that it has no target.
    for (const FieldHarness::DrawnView& drawn : harness.frame()) {
        const auto* proxy = dynamic_cast<const ObjectViewProxy*>(drawn.view);
        auto* effect = proxy ? dynamic_cast<EffectObject*>(proxy->delegate()) : nullptr;
        if (effect && !effect->target())
            loose.push_back(effect);
    }
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_DOUBLE_EQ(loose[0]->x(), 342);
    EXPECT_DOUBLE_EQ(loose[0]->y(), 171);
    // Four reports, one per piece, add a single object: the explosion belongs to the snake, not to
    // the piece.
    EXPECT_EQ(field().objectCount(), before + 1);
}

TEST_F(GameFieldSnakesTest, AHorizontalSnakeOutOfViewStillExplodesOnceWithoutPieces) {
    // Captures from the very start, so failures logged while the unloaded snake is being placed
    // would be seen too.
    testing_support::LogCapture capture;
    // (5, 2) to (5, 4): row 5 is not loaded, no piece has an object.
    Snake& s = snake(5, 2, 3, Direction::Horizontal);
    const size_t before = field().objectCount();
    // The origin's cell is loaded, but the pieces have no objects to shake or to carry a marker.
    field().onSnakeHit(s.pieces[0], &s, hitFrom(4, 3));
    for (CoverSnakePiece* piece : s.pieces)
        field().onSnakeExplodes(piece, &s);
    EXPECT_TRUE(takeEffects().empty());
    // The explosion is placed by the snake itself and so appears even though no piece is shown.
    EXPECT_EQ(field().objectCount(), before + 1);
    EXPECT_TRUE(ReportFailures(capture).empty());
}

TEST_F(GameFieldSnakesTest, ALitStripeAppearsWithThePartsEffectAndLightsUp) {
    Snake& s = snake(1, 0, 3, Direction::Horizontal);
    struct Case {
        int32_t piece;
        Lines effects;
        size_t stripes;
    };
    // Stripes grow before each report; a third light-up on a piece adds nothing new.
    const Case cases[] = {{0, {"SnakeStripeLightUp()"}, 1},
                          {0, {"SnakeStripeLightUp()"}, 2},
                          {2, {"SnakeStripeLightUp()"}, 1},
                          {0, {}, 2}};
    // The cases share one snake and build on each other: the last one expects nothing new because
    // the first two have already given the tail its two stripes.
    for (const Case& c : cases) {
        CoverSnakePiece* piece = s.pieces[c.piece];
        // Raised by hand, as no engine step runs that would do it.
        ++piece->stripes;
        const size_t before = field().objectCount();
        field().onSnakeLightsUp(piece, &s);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(objectOf(*piece)->stripes().size(), c.stripes);
        // The appear effect, and the new stripe when one was added.
        EXPECT_EQ(field().objectCount(), before + 1 + (c.effects.empty() ? 0 : 1));
    }
}

// The two pieces make one event: the quest counts snakes, not pieces.
TEST_F(GameFieldSnakesTest, AnActivatedSnakeCountsAsDestroyed) {
    Snake& s = snake(0, 0, 2, Direction::Horizontal);
    field().onSnakeActivated(&s);
    EXPECT_EQ(harness.takeQuestTypes(), (Lines{"snake_destroy"}));
}

TEST_F(GameFieldSnakesTest, AnAquariumShakesOnEveryHitAndOnlyACountedOneSendsAFish) {
    struct Case {
        bool infinite;
        bool loaded;
        Lines effects;
    };
    // The quest event is not part of the table, because it comes once per hit in each case, even
    // for the endless aquarium and the one in the unloaded row.
    const Case cases[] = {
        {false, true, {"CoverAquariumShake()", "CoverAquariumFishFliesOut()"}},
        {true, true, {"CoverAquariumShake()"}},
        {false, false, {}},
    };
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infinite ? "infinite" : c.loaded ? "counted" : "not loaded");
        CoverBound* cover = CoverBound::Make(board->field, CoverBound::TYPE_AQUARIUM, 3, false);
        cover->infiniteFish = c.infinite;
        // The column moves on with each case, so the covers land in separate cells: (3, 0), (3, 1)
        // and (5, 2).
        EngineCell& at = cell(c.loaded ? 3 : 5, column++);
        at.putCover(board->field, cover);
        if (c.loaded)
            field().cells().createCoverEntity(at, cover);
        // The second round shows that the reaction repeats and that one begin and end pair counts
        // once.
        for (int hit = 0; hit < 2; ++hit) {
            field().onAquariumHitBegin(cover);
            field().onAquariumHitEnd(cover);
            EXPECT_EQ(takeEffects(), c.effects);
            EXPECT_EQ(harness.takeQuestTypes(), (Lines{"aquarium_collected"}));
        }
    }
}

// A plus of five gardens with delays of 1000 to 4000 ticks between them: the four arms go
// first, in the shuffled order, at 0, 0.1, 0.3 and 0.6 s, the centre last at 1 s; a centre
// without an object leaves the arms' delays as they were.
TEST_F(GameFieldSnakesTest, AGardenGroupGoesFromTheOutsideInAfterTheEnginesDelays) {
    // The board's engine plays with these samples for the indices 1 to 4.
    const_cast<EngineConstants&>(board->engine.constants()).GardenDestroySeq.points = {
        0, 1000, 2000, 3000, 4000};
    // The delays add up: 0, then 1000, 3000, 6000 and 10000 ticks. At 10000 ticks a second these
    // are the 0, 0.1, 0.3, 0.6 and 1 s expected below.
    for (bool centreShown : {true, false}) {
        SCOPED_TRACE(centreShown ? "centre shown" : "centre not shown");
        // Centred on (1, 1), then on (3, 3).
        const int32_t at = centreShown ? 1 : 3;
        // The two pluses share no cell and both lie within the loaded corner, so the second pass
        // does not meet the gardens of the first.
        std::vector<CoverGarden*> group;
        for (auto [row, c] : std::vector<std::pair<int32_t, int32_t>>{
                 {at, at}, {at - 1, at}, {at + 1, at}, {at, at - 1}, {at, at + 1}}) {
            CoverGarden* garden = CoverGarden::Make(board->field, 0, false);
            cell(row, c).putCover(board->field, garden);
            // The centre is first in the list, so the group is empty only when its turn comes;
            // that is how the second pass leaves just the centre without an object.
            if (centreShown || !group.empty())
                field().cells().createCoverEntity(cell(row, c), garden);
            group.push_back(garden);
        }
        // Renewed in each pass, so both start from the same sequence.
        SequenceRandom random(SequenceRandom::Golden(5));
        field().onGardenCollected(group);
        // One draw for each garden of the group, whether or not the centre has an object.
        EXPECT_EQ(random.draws(), 5u);
        Lines expected = {"CoverGardenDestroy(0)", "CoverGardenDestroy(0.1)",
                          "CoverGardenDestroy(0.3)", "CoverGardenDestroy(0.6)"};
        if (centreShown)
            expected.push_back("CoverGardenDestroy(1)");
        EXPECT_EQ(takeEffects(), expected);
        for (CoverGarden* garden : group) {
            // The centre of the second pass has no object and is skipped; the others must have
            // been given their final effect.
            if (CellLayerObject* object = field().cells().getObjectMapping(*garden)) {
                EXPECT_NE(object->deadFX(), nullptr);
            }
        }
    }
}

TEST_F(GameFieldSnakesTest, AFlowerShowsWhetherItsPickupFlewAndCountsEvenWithoutAnObject) {
    struct Case {
        bool shown;
        bool pickedUp;
        Lines effects;
    };
    const Case cases[] = {{true, true, {"CoverGardenFlowerCollected()"}},
                          {true, false, {"CoverGardenFlowerDestroyed()"}},
                          {false, false, {}}};
    int32_t column = 0;
    for (const Case& c : cases) {
        CoverGarden* garden = CoverGarden::Make(board->field, 1, true);
        EngineCell& at = cell(c.shown ? 4 : 5, column++);
        at.putCover(board->field, garden);
        // Stays null in the unloaded case, which the level check further down uses to leave itself
        // out.
        TiledObject* tiled = nullptr;
        if (c.shown) {
            tiled = dynamic_cast<TiledObject*>(field().cells().createCoverEntity(at, garden));
            ASSERT_NE(tiled, nullptr);
            // Set by hand in place of a real pickup; the flag alone chooses between the collected
            // and the destroyed effect.
            tiled->pickedUp = c.pickedUp;
        }
        field().onCoverGardenFlowerCollected(garden);
        EXPECT_EQ(takeEffects(), c.effects);
        if (tiled) {
            EXPECT_EQ(tiled->level(), 0);
        }
        // Counted in each of the three cases, so the event does not depend on the object.
        EXPECT_EQ(harness.takeQuestTypes(), (Lines{"gardenflower_collected"}));
        field().onCoverGardenShake(garden);
        EXPECT_EQ(takeEffects(), c.shown ? Lines{"CoverGardenShake()"} : Lines{});
    }
}

// A big cover's report without the cover's object skips its whole reaction, the quest event
// included, except for the three reports that count without an object.
TEST_F(GameFieldSnakesTest, ReportsOfBigCoversWithoutTheirObjectsCountOnlyWhereTheyMust) {
    Field& f = board->field;
    std::vector<Cover*> made;
    // Lists the cover for disposal but returns its own type, which the report methods need. The
    // nest's halves are put on the board instead and are not listed.
    const auto keep = [&made](auto* cover) {
        made.push_back(cover);
        return cover;
    };
    auto* ducks = keep(CoverDucksPiece::Make(f, 0, 3, 3));
    auto* cats = keep(CoverCatsBusket::Make(f));
    // Both halves of the nest lie in the unloaded row.
    cell(5, 0).putCover(f, CoverNestPiece::Make(f, &Direction::Horizontal, 0, 0));
    auto* nest = CoverNestPiece::Make(f, &Direction::Horizontal, 1, 0);
    cell(5, 1).putCover(f, nest);
    auto* garden = keep(CoverGarden::Make(f, 0, true));
    auto* bank = keep(CoverBank::Make(f, 3));
    auto* chest = keep(CoverChest::Make(f));
    auto* berries = keep(CoverBoomberryPiece::Make(f, 0, 0));
    auto* drill =
        keep(CoverDrillCore::Make(f, board->engine.colors().atIndex(0), &Side::Bottom, 3, 0));
    auto* jewels = keep(CoverJewelBoxPiece::Make(f, 0, 0, 0, 3, nullptr));
    auto* blooplets = keep(CoverBloopletPiece::Make(f, 0, 2));
    auto* shelf = keep(CoverBookshelfPiece::Make(f, 0, 4, true));
    auto* cage = keep(CoverCagePiece::Make(f, 0, 2));
    auto* cream = keep(CoverIceCreamPiece::Make(f, 1, 0, nullptr, true));
    auto* stone = keep(CoverColoredStone::Make(f, nullptr, 2));
    auto* aquarium = keep(CoverBound::Make(f, CoverBound::TYPE_AQUARIUM, 3, false));
    const std::vector<int32_t> slots = {0, 2};
    struct Case {
        const char* report;
        std::function<void()> call;
        Lines quests;
    };
    // Just three entries expect an event: the flower, the drill and the beginning of an aquarium
    // hit. The end of that hit adds none, so a hit is not counted twice.
    const Case cases[] = {
        {"ducks", [&] { field().onCoverDucksLevelDestroyed(ducks); }, {}},
        {"cats begin", [&] { field().onCoverCatsBusketCatsDestroyedBegin(cats, slots); }, {}},
        {"cat visit", [&] { field().onCoverCatsBusketCatDestroyedVisit(cats, 1); }, {}},
        {"cats end", [&] { field().onCoverCatsBusketCatsDestroyedEnd(cats, slots); }, {}},
        {"cats shake", [&] { field().onCoverCatsBusketShake(cats); }, {}},
        {"nest hit", [&] { field().onCoverNestLevelDestroyed(nest); }, {}},
        {"nest restored", [&] { field().onCoverNestLevelRestored(nest); }, {}},
        {"flower",
         [&] { field().onCoverGardenFlowerCollected(garden); },
         {"gardenflower_collected"}},
        {"garden shake", [&] { field().onCoverGardenShake(garden); }, {}},
        {"bank", [&] { field().onCoverBankLevelDecreases(bank); }, {}},
        {"chest", [&] { field().onCoverChestHit(chest); }, {}},
        {"berry", [&] { field().onCoverBoomberryLevelDestroyed(berries); }, {}},
        {"berries explode", [&] { field().onCoverBoomberryBeginExploding(berries); }, {}},
        {"last berry", [&] { field().onBoomberryLastBerryActivated(berries); }, {}},
        {"drill", [&] { field().onDrillActivates(drill); }, {"drill_collected"}},
        {"drill registered", [&] { field().onDrillRegistrationChanged(drill, true); }, {}},
        {"jewel", [&] { field().onCoverJewelLevelDestroyed(jewels); }, {}},
        {"jewel recolour", [&] { field().onCoverJewelRecolor(jewels, nullptr); }, {}},
        {"blooplet grows", [&] { field().onCoverBloopletLevelGrowth(blooplets); }, {}},
        {"blooplet", [&] { field().onCoverBloopletLevelDestroyed(blooplets); }, {}},
        {"shelf door", [&] { field().onCoverBookshelfDoorDestroyed(shelf); }, {}},
        {"book", [&] { field().onCoverBookshelfLevelDestroyed(shelf); }, {}},
        {"cage", [&] { field().onCoverCageLevelDestroyed(cage); }, {}},
        {"ice cream ball", [&] { field().onCoverIceCreamBallDestroyed(cream); }, {}},
        {"ice cream door", [&] { field().onCoverIceCreamDoorDestroyed(cream); }, {}},
        {"coloured stone", [&] { field().onCoverLevelDestroyed(stone); }, {}},
        {"aquarium begin", [&] { field().onAquariumHitBegin(aquarium); }, {"aquarium_collected"}},
        {"aquarium end", [&] { field().onAquariumHitEnd(aquarium); }, {}},
    };
    // Taken once before the loop, as no report may add or remove an object.
    const size_t objects = field().objectCount();
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        c.call();
        EXPECT_EQ(log.lines.size(), 0u);
        // Emptied after each case, so a line logged by one report is not blamed on the next as
        // well.
        log.lines.clear();
        EXPECT_EQ(harness.takeQuestTypes(), c.quests);
        EXPECT_EQ(takeEffects(), Lines{});
        EXPECT_EQ(field().objectCount(), objects);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
    // Disposed only now, because the calls in the table refer to these covers until the loop has
    // ended.
    for (Cover* cover : made)
        cover->dispose();
}

}  // namespace
}  // namespace match3
