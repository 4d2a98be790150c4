/*
 * Checks the geometry, colours, bounds and hit areas of rounded rectangles and image sprites by
 * drawing them and inspecting the resulting vertices and indices. A draw runs inside a frame of
 * the rig, which hands back what was drawn together with its texture. The sprite tests add an
 * in-memory file system and count calls in the GPU log. Image loading advances only when the
 * promise queue is processed, so those tests decide at which point a texture arrives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "display/shape/ImageSprite.h"
#include "display/shape/RoundRect.h"
#include "display/support/DrawRig.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace kestrel {
namespace {

using testsupport::Drawn;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ShapesTest : public testsupport::DrawRig {
protected:
    void SetUp() override {
        // The base sets up the rig first. The semaphore is global, so a new one for each test
        // keeps permits still held by an earlier test from holding up this one.
        DrawRig::SetUp();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
    }

    Drawn draw(DisplayObject* object) {
        return frame([&] { render.render(object); });
    }

    // A vertex holds x, y, the two texture coordinates and the packed colour, in that order.
    // Positions are compared with a tolerance because arc points are rounded.
    static void expectAt(const testsupport::Vertex& v, double x, double y) {
        EXPECT_NEAR(v[0], x, 1e-4);
        EXPECT_NEAR(v[1], y, 1e-4);
    }

    // The summed area of the drawn triangles.
    static double area(const Drawn& d) {
        // Half the absolute cross product of two edges gives a triangle's area whatever its
        // winding. Overlapping triangles count twice, so a sum equal to the expected area rules
        // out overlaps as well as gaps, provided the outline is right.
        double sum = 0;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            const auto& a = d.vertices[d.indices[i]];
            const auto& b = d.vertices[d.indices[i + 1]];
            const auto& c = d.vertices[d.indices[i + 2]];
            sum += std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
        }
        return sum;
    }
};

TEST_F(ShapesTest, APlainRectangleIsOneWhiteQuadUnderTheFillColour) {
    auto rect = DisplayObject::Make<RoundRect>(30, 20, 0x336699u);
    rect->setFillAlpha(0.5);
    Drawn d = frame([&] {
        render.render(rect.get());
        // The colour pushed for the shape is popped again.
        EXPECT_EQ(render.getCurrentColor(), 0xFFFFFFFFu);
    });
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_EQ(d.positions(),
              (std::vector<std::array<double, 2>>{{0, 0}, {30, 0}, {0, 20}, {30, 20}}));
    // Both triangles share the diagonal between vertices 1 and 2.
    EXPECT_EQ(d.indices, (std::vector<int>{0, 1, 2, 2, 1, 3}));
    // Half of red 0x33 is 25.5, cut to 0x19; green 0x66 gives 0x33, blue 0x99 gives 76.5, cut to
    // 0x4C, and alpha gives 127.5, cut to 0x7F. Red lands in the lowest byte, so the order is the
    // reverse of the fill colour's.
    for (const auto& v : d.vertices) {
        EXPECT_EQ(v[2], 0);
        EXPECT_EQ(v[3], 0);
        // Premultiplied, alpha in the top byte: 0x33, 0x66, 0x99 at half opacity.
        EXPECT_EQ(static_cast<uint32_t>(v[4]), 0x7F4C3319u);
    }
    EXPECT_EQ(d.texture, render.empty_texture());
}

TEST_F(ShapesTest, ARoundedRectangleDrawsFourFansAndThreeRectangles) {
    auto rect = DisplayObject::Make<RoundRect>(20, 10, 0xFFFFFFu);
    rect->setRadius(3);
    Drawn d = draw(rect.get());
    // Eight segments per corner: 4 × 10 + 12 vertices, 4 × 8 + 6 triangles.
    ASSERT_EQ(d.vertices.size(), 52u);
    // The 38 triangles are eight for each of the four fans and two for each of the three
    // rectangles.
    ASSERT_EQ(d.indices.size(), 38u * 3);
    // The middle of the corner arc, at 45 degrees: 3 - 3 / 1.414 is about 0.879 on both axes. It
    // is vertex 5, four of the eight segments along the rim that starts at vertex 1.
    const double s = 3 - 3 / std::numbers::sqrt2;
    struct Golden {
        int index;
        double x, y;
    };
    // A fan takes ten vertices, its centre and nine rim points, so the centres are at 0, 10, 20
    // and 30. From 40 on come the full-height middle column, then the left and the right strip
    // between the corners, four vertices each.
    for (const Golden& g :
         {Golden{0, 3, 3},   {1, 0, 3},         {5, s, s},         {9, 3, 0},
          Golden{10, 17, 3}, {11, 17, 0},       {19, 20, 3},       Golden{20, 3, 7},
          {21, 3, 10},       {29, 0, 7},        Golden{30, 17, 7}, {31, 20, 7},
          {39, 17, 10},      Golden{40, 3, 0},  {41, 17, 0},       {42, 3, 10},
          {43, 17, 10},      Golden{44, 0, 3},  {45, 3, 3},        {46, 0, 7},
          {47, 3, 7},        Golden{48, 17, 3}, {49, 20, 3},       {50, 17, 7},
          {51, 20, 7}}) {
        SCOPED_TRACE(g.index);
        expectAt(d.vertices[g.index], g.x, g.y);
    }
    for (const auto& v : d.vertices) {
        EXPECT_EQ(v[2], 0);
        EXPECT_EQ(v[3], 0);
    }
    EXPECT_EQ(std::vector<int>(d.indices.begin(), d.indices.begin() + 6),
              (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Index 24 is where the second fan starts, after eight triangles of three indices.
    EXPECT_EQ(std::vector<int>(d.indices.begin() + 24, d.indices.begin() + 27),
              (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(std::vector<int>(d.indices.end() - 6, d.indices.end()),
              (std::vector<int>{48, 49, 50, 51, 49, 50}));
    // The pieces tile the shape without overlap: the strips plus four eight-segment fans.
    const double fans = 4 * 8 * 0.5 * 9 * std::sin(std::numbers::pi / 16);
    // The middle column is 14 × 10 and the two strips 3 × 4 each. A fan triangle spans a sixteenth
    // of pi, so its area is 9 / 2 × sin(pi / 16); the 32 of them add about 28.09, slightly less
    // than the 28.27 of a true circle.
    EXPECT_NEAR(area(d), 14 * 10 + 2 * 3 * 4 + fans, 1e-3);
    EXPECT_EQ(d.texture, render.empty_texture());
}

TEST_F(ShapesTest, TheCornerRadiusIsWholeAndAtMostHalfTheShorterSide) {
    struct Case {
        double width, height, radius, corner;
    };
    // The limit applies before the cut to a whole number: in an 11 × 30 box radius 9 is first held
    // to 5.5 and then becomes 5. Negative and NaN radii end at 0.
    for (const Case& c : {Case{10, 10, 20, 5}, Case{100, 50, 7.6, 7}, Case{100, 50, 0.5, 0},
                          Case{100, 50, -4, 0}, Case{100, 50, kNaN, 0}, Case{11, 30, 9, 5}}) {
        SCOPED_TRACE(c.radius);
        auto rect = DisplayObject::Make<RoundRect>(c.width, c.height, 0xFFFFFFu);
        rect->setRadius(c.radius);
        EXPECT_EQ(rect->effectiveRadius(), c.corner);
        Drawn d = draw(rect.get());
        // Even where the effective radius is 0 the rounded layout is drawn, since the radius that
        // was set is not 0. Its fans then collapse to points and add no area.
        ASSERT_EQ(d.vertices.size(), 52u);
        // The middle column, from the top-left fan's first rim point, and the whole area.
        expectAt(d.vertices[40], c.corner, 0);
        expectAt(d.vertices[43], c.width - c.corner, c.height);
        expectAt(d.vertices[1], 0, c.corner);
        const double fans = 4 * 8 * 0.5 * c.corner * c.corner * std::sin(std::numbers::pi / 16);
        // The box loses its four corner squares and gets the fans back in their place. At radius 5
        // in a 10 × 10 box only the fans remain.
        EXPECT_NEAR(area(d), c.width * c.height - 4 * c.corner * c.corner + fans, 1e-3);
    }
}

TEST_F(ShapesTest, TenByTenWithRadiusTwentyIsADiscOfRadiusFive) {
    auto rect = DisplayObject::Make<RoundRect>(10, 10, 0xFFFFFFu);
    rect->setRadius(20);
    Drawn d = draw(rect.get());
    ASSERT_EQ(d.vertices.size(), 52u);
    // With radius 5 the four fan centres coincide at (5, 5). Counting j from 1 skips the centre,
    // which is the first vertex of a fan.
    for (int i = 0; i < 4; ++i)
        for (int j = 1; j <= 9; ++j) {
            const auto& v = d.vertices[i * 10 + j];
            EXPECT_NEAR(std::hypot(v[0] - 5, v[1] - 5), 5, 1e-4);
        }
}

TEST_F(ShapesTest, SegmentsPerCornerGrowWithRadiusAndPrescaleWithinBounds) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double radius, prescale;
        int32_t segments;
    };
    // The cases fit a quarter of radius times prescale, cut to a whole number and held between 8
    // and 256: 39.9 gives 9, 40 at prescale 2 gives 20, and 1024 just reaches the upper bound. An
    // overflow to infinity ends at 256, while NaN and negative products end at 8.
    for (const Case& c :
         {Case{0, 1, 8}, Case{35, 1, 8}, Case{39.9, 1, 9}, Case{40, 1, 10}, Case{40, 2, 20},
          Case{1024, 1, 256}, Case{1e300, 1e300, 256}, Case{inf, 1, 256}, Case{kNaN, 1, 8},
          Case{40, kNaN, 8}, Case{40, -1, 8}}) {
        SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.prescale));
        EXPECT_EQ(RoundRect::SegmentsPerCorner(c.radius, c.prescale), c.segments);
    }
    // A huge box and radius stays within one polygon's reach.
    auto rect = DisplayObject::Make<RoundRect>(1e6, 1e6, 0xFFFFFFu);
    rect->setRadius(1e6);
    Drawn d = draw(rect.get());
    // At the bound of 256 segments a fan has 258 vertices, the centre and 257 rim points, so the
    // whole shape has 1044.
    EXPECT_EQ(d.vertices.size(), 4u * 258 + 12);
    EXPECT_EQ(d.indices.size(), (4u * 256 + 6) * 3);
    // The prescale of the shape counts: radius 40 at prescale 2 has 20 segments.
    auto scaled = DisplayObject::Make<RoundRect>(200, 200, 0xFFFFFFu);
    scaled->setRadius(40);
    scaled->setOwnPrescale(2);
    EXPECT_EQ(draw(scaled.get()).vertices.size(), 4u * 22 + 12);
}

TEST_F(ShapesTest, InATreeTheFillMultipliesTheNodesColourAndTheParentsPrescaleCounts) {
    auto parent = DisplayObject::Make<DisplayObject>();
    parent->setOwnPrescale(2);
    auto rect = DisplayObject::Make<RoundRect>(200, 200, 0xFF0000u);
    rect->setRadius(40);
    rect->setAlpha(0.5);
    parent->appendChild(rect.get());
    // The rectangle sets no prescale of its own; the 2 comes from its parent and raises radius 40
    // from 10 segments to 20, hence the 22 vertices per fan below.
    EXPECT_EQ(rect->prescale(), 2);
    Drawn d = draw(parent.get());
    ASSERT_EQ(d.vertices.size(), 4u * 22 + 12);
    // The node's alpha of 0.5 scales the opaque red fill. Premultiplied, both alpha and red become
    // 127, or 0x7F, with red in the low byte.
    EXPECT_EQ(static_cast<uint32_t>(d.vertices[0][4]), 0x7F00007Fu);
}

TEST_F(ShapesTest, AnEmptyBoxDrawsNothingButKeepsItsBoundsAndHitArea) {
    struct Case {
        double width, height, radius;
    };
    // One side that is zero, negative or NaN is enough to draw nothing, whatever the radius.
    for (const Case& c : {Case{0, 10, 0}, Case{10, -1, 4}, Case{kNaN, 10, 0}}) {
        auto rect = DisplayObject::Make<RoundRect>(c.width, c.height, 0xFFFFFFu);
        rect->setRadius(c.radius);
        EXPECT_TRUE(draw(rect.get()).vertices.empty());
    }
    auto flat = DisplayObject::Make<RoundRect>(0, 10, 0xFFFFFFu);
    AABB box;
    flat->updateOwnAABB(box);
    EXPECT_EQ(box.left(), 0);
    EXPECT_EQ(box.right(), 0);
    EXPECT_EQ(box.bottom(), 10);
    // The edges belong to the hit area, so a box of width 0 can still be hit at exactly x = 0.
    EXPECT_TRUE(flat->doOwnHitTest(0, 5));
}

TEST_F(ShapesTest, HitsIncludeTheEdgesOfTheBox) {
    auto rect = DisplayObject::Make<RoundRect>(30, 20, 0xFFFFFFu);
    // The radius must not affect hits: (0, 0) counts although the rounded corner leaves that point
    // undrawn.
    rect->setRadius(10);
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& c : {Case{0, 0, true}, Case{30, 20, true}, Case{15, 10, true},
                          Case{-0.001, 0, false}, Case{30.001, 20, false}, Case{0, 20.001, false},
                          Case{0, -0.001, false}, Case{kNaN, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(rect->doOwnHitTest(c.x, c.y), c.hit);
    }
    AABB box;
    rect->updateOwnAABB(box);
    EXPECT_EQ(box.left(), 0);
    EXPECT_EQ(box.top(), 0);
    EXPECT_EQ(box.right(), 30);
    EXPECT_EQ(box.bottom(), 20);
    rect->resize(5, 6);
    EXPECT_EQ(rect->width(), 5);
    EXPECT_EQ(rect->height(), 6);
    // The point lies inside the old width of 30 but outside the new one of 5, so the hit test has
    // to follow the resize.
    EXPECT_FALSE(rect->doOwnHitTest(5.5, 1));
}

TEST_F(ShapesTest, FillColourPacksTruncatedChannelsAndWritesClamp) {
    auto rect = DisplayObject::Make<RoundRect>(1, 1, 0x336699u);
    EXPECT_EQ(rect->fillColor(), 0x336699u);
    EXPECT_EQ(rect->fillAlpha(), 1);
    EXPECT_EQ(rect->radius(), 0);
    // Every byte value survives the round trip; bits above 23 are ignored.
    for (uint32_t b = 0; b < 256; ++b) {
        rect->setFillColor(b << 16 | (255 - b) << 8 | b);
        ASSERT_EQ(rect->fillColor(), b << 16 | (255 - b) << 8 | b);
    }
    rect->setFillColor(0xAB336699u);
    EXPECT_EQ(rect->fillColor(), 0x336699u);

    struct Case {
        double written, stored;
        uint32_t packed;
    };
    // Writes are clamped to 0 to 1, but NaN passes through the clamp and stays stored; only
    // packing turns it into 0. The cut shows in 0.5 × 255 = 127.5 giving 127 and 0.999 × 255 =
    // 254.745 giving 254.
    for (const Case& c : {Case{1.5, 1, 0xFF}, Case{-0.5, 0, 0}, Case{0.5, 0.5, 127},
                          Case{0.999, 0.999, 254}, Case{kNaN, kNaN, 0}}) {
        SCOPED_TRACE(c.written);
        rect->setFillColor(0);
        rect->setFillRed(c.written);
        rect->setFillGreen(c.written);
        rect->setFillBlue(c.written);
        rect->setFillAlpha(c.written);
        for (double stored :
             {rect->fillRed(), rect->fillGreen(), rect->fillBlue(), rect->fillAlpha()}) {
            // NaN is unequal even to itself, so it needs a check of its own.
            if (std::isnan(c.stored))
                EXPECT_TRUE(std::isnan(stored));
            else
                EXPECT_EQ(stored, c.stored);
        }
        EXPECT_EQ(rect->fillColor(), c.packed << 16 | c.packed << 8 | c.packed);
    }
    // A channel that is not a number draws as 0 too.
    rect->setFillColor(0xFFFFFF);
    // The last case above left the alpha at NaN, so it is set back before drawing.
    rect->setFillAlpha(1);
    rect->setFillGreen(kNaN);
    Drawn d = draw(rect.get());
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_EQ(static_cast<uint32_t>(d.vertices[0][4]), 0xFFFF00FFu);
}

// Adds one image file to the drawing fixture: 3 × 2 opaque red pixels at /ui/icon.png.
class ImageSpriteTest : public ShapesTest {
protected:
    void SetUp() override {
        ShapesTest::SetUp();
        fs.namesAddresses = true;
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 6; ++i)
            pixels.insert(pixels.end(), {255, 0, 0, 255});
        fs.files["/ui/icon.png"] = ByteArray(testing_support::WritePng(3, 2, pixels));
        // Only the sprites' own GPU calls are counted.
        gpu.take();
    }

    // The 40 × 30 box differs from the image's 3 × 2 pixels, so a test can tell which of the two
    // sizes was used. The texture is not ready on return; the promises have to be processed first.
    DisplayRef<ImageSprite> sprite(const char* path) {
        return DisplayObject::Make<ImageSprite>(device, fs, Path::FromString(path), 40, 30);
    }

    // Counts the log lines that start with the prefix. Reading the lines leaves the log intact, so
    // a test can count several kinds of call one after another.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : gpu.lines())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }

    testsupport::MemoryFileSystem fs;
};

TEST_F(ImageSpriteTest, ALoadedImageIsDrawnOverItsBox) {
    auto image = sprite("/ui/icon.png");
    Promise::ProcessAll();
    ASSERT_NE(image->texture(), nullptr);
    const int32_t id = image->texture()->texture_id();
    ASSERT_NE(id, 0);
    EXPECT_EQ(device.get_texture_width(id), 3);
    EXPECT_EQ(device.get_texture_height(id), 2);
    Drawn d = draw(image.get());
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_EQ(d.positions(),
              (std::vector<std::array<double, 2>>{{0, 0}, {40, 0}, {0, 30}, {40, 30}}));
    // The last corner has texture coordinates (1, 1): the whole image is stretched over the box.
    EXPECT_EQ(d.vertices[3][2], 1);
    EXPECT_EQ(d.vertices[3][3], 1);
    EXPECT_EQ(d.texture, id);
    // Resizing changes the box alone; the next draw uses it with the texture already loaded.
    image->resize(8, 9);
    expectAt(draw(image.get()).vertices[3], 8, 9);
    EXPECT_TRUE(image->doOwnHitTest(8, 9));
    EXPECT_FALSE(image->doOwnHitTest(8.01, 9));
    AABB box;
    image->updateOwnAABB(box);
    EXPECT_EQ(box.right(), 8);
    EXPECT_EQ(box.bottom(), 9);

    // Disposing frees the GPU texture at once and exactly one time. The sprite may still be drawn,
    // which yields nothing, but a second dispose throws.
    image->dispose();
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_EQ(count("deleteTexture"), 1);
    EXPECT_TRUE(draw(image.get()).vertices.empty());
    EXPECT_THROW(image->dispose(), std::exception);
}

TEST_F(ImageSpriteTest, AnImageThatCannotBeLoadedStaysEmpty) {
    auto image = sprite("/ui/missing.png");
    Promise::ProcessAll();
    // After a failed load the texture object exists with id 0, so code that needs pixels must
    // check the id and not only the pointer. The box can still be hit.
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_EQ(image->texture()->texture_id(), 0);
    EXPECT_TRUE(draw(image.get()).vertices.empty());
    EXPECT_TRUE(image->doOwnHitTest(40, 30));
    image->dispose();
    Promise::ProcessAll();
}

TEST_F(ImageSpriteTest, DisposedWhileLoadingTheTextureIsFreedWhenItArrives) {
    // Deferred reads wait in the pending list until deliver is called, which makes it possible to
    // dispose the sprite between the request and the arrival of its data.
    fs.deferred = true;
    auto image = sprite("/ui/icon.png");
    Promise::ProcessAll();
    ASSERT_EQ(fs.pending.size(), 1u);
    image->dispose();
    EXPECT_EQ(image->texture(), nullptr);
    fs.deliver();
    Promise::ProcessAll();
    // The sprite no longer holds the late texture, so whatever the arrival creates must be deleted
    // again. Equal counts also hold if no texture was created.
    EXPECT_EQ(count("createTexture"), count("deleteTexture"));
    EXPECT_TRUE(draw(image.get()).vertices.empty());
}

TEST_F(ImageSpriteTest, AfterALostContextItDrawsAgainOnceTheTextureIsBack) {
    auto image = sprite("/ui/icon.png");
    Promise::ProcessAll();
    ASSERT_EQ(draw(image.get()).vertices.size(), 4u);
    gpu.lose();
    device.on_context_lost();
    // The sprite keeps its texture object through the loss; only the id drops to 0 until the
    // promises have run on the new context.
    EXPECT_EQ(image->texture()->texture_id(), 0);
    // Declared after the sprite, this context is destroyed before it. The device must therefore
    // have dropped the context by then, or releasing the sprite's texture would reach a dead
    // object.
    platform::RecordingGpuContext fresh;
    device.on_context_acquired(fresh);
    Promise::ProcessAll();
    ASSERT_NE(image->texture()->texture_id(), 0);
    Drawn d = draw(image.get());
    ASSERT_EQ(d.vertices.size(), 4u);
    // The id is compared with the texture's current one, as the new context need not hand out the
    // same number as before.
    EXPECT_EQ(d.texture, image->texture()->texture_id());
    // The device lets go of the context before the test's end.
    device.on_context_lost();
}

TEST_F(ImageSpriteTest, DroppedUndisposedItGivesItsTextureUp) {
    {
        // The reference lives only in this inner block. Its end destroys the sprite without a
        // dispose, and the counts below check that the texture went with it.
        auto image = sprite("/ui/icon.png");
        Promise::ProcessAll();
        ASSERT_NE(image->texture()->texture_id(), 0);
    }
    EXPECT_EQ(count("createTexture"), 1);
    EXPECT_EQ(count("deleteTexture"), 1);
}

}  // namespace
}  // namespace kestrel
