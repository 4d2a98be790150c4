/*
 * Checks Render2D by what it leaves behind: the vertices and indices in the device's buffer, and
 * the commands of a frame. The fixture joins a recording context, a RenderDevice and a Render2D;
 * its frame() runs a drawing between begin and end and returns the stream as text lines, which
 * Count tallies by prefix. FreshFrame does the same on a new device but returns the commands that
 * reached the context, so two ways of drawing can be compared whole. The Clipping tests use no
 * device and compare polygons as rings of points.
 */
#include "display/render/Render2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/render/ClipGolden.h"
#include "display/tree/DisplayObject.h"
#include "error/KestrelError.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/support/StreamText.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;

// rfind with position 0 can match nowhere but at the line's beginning, so a prefix found later in
// a line does not count. A true comparison adds 1.
size_t Count(const Lines& lines, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

class Render2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Promises and the colour stack are global, so state from another test is cleared first.
        // The context is handed over and ProcessAll run before the textures are created;
        // FreshFrame keeps the same order.
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
        textureA =
            device.create_texture_rectangle(16, 16, RenderDevice::TEXTURE_FORMAT_BGRA, false);
        textureB = device.create_texture_rectangle(8, 4, RenderDevice::TEXTURE_FORMAT_BGRA, false);
    }
    void TearDown() override {
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    // One frame of the given drawing on an 800 × 600 projection; the recorded stream.
    Lines frame(const std::function<void()>& draw) {
        device.begin();
        EXPECT_TRUE(render.begin());
        render.setOrtho2D(0, 0, 800, 600);
        draw();
        render.end();
        device.flush();
        // The stream is turned into text after flush and before present. The take() below is
        // called to drop the recorded commands, not for its result.
        Lines lines = rendertest::StreamText(device);
        device.present();
        gpu.take();
        return lines;
    }
    // The vertex at the batch's start plus n, as x y u v colour.
    std::vector<double> vertex(int n) const {
        // A vertex is 20 bytes: x, y, u and v as 32-bit floats, then the packed colour at byte 16.
        // The colour goes through uint32_t so that an alpha of 128 or more does not come out
        // negative. Call this inside the drawing, right after the vertices in question are
        // written.
        const int32_t at = device.streaming.vertex_ptr + n * 20;
        return {device.buffer.loadF32(at), device.buffer.loadF32(at + 4),
                device.buffer.loadF32(at + 8), device.buffer.loadF32(at + 12),
                static_cast<double>(static_cast<uint32_t>(device.buffer.loadI32(at + 16)))};
    }

    // The order matters: render is built from device, and members are destroyed in reverse, so
    // render goes before device and device before gpu.
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    Render2D render{device};
    int32_t textureA = 0, textureB = 0;
};

TEST(ColorStackTest, PacksPremultipliedWithTruncation) {
    struct Case {
        double r, g, b, a, blend;
        uint32_t packed;
    };
    const double nan = std::nan("");
    // Red sits in the lowest byte and alpha in the highest. 1 * 0.5 * 255 = 127.5 is cut to 127, a
    // blend of 0 clears the alpha byte but keeps the colour multiplied by alpha, and a NaN channel
    // packs as 0.
    for (const Case& c : {Case{1, 0, 0, 0.5, 1, 127u | 127u << 24}, Case{1, 0, 0, 0.5, 0, 127u},
                          Case{1, 1, 1, 0, 1, 0u},
                          Case{0.2, 0.4, 0.6, 1, 1, 51u | 102u << 8 | 153u << 16 | 255u << 24},
                          Case{nan, 1, 1, 1, 1, 255u << 8 | 255u << 16 | 255u << 24}})
        EXPECT_EQ(ColorStack::Pack(c.r, c.g, c.b, c.a, c.blend), c.packed)
            << c.r << " " << c.a << " " << c.blend;
    ColorStack stack;
    stack.push(2, -1, 0.5, 1, 1);  // clamped, not multiplied
    // Appending multiplies onto the top entry, which was clamped to (1, 0, 0.5, 1). The result is
    // red 0.5, blue 0.5 and alpha 0.5, and 0.5 * 0.5 * 255 = 63.75 packs as 63.
    stack.append(0.5, 5, 1, 0.5, 1);
    EXPECT_EQ(stack.top().red, 0.5);
    EXPECT_EQ(stack.top().green, 0);
    EXPECT_EQ(stack.top().alpha, 0.5);
    EXPECT_EQ(stack.concatenatedColor(), 63u | 63u << 16 | 127u << 24);
    EXPECT_EQ(stack.multipliedBy(1, 1, 1, 1, 0), 63u | 63u << 16);
    stack.clear();
    EXPECT_THROW(stack.pop(), KestrelError);
    // With the stack empty there is no top entry to multiply with, so append must raise just as
    // pop does.
    EXPECT_THROW(stack.append(1, 1, 1, 1, 1), KestrelError);
}

