/*
 * Checks the canvas field from outside: the projection between canvas and viewport, invalidation,
 * reloading, and which cell, border and corner views exist. Each test builds its own field on a
 * plain owner and resources. Scroll, zoom and the projections follow a setter at once, but views
 * are made and dropped to match the visible frame in validate(), so tests call it before they look
 * for views. reload() is different: the old cell views are gone as soon as it returns.
 */
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"

#include <gtest/gtest.h>

#include "PlainCanvasOwner.h"

#include <cmath>

#include "error/Error.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Cell.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellType.h"
#include "match3/level/CornerSet.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "math/Point2D.h"
#include "support/LogCapture.h"

using match3::CanvasCell;
using match3::CanvasField;

namespace {

TEST(CanvasField, SixteenLayersUnderTheContentLayerInOrder) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    ASSERT_EQ(field->firstChild(), &field->contents());
    EXPECT_EQ(field->contents().nextSibling(), nullptr);
    size_t count = 0;
    for (kestrel::DisplayObject* layer = field->contents().firstChild(); layer;
         layer = layer->nextSibling())
        EXPECT_EQ(layer, &field->layerAt(count++));
    EXPECT_EQ(count, CanvasField::LayerCount);
    // A layer's position counts from 1 and layerAt() from 0, hence the minus one: position 1 is
    // the first child of the contents.
    for (const match3::CanvasLayer* layer : match3::CanvasLayer::All)
        EXPECT_EQ(&field->layerOf(*layer),
                  &field->layerAt(static_cast<size_t>(layer->position - 1)))
            << layer->id;
}

TEST(CanvasField, ZoomAboutAPointKeepsItInPlace) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    field->setSize(640, 480);
    field->setScrollCenterXY(225, 225);
    struct Case {
        double x, y, zoom;
    };
    // The cases build on each other on one field: the zoom goes from 1 to 2, 0.2 and 1.37, and the
    // later cases start from a scroll the earlier ones have already shifted.
    for (const Case& c : {Case{0, 0, 2}, Case{-730.5, 90, 0.2}, Case{1e4, -333, 1.37}}) {
        const double screenX = field->canvasToViewportX(c.x);
        const double screenY = field->canvasToViewportY(c.y);
        field->changeZoomFromPoint(c.x, c.y, c.zoom);
        EXPECT_EQ(field->getZoom(), c.zoom);
        EXPECT_NEAR(field->canvasToViewportX(c.x), screenX, 1e-9);
        EXPECT_NEAR(field->canvasToViewportY(c.y), screenY, 1e-9);
        // The content layer's transform is the same projection.
        kestrel::Point2D p{c.x, c.y};
        field->contents().localToParent(p);
        EXPECT_NEAR(p.x, screenX, 1e-9);
        EXPECT_NEAR(p.y, screenY, 1e-9);
    }
}

TEST(CanvasField, ScrollAndZoomInvalidateOnlyOnChange) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    EXPECT_FALSE(field->invalidated());
    // A new field already has scroll 0 and zoom 1, so setting the same values again must leave it
    // valid and cost no redraw.
    field->setScrollCenterXY(0, 0);
    field->setZoom(1);
    EXPECT_FALSE(field->invalidated());
    field->setZoom(0.5);
    EXPECT_TRUE(field->invalidated());
    EXPECT_FALSE(field->invalidatedFullRedraw());
    field->scrollToFitPoint(100, 50, 300, 400);
    EXPECT_NEAR(field->viewportToCanvasX(100), 300, 1e-9);
    EXPECT_NEAR(field->viewportToCanvasY(50), 400, 1e-9);
}

TEST(CanvasField, ReloadDropsEveryViewAndKeepsTheScrollOnlyForAHistoryState) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    match3::Level level;
    level.field.cells.getCell(0, 0).type = &match3::CellType::Normal;
    field->setSize(100, 100);
    field->reload(&level, false);
    // Reloading with false puts the scroll back to its start, 225 in x as checked below, so the
    // centre must be set after it to bring cell (0, 0) into sight.
    field->setScrollCenterXY(0, 0);
    field->validate();
    match3::CanvasCell* first = field->cells().findCell(0, 0);
    ASSERT_NE(first, nullptr);
    field->setScrollCenterXY(10, 20);
    field->validate();
    field->reload(&level, true);
    // The views go in reload() itself, before the next validate(), even though the level object is
    // the same one.
    EXPECT_EQ(field->cells().count(), 0u);
    EXPECT_EQ(field->getScrollX(), 10);
    EXPECT_EQ(field->getScrollY(), 20);
    EXPECT_TRUE(field->invalidatedFullRedraw());
    field->validate();
    EXPECT_FALSE(field->invalidatedFullRedraw());
    EXPECT_NE(field->cells().findCell(0, 0), nullptr);
    field->reload(&level, false);
    EXPECT_EQ(field->getScrollX(), 225);
    field->reload(nullptr, false);
    field->validate();  // nothing to show
    EXPECT_EQ(field->cells().count(), 0u);
}

