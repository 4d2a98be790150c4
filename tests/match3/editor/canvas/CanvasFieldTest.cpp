#include "match3/editor/canvas/CanvasField.h"

#include <gtest/gtest.h>

#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "math/Point2D.h"

using match3::CanvasField;

namespace {

TEST(CanvasField, SixteenLayersUnderTheContentLayerInOrder) {
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(resources);
    ASSERT_EQ(field->firstChild(), &field->contents());
    EXPECT_EQ(field->contents().nextSibling(), nullptr);
    size_t count = 0;
    for (kestrel::DisplayObject* layer = field->contents().firstChild(); layer;
         layer = layer->nextSibling())
        EXPECT_EQ(layer, &field->layerAt(count++));
    EXPECT_EQ(count, CanvasField::LayerCount);
    for (const match3::CanvasLayer* layer : match3::CanvasLayer::All)
        EXPECT_EQ(&field->layerOf(*layer),
                  &field->layerAt(static_cast<size_t>(layer->position - 1)))
            << layer->id;
}

TEST(CanvasField, ZoomAboutAPointKeepsItInPlace) {
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(resources);
    field->setSize(640, 480);
    field->setScrollCenterXY(225, 225);
    struct Case {
        double x, y, zoom;
    };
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
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(resources);
    EXPECT_FALSE(field->invalidated());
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

}  // namespace