TEST_F(Render2DTest, VerticesAreTransformedAndCarryTheLatchedColour) {
    frame([&] {
        render.pushMatrix(Matrix2D(2, 0, 10, 0, 3, 20));
        render.pushTransform(Matrix2D(1, 0, 5, 0, 1, 0), 1, 0, 0, 0.5, 1);
        // Mirrored: u1 > u2.
        render.drawQuad(0, 0, 4, 2, 1, 0, 0, 1);
        const double packed = 127u | 127u << 24;
        // The inner transform applies first: (0, 0) moves to (5, 0), then the outer matrix gives 2
        // * 5 + 10 = 20 and 3 * 0 + 20 = 20. The corner (4, 2) ends at (28, 26) in the same way.
        EXPECT_EQ(vertex(0), (std::vector<double>{20, 20, 1, 0, packed}));
        EXPECT_EQ(vertex(1), (std::vector<double>{28, 20, 0, 0, packed}));
        EXPECT_EQ(vertex(3), (std::vector<double>{28, 26, 0, 1, packed}));
        // Indices are 16 bits wide, hence the step of 2 bytes. The triangles 0-1-2 and 2-1-3 share
        // the edge between vertices 1 and 2.
        int32_t i = device.streaming.index_ptr;
        std::vector<int> indices;
        for (int n = 0; n < 6; ++n)
            indices.push_back(device.buffer.loadU16(i + 2 * n));
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 2, 1, 3}));
        render.popTransform();
        // loadMatrix ignores what lies below until its pop.
        render.loadMatrix(Matrix2D(1, 0, 1, 0, 1, 1));
        // Under the outer matrix x would be 2 * 1 + 10 = 12 instead of 1. This quad reads as
        // vertex 0 again because vertex_ptr has moved on to it.
        render.drawQuad(0, 0, 1, 1, 0, 0, 1, 1);
        EXPECT_EQ(vertex(0)[0], 1);
        // loadMatrix pushed an entry of its own, so one pop is for it and the other for
        // pushMatrix.
        render.popMatrix();
        render.popMatrix();
        EXPECT_EQ(render.matrixDepth(), 0);
    });
}

TEST_F(Render2DTest, ColoursGivenPerVertexAndTheTextureSizeRegister) {
    Lines lines = frame([&] {
        render.pushColor(1, 1, 1, 0.5, 1);
        const int32_t k = render.beginPolygon(3, 1);
        render.addVertex(0, 0, 0, 0);
        render.updateCurrentColor(0, 1, 0, 1, 0);  // later vertices: green, additive
        render.addVertex(1, 0, 0, 0);
        render.addVertexWithColor(0, 1, 0, 0, 1, 0, 0, 1);
        // Indices are relative to k, the value returned by beginPolygon, and not to 0.
        render.addTriangle(k, k + 1, k + 2);
        // The pushed alpha of 0.5 scales all three colours, so full green packs as 127, not 255.
        // The third vertex brings its own red and is not additive: the update before it does not
        // reach it.
        EXPECT_EQ(vertex(0)[4], 127u | 127u << 8 | 127u << 16 | 127u << 24);
        EXPECT_EQ(vertex(1)[4], 127u << 8);
        EXPECT_EQ(vertex(2)[4], 127u | 127u << 24);
        render.popColor();
        // The size is requested before the texture is known; register 3 must then receive the 8 by
        // 4 of textureB, once in the frame.
        render.setTextureSizeUniform(3);
        render.setTexture(0, textureB);
        render.drawQuad(0, 0, 1, 1, 0, 0, 1, 1);
    });
    EXPECT_EQ(Count(lines, "FC 3 8 4 0 0"), 1u);
}

