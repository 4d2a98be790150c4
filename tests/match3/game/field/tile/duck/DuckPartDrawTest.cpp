// A duck part draws with the matrix a Transform2D of the part's values gives, bit for bit
// (signed zeros included), turned or not, animated or at its base, under a non-plain base
// matrix, with the picture's alpha times the given one; the renderer's stacks are left as
// they were.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/PropTransform2D.h"
#include "match3/game/field/tile/duck/DuckBathObject.h"
#include "math/Matrix2D.h"
#include "math/Transform2D.h"
#include "render/RenderDevice.h"

namespace match3 {
namespace {

// A picture that notes the matrix and alpha it is drawn with.
class Spy : public kestrel::DisplayObject {
public:
    void doOwnRender(kestrel::Render2D& render) override {
        matrices.push_back(render.getCurrentMatrix());
        alphas.push_back(kestrel::ColorStack::Instance().top().alpha);
    }
    std::vector<kestrel::Matrix2D> matrices;
    std::vector<double> alphas;
};

// The matrix the picture is drawn with the long way: the part's values through a Transform2D,
// moved, then the picture's own matrix inside it.
kestrel::Matrix2D Expected(kestrel::Render2D& render, kestrel::PropTransform2D& part,
                           kestrel::DisplayObject& picture, double dx, double dy) {
    kestrel::Transform2D at;
    part.fillTransform(at);
    at.setPosition(at.x() + dx, at.y() + dy);
    render.pushMatrix(at.matrix());
    render.pushMatrix(picture.transform().matrix());
    kestrel::Matrix2D m;
    m.copyFrom(render.getCurrentMatrix());
    render.popMatrix();
    render.popMatrix();
    return m;
}

void ExpectSameBits(double got, double want, const char* what) {
    EXPECT_EQ(got, want) << what;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << what;
}

TEST(DuckPartDrawTest, ThePartMatrixIsTheTransformsBitForBit) {
    struct Case {
        const char* name;
        double x, y, angle, scaleX, scaleY;
        bool animated;
    };
    const Case cases[] = {
        {"at rest", 3, -4, 0, 1, 1, false},
        {"negative zero turn", 0.1, 0.2, -0.0, 1, 1, false},
        {"mirrored and squashed", -2.5, 7, 0, -1.25, 0.75, false},
        {"zero scale", 1, 1, 0, 0, -0.0, false},
        {"turned", 5, 6, 33.3, 1.1, 0.9, false},
        {"turned past a half turn", 0, 0, 200, 1, 1, false},
        {"animated", 2, 3, 0, 1.5, 1, true},
        {"animated and turned", 2, 3, -12.5, 1, 2, true},
    };
    kestrel::ColorStack::Instance().clear();
    kestrel::ColorStack::Instance().push(1, 1, 1, 1, 1);
    kestrel::RenderDevice device;
    kestrel::Render2D render(device);
    // A mirrored, scaled base, so that signed zeros reach the drawn matrix.
    render.pushMatrix(kestrel::Matrix2D(-1, 0, 3, 0, 2, -1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::PropTransform2D part;
        part.x.setBase(c.x);
        part.y.setBase(c.y);
        part.angle.setBase(c.angle);
        part.scaleX.setBase(c.scaleX);
        part.scaleY.setBase(c.scaleY);
        // The layers go back to their pool once frozen and detached (by the reset below).
        std::vector<kestrel::NumberLayer*> layers;
        if (c.animated) {
            layers.push_back(part.x.makeLayer(kestrel::NumberLayer::OP_ADD, 0.5, 1));
            layers.push_back(part.scaleX.makeLayer(kestrel::NumberLayer::OP_MUL, 2, 1));
        }
        auto spy = kestrel::DisplayObject::Make<Spy>();
        spy->setAlpha(0.5);
        spy->transform().setPosition(1.5, -0.25);
        const kestrel::Matrix2D want = Expected(render, part, *spy, 9, -26);
        DrawDuckPart(render, spy.get(), part, 9, -26, 0.5);
        ASSERT_EQ(spy->matrices.size(), 1u);
        const kestrel::Matrix2D& got = spy->matrices[0];
        ExpectSameBits(got.a, want.a, "a");
        ExpectSameBits(got.b, want.b, "b");
        ExpectSameBits(got.c, want.c, "c");
        ExpectSameBits(got.d, want.d, "d");
        ExpectSameBits(got.tx, want.tx, "tx");
        ExpectSameBits(got.ty, want.ty, "ty");
        EXPECT_EQ(spy->alphas[0], 0.25);
        EXPECT_EQ(render.matrixDepth(), 1);
        EXPECT_EQ(kestrel::ColorStack::Instance().depth(), 1u);
        for (kestrel::NumberLayer* layer : layers)
            layer->freeze();
        part.reset();
    }
    render.popMatrix();
    kestrel::ColorStack::Instance().clear();
}

}  // namespace
}  // namespace match3