TEST(CanvasField, ANonPositiveZoomIsRefused) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    // NaN compares false with everything and infinity is greater than zero, so a plain "zoom <= 0"
    // test would let both through; they are tried here for that reason. A refused value leaves the
    // old zoom in place.
    for (double zoom : {0.0, -1.0, std::nan(""), static_cast<double>(INFINITY)})
        EXPECT_THROW(field->setZoom(zoom), kestrel::Error) << zoom;
    EXPECT_EQ(field->getZoom(), 1);
}

// Once the free list is warm, scrolling to and fro makes no new cell views.
TEST(CanvasField, AWarmScrollReusesItsViews) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    match3::Level level;
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 40; ++c)
            level.field.cells.getCell(r, c).type = &match3::CellType::Normal;
    field->reload(&level, false);
    field->setSize(500, 500);
    const auto scrollTo = [&field](double x) {
        field->setScrollCenterXY(x, 250);
        field->validate();
    };
    for (double x : {250, 300, 350, 400, 300})  // the free list warms up
        scrollTo(x);
    // Views in use plus views on the free list make up the total, so a constant sum means that
    // scrolling only moves them between the two. CachedCount() belongs to the class and not to
    // this field, so the starting sum is measured, not assumed.
    const size_t objects = field->cells().count() + CanvasCell::CachedCount();
    for (int i = 0; i < 10; ++i) {
        scrollTo(300 + 50 * (i % 3));
        EXPECT_EQ(field->cells().count() + CanvasCell::CachedCount(), objects) << i;
    }
}

// A tiny zoom puts the whole coordinate range in sight (about 10^9 positions): the field still
// shows exactly the level's cells, borders and corners, at once, and drops them again.
TEST(CanvasField, ATinyZoomShowsTheWholeLevelWithoutVisitingEveryPosition) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    match3::Level level;
    for (auto [r, c] :
         {std::pair{-16383, -16383}, std::pair{0, 0}, std::pair{1, 0}, std::pair{16383, 16383}})
        level.field.cells.getCell(r, c).type = &match3::CellType::Normal;
    // No cell touches this corner; it is in the level only through its recorded gravity, and that
    // alone must give it a view.
    level.field.corners.getCorner(-40, 70, match3::Side::RightBottom).gravity = 5;
    field->reload(&level, false);
    field->setSize(800, 600);
    field->setZoom(1e-4);
    field->validate();
    // At zoom 1e-4 the 800 by 600 viewport spans 8,000,000 by 6,000,000 canvas units, but the
    // frame is expected to stop at -16383 and 16383. That leaves 32767 rows by 32767 columns, far
    // too many to visit one by one.
    EXPECT_EQ(field->renderedFrame().minRow, -16383);
    EXPECT_EQ(field->renderedFrame().maxColumn, 16383);
    EXPECT_EQ(field->cells().count(), 4u);
    EXPECT_EQ(field->borders().count(), 1u) << "between (0, 0) and (1, 0)";
    // Four corners around each cell, (0, 0) and (1, 0) sharing two, and the recorded one.
    EXPECT_EQ(field->corners().count(), 4u * 4u - 2u + 1u);
    EXPECT_NE(field->corners().findCorner(-40, 70, match3::Side::RightBottom), nullptr);
    // Back at zoom 1 around (25, 25), only the neighbours (0, 0) and (1, 0) stay in sight, so
    // validate() has to drop the views of both far cells and of the recorded corner.
    field->setZoom(1);
    field->setScrollCenterXY(25, 25);
    field->validate();
    EXPECT_EQ(field->cells().count(), 2u);
    EXPECT_EQ(field->corners().findCorner(-40, 70, match3::Side::RightBottom), nullptr);
    EXPECT_EQ(field->cells().findCell(16383, 16383), nullptr);
}

}  // namespace