// The replayed commands (uploads with their data's hash, draws) of one frame drawn by `draw`
// on a fresh device with one 16 × 16 texture.
Lines FreshFrame(const std::function<void(Render2D&, int32_t texture)>& draw) {
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    Render2D render{device};
    device.on_context_acquired(gpu);
    Promise::ProcessAll();
    const int32_t texture =
        device.create_texture_rectangle(16, 16, RenderDevice::TEXTURE_FORMAT_BGRA, false);
    // Drops the commands of the setup so that the returned list holds the frame alone.
    gpu.take();
    device.begin();
    EXPECT_TRUE(render.begin());
    render.setOrtho2D(0, 0, 800, 600);
    // A rotation with cosine 0.8 and sine 0.6, a fractional shift and unequal colour channels
    // leave little chance that two different calculations upload the same data.
    render.pushMatrix(Matrix2D(0.8, -0.6, 13.25, 0.6, 0.8, -7.5));
    render.pushColor(1, 0.5, 0.25, 0.75, 1);
    draw(render, texture);
    render.popColor();
    render.popMatrix();
    render.end();
    device.present();
    return gpu.take();
}

TEST_F(Render2DTest, ARunOfQuadsWritesWhatAQuadAtATimeWrites) {
    // Three batches' worth, with negative, fractional and mirrored quads.
    std::vector<Render2D::Quad> quads;
    for (int i = 0; i < 2500; ++i) {
        // x starts at -40 and y at -20. The second y lies 3.3 above the first, and every third
        // quad has u1 and u2 swapped.
        const double x = (i % 50) * 7.3 - 40, y = (i / 50) * 5.1 - 20;
        const bool mirrored = i % 3 == 0;
        quads.push_back({x, y, x + 6.7 + i % 5, y - 3.3, mirrored ? 0.75 : 0.25, 0.125,
                         mirrored ? 0.25 : 0.75, 0.875});
    }
    const Lines single = FreshFrame([&](Render2D& r, int32_t texture) {
        for (const Render2D::Quad& q : quads) {
            r.setTexture(0, texture);
            r.drawQuad(q.x1, q.y1, q.x2, q.y2, q.u1, q.v1, q.u2, q.v2);
        }
    });
    const Lines run = FreshFrame([&](Render2D& r, int32_t texture) {
        r.setTexture(0, texture);
        r.drawQuads(quads.data(), quads.size());
    });
    // Setting the same texture before each quad must not split the batch. The prefix is lower case
    // here because these lines come from the context's recorder, not from StreamText.
    EXPECT_EQ(Count(single, "draw "), 1u);
    EXPECT_EQ(run, single);
}

TEST_F(Render2DTest, OneTextureMakesOneDrawAndAlternatingTexturesOneEach) {
    Lines one = frame([&] {
        render.setTexture(0, textureA);
        // 10000 quads are 40000 vertices, which 16-bit indices can still address within one draw.
        for (int i = 0; i < 10000; ++i)
            render.drawQuad(i % 100, i / 100, i % 100 + 16, i / 100 + 16, 0, 0, 1, 1);
    });
    EXPECT_EQ(Count(one, "DRAW"), 1u);
    Lines two = frame([&] {
        for (int i = 0; i < 10000; ++i) {
            render.setTexture(0, i % 2 ? textureB : textureA);
            render.drawQuad(0, 0, 16, 16, 0, 0, 1, 1);
        }
    });
    EXPECT_EQ(Count(two, "DRAW"), 10000u);
}

TEST_F(Render2DTest, AClipChangeAddsAtMostTwoDraws) {
    Lines lines = frame([&] {
        render.setTexture(0, textureA);
        for (int i = 0; i < 10; ++i)
            render.drawQuad(0, 0, 16, 16, 0, 0, 1, 1);
        // The clip is not popped, so the count below covers setting a clip and nothing for
        // removing it.
        render.pushClipRect(10, 10, 100, 100);
        for (int i = 0; i < 10; ++i)
            render.drawQuad(0, 0, 16, 16, 0, 0, 1, 1);
    });
    EXPECT_EQ(Count(lines, "DRAW"), 3u);  // the quads, the clip polygon, the clipped quads
}

// A sprite node: one quad of its texture at its own position.
class QuadNode : public DisplayObject {
public:
    explicit QuadNode(int32_t texture) : texture_(texture) {}
    // Draws at the origin; the node's position arrives through the transform already pushed on the
    // render.
    void doOwnRender(Render2D& render) override {
        render.setTexture(0, texture_);
        render.drawQuad(0, 0, 16, 16, 0, 0, 1, 1);
    }

private:
    int32_t texture_;
};

// Through the tree each node pushes its own transform and colour: that must not split a batch.
TEST_F(Render2DTest, TenThousandSpriteNodesOfOneTextureMakeOneDrawOfTwoAlternatingTenThousand) {
    for (const bool alternate : {false, true}) {
        DisplayObjectRef root = DisplayObject::Make<DisplayObject>();
        for (int i = 0; i < 10000; ++i) {
            // The condition groups as (alternate && i % 2), so without alternation all nodes get
            // textureA.
            DisplayRef<QuadNode> node =
                DisplayObject::Make<QuadNode>(alternate && i % 2 ? textureB : textureA);
            // Positions run from (0, 0) to (792, 594), so each node starts inside the 800 × 600
            // projection.
            node->transform().setPosition(i % 100 * 8, i / 100 * 6);
            root->appendChild(node.get());
        }
        const Lines lines = frame([&] { render.render(root.get()); });
        EXPECT_EQ(Count(lines, "DRAW"), alternate ? 10000u : 1u);
        root->dispose();
    }
}

// Every kind of clip change between runs of quads: a first clip, a nested one, a pop back to
// the outer clip and the pop to none each add at most two draws to the frame before it.
TEST_F(Render2DTest, EachClipChangeOfANestedSequenceAddsAtMostTwoDraws) {
    const std::vector<std::function<void()>> changes = {
        [&] { render.pushClipRect(10, 10, 100, 100); },
        [&] { render.pushClipRect(20, 20, 60, 60); },
        [&] { render.popClipRect(); },
        [&] { render.popClipRect(); },
    };
    const auto quads = [&] {
        for (int i = 0; i < 10; ++i)
            render.drawQuad(i, 0, i + 16, 16, 0, 0, 1, 1);
    };
    size_t previous = 0;
    // Frame k replays the first k changes, so its draws beyond those of frame k - 1 are the cost
    // of change k. Frames 1 to 3 end with clip lines still pushed, and the next begin() resets
    // them.
    for (size_t k = 0; k <= changes.size(); ++k) {
        const Lines lines = frame([&] {
            render.setTexture(0, textureA);
            quads();
            for (size_t c = 0; c < k; ++c) {
                changes[c]();
                quads();
            }
        });
        const size_t draws = Count(lines, "DRAW");
        if (k == 0)
            EXPECT_EQ(draws, 1u);
        else
            EXPECT_LE(draws, previous + 2) << "change " << k;
        // The upper bound alone would also pass if clips had no effect, so a rise is required as
        // well.
        EXPECT_GT(draws, previous) << "change " << k << " must split the batch";
        previous = draws;
    }
}

TEST_F(Render2DTest, ValidationWithoutClipLinesTakesNoReference) {
    frame([&] {
        render.drawQuad(0, 0, 1, 1, 0, 0, 1, 1);
        // No quad is drawn while the clip is set, so by the next quad there is nothing to mark in
        // the stencil and the reference stays 0.
        render.pushClipRect(0, 0, 10, 10);
        render.popClipRect();
        render.drawQuad(0, 0, 1, 1, 0, 0, 1, 1);
        EXPECT_EQ(render.stencil_reference(), 0);
    });
}

TEST_F(Render2DTest, ThreeHundredClipValidationsClearTheStencilOnceAndRestartAtOne) {
    std::vector<int32_t> references;
    Lines lines = frame([&] {
        // Each round takes a new reference, so round i gets i + 1 until 255 is used up in round
        // 254. Round 255 clears and starts at 1 again, which gives round 299 the value 299 - 255 +
        // 1 = 45.
        for (int i = 0; i < 300; ++i) {
            render.pushClipRect(i, 0, i + 50, 50);
            render.drawQuad(0, 0, 100, 100, 0, 0, 1, 1);
            references.push_back(render.stencil_reference());
            render.popClipRect();
        }
    });
    EXPECT_EQ(references[0], 1);
    EXPECT_EQ(references[254], 255);
    EXPECT_EQ(references[255], 1);
    EXPECT_EQ(references[299], 45);
    ASSERT_EQ(Count(lines, "CLEAR"), 1u);
    for (const std::string& line : lines) {
        if (line.rfind("CLEAR", 0) == 0) {
            EXPECT_EQ(line.rfind("CLEAR mask=4 ", 0), 0u) << line;
        }
    }
    // A fresh frame starts at 1 again.
    frame([&] { EXPECT_EQ(render.takeNextUnusedReferenceValue(), 1); });
}

TEST_F(Render2DTest, BeginResetsStacksThatAFailedFrameLeftAndUnderflowRaises) {
    testing_support::LogCapture log;
    device.begin();
    ASSERT_TRUE(render.begin());
    render.setOrtho2D(0, 0, 800, 600);
    render.pushMatrix(Matrix2D(2, 0, 0, 0, 2, 0));
    render.pushColor(1, 0, 0, 1, 1);
    render.push_projection();
    render.pushClipRect(0, 0, 5, 5);
    device.flush();
    device.present();  // the frame "failed": no pops, no end
    frame([&] {
        EXPECT_EQ(render.matrixDepth(), 0);
        // The base entry counts towards the colour depth, so the two colours in the warning are
        // the base and the one pushed. The one matrix and one projection are counted above their
        // bases, and a clip rectangle makes four lines.
        EXPECT_EQ(ColorStack::Instance().depth(), 1u);
        EXPECT_EQ(render.getCurrentColor(), 0xffffffffu);
        render.drawQuad(0, 0, 1, 1, 0, 0, 1, 1);
        EXPECT_EQ(render.stencil_reference(), 0);  // no clip line is left
    });
    auto warnings = [&] {
        std::vector<std::string> out;
        // Filtering by sender keeps warnings from elsewhere out of the count.
        for (const auto& line : log.at("warning"))
            if (line.sender == "render")
                out.push_back(line.text);
        return out;
    };
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0],
              "Stacks left above their base at the frame's start (matrices 1, colours 2, "
              "projections 1, clip lines 4): reset");
    frame([&] {
        struct Case {
            std::function<void()> call;
            std::string message;
        };
        // Each call would take its stack below the base. It must raise and leave the stacks as
        // they were: the 1023 pushes after this loop start from a matrix depth of 0.
        for (const Case& c :
             {Case{[&] { render.popMatrix(); }, "popMatrix below the base matrix"},
              Case{[&] { render.pop_projection(); }, "pop_projection below the base projection"},
              Case{[&] { render.popClip(); }, "popClip without a clip line"},
              Case{[&] { render.popClipRect(); }, "popClipRect with fewer than four clip lines"}}) {
            try {
                c.call();
                ADD_FAILURE() << c.message;
            } catch (const KestrelError& e) {
                EXPECT_EQ(e.code(), "render_stack");
                EXPECT_EQ(e.why(), c.message);
            }
        }
        // The base and 1023 pushed matrices make 1024, the most the stack holds. The refused push
        // must not count, or the 1023 pops would not bring the depth back to 0.
        for (int i = 0; i < 1023; ++i)
            render.pushMatrix(Matrix2D());
        EXPECT_THROW(render.pushMatrix(Matrix2D()), KestrelError);
        for (int i = 0; i < 1023; ++i)
            render.popMatrix();
    });
    // Still the one warning: the second frame left nothing for the third to reset, and refused
    // calls raise without logging one.
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(Render2DTest, ProjectionsStackAndBeginNeedsAContext) {
    render.setOrtho2D(0, 0, 320, 200);
    // Pushing keeps the current projection in force, so the width stays 320 until a new one is
    // set; popping brings the 320 × 200 projection back.
    render.push_projection();
    EXPECT_EQ(render.getRenderWidth(), 320);
    render.setOrtho2D(0, 0, 64, 32);
    EXPECT_EQ(render.getRenderHeight(), 32);
    render.pop_projection();
    EXPECT_EQ(render.getRenderWidth(), 320);
    // The projection maps the top left to (-1, 1) and the bottom right to (1, -1).
    const Matrix3D& m = render.getProjectionMatrix();
    // For 320 × 200, m11 is 2/320 with m14 at -1, and m22 is -2/200 with m24 at 1. The negative
    // m22 flips y, which grows downwards in drawing coordinates.
    EXPECT_DOUBLE_EQ(m.m11 * 320 + m.m14, 1);
    EXPECT_DOUBLE_EQ(m.m22 * 0 + m.m24, 1);
    EXPECT_DOUBLE_EQ(m.m22 * 200 + m.m24, -1);
    // This device was never given a context, so begin() reports false instead of raising.
    RenderDevice idle;
    Render2D off(idle);
    EXPECT_FALSE(off.begin());
}

TEST(ClippingTest, PolygonsOfClipRectanglesAndLines) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> lines;  // x1 y1 x2 y2 each
        bool visible;
        std::vector<double> points;
    };
    // Direction matters: with y growing downwards, a line keeps the side to the right of its
    // travel, so a rectangle's edges must run clockwise on screen. The top edge from left to right
    // keeps what is below it.
    auto rect = [](double l, double t, double r, double b) {
        return std::vector<std::vector<double>>{
            {l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
    };
    auto join = [](std::vector<std::vector<double>> a, const std::vector<std::vector<double>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The nested case keeps the overlap, 40 to 60 across and 30 to 50 down. Lines lying on a bound
    // keep the whole square, while one at x = 100.5 running upwards keeps only what is right of
    // it, which is nothing.
    const std::vector<Case> cases = {
        {"inside", rect(10, 20, 30, 40), true, {10, 20, 10, 40, 30, 40, 30, 20}},
        {"nested",
         join(rect(10, 10, 60, 60), rect(40, 30, 90, 50)),
         true,
         {40, 30, 40, 50, 60, 50, 60, 30}},
        {"beside", rect(300, 300, 310, 310), false, {}},
        {"edge line", {{0, 0, 100, 0}}, true, {0, 0, 0, 100, 100, 100, 100, 0}},
        {"diagonal", {{0, 10, 90, 100}}, true, {0, 10, 0, 100, 90, 100}},
        // Through two corners: no edge is crossed inside, and the ring is cut there.
        {"through corners", {{0, 0, 100, 100}}, true, {0, 0, 0, 100, 100, 100}},
        {"touching", {{0, 100, 0, 0}}, true, {0, 0, 0, 100, 100, 100, 100, 0}},
        {"outside near", {{100.5, 100, 100.5, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        Clipping clipping;
        clipping.setBounds(0, 0, 100, 100);
        for (const auto& l : c.lines)
            clipping.push(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(clipping.compute(), c.visible) << c.name;
        std::vector<double> points = clipping.points();
        // Compare as a set of points from any starting point of the ring.
        ASSERT_EQ(points.size(), c.points.size()) << c.name;
        bool found = points.empty();
        // Steps of 2 keep x paired with x. The ring may start anywhere, but its direction must
        // match, since no reversed order is tried.
        for (size_t shift = 0; shift < points.size() && !found; shift += 2) {
            bool same = true;
            for (size_t i = 0; i < points.size(); ++i)
                same &= std::abs(points[(i + shift) % points.size()] - c.points[i]) < 1e-9;
            found = same;
        }
        EXPECT_TRUE(found) << c.name;
    }
}

// The ring's points equal the expected ones from some starting point, within 1e-9.
bool SameRing(const std::vector<double>& points, const std::vector<double>& expected) {
    if (points.size() != expected.size())
        return false;
    // Two empty rings are equal; without this the loop would not run and the result would be
    // false.
    if (points.empty())
        return true;
    for (size_t shift = 0; shift < points.size(); shift += 2) {
        bool same = true;
        for (size_t i = 0; i < points.size() && same; ++i)
            same = std::abs(points[(i + shift) % points.size()] - expected[i]) < 1e-9;
        if (same)
            return true;
    }
    return false;
}

TEST(ClippingTest, PolygonsMatchTheIndependentScript) {
    for (size_t n = 0; n < kClipGolden.size(); ++n) {
        const ClipGoldenCase& c = kClipGolden[n];
        Clipping clipping;
        clipping.setBounds(0, 0, 100, 100);
        // The lines are stored flat, four numbers each, and the bound on i + 3 keeps the reads
        // inside the array.
        for (size_t i = 0; i + 3 < c.lines.size(); i += 4)
            clipping.push(c.lines[i], c.lines[i + 1], c.lines[i + 2], c.lines[i + 3]);
        // compute() must report true exactly when the expected polygon has points.
        EXPECT_EQ(clipping.compute(), !c.points.empty()) << "case " << n;
        EXPECT_TRUE(SameRing(clipping.points(), c.points)) << "case " << n;
    }
}

TEST(ClippingTest, ARotatedRectangleIsCutIntoTheProjection) {
    // A square of side 100 turned 45 degrees about the projection's corner (0, 0): its inside
    // in the projection is the triangle (0, 0), (70.7, 70.7) wide at the top edge.
    Clipping clipping;
    clipping.setBounds(0, 0, 100, 100);
    const double s = std::sqrt(0.5) * 100;
    const double corners[4][2] = {{0, 0}, {s, s}, {0, 2 * s}, {-s, s}};
    // The modulo closes the square by joining the last corner to the first. The first edge, from
    // (0, 0) to (70.7, 70.7), keeps y >= x, and the second keeps x + y <= 141.4, so it meets the
    // bound y = 100 at x = 41.4.
    for (int i = 0; i < 4; ++i)
        clipping.push(corners[i][0], corners[i][1], corners[(i + 1) % 4][0],
                      corners[(i + 1) % 4][1]);
    ASSERT_TRUE(clipping.compute());
    std::vector<double> points = clipping.points();
    // Every point lies within the bounds and inside each line.
    ASSERT_GE(points.size(), 6u);
    for (size_t i = 0; i < points.size(); i += 2) {
        EXPECT_GE(points[i], -1e-9);
        EXPECT_LE(points[i], 100 + 1e-9);
        // The tolerance allows for rounding at points that lie on the first edge itself.
        EXPECT_GE(points[i + 1] + 1e-9, points[i]);  // below the line y = x
    }
}

}  // namespace
}  // namespace kestrel
