// Snake pieces: the object the board makes for a piece, its picture's orientation and the
// head's upright eyes, stripes lit at once for a piece streamed in with them, stripes lit one
// by one (never more than the two a piece has), their orientation and layer, the explosion's
// glow per stripe, and the stripes leaving with the piece.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "match3/game/field/cover/SnakePieceView.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "math/Point2D.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using namespace destruction_test;

// Values within 1e-9 of zero count as "0", so the rounding left by a quarter turn (the cosine of
// 90 degrees comes out near 6e-17 in doubles) can't pass for a sign.
std::string Sign(double value) {
    return value > 1e-9 ? "+" : value < -1e-9 ? "-" : "0";
}

// A picture that notes its name and the signs of its matrix's a b c d when drawn.
class Probe final : public kestrel::DisplayObject {
public:
    // The log is borrowed, not owned, and grows on each draw, so the list must outlive the last
    // render that can still reach the probe.
    Probe(std::string name, Lines* log) : name_(std::move(name)), log_(log) {}
    void doOwnRender(kestrel::Render2D& render) override {
        const kestrel::Matrix2D& m = render.getCurrentMatrix();
        log_->push_back(name_ + " " + Sign(m.a) + Sign(m.b) + Sign(m.c) + Sign(m.d));
    }

private:
    std::string name_;
    Lines* log_;
};

class SnakePieceObjectTest : public DestructionFixture {
protected:
    // Has the board show a new cover and returns the object the field mapped to it. The cast also
    // checks the kind of object, since a cover mapped to some other class gives null here. Without
    // the last argument the piece starts with no lit stripe.
    SnakePieceObject& piece(int32_t type, bool mirror, bool flip, const Direction& direction,
                            int32_t stripes = 0) {
        auto& cover =
            shownCover(CoverSnakePiece::Make(board->field, type, mirror, flip, direction, stripes));
        auto* object = dynamic_cast<SnakePieceObject*>(field().cells().getObjectMapping(cover));
        EXPECT_NE(object, nullptr);
        return *object;
    }
};

TEST_F(SnakePieceObjectTest, APieceStreamedInWithLitStripesShowsThemWithoutEffects) {
    // Drops what was recorded before the piece is made, so that the check at the end speaks only
    // of effects caused by streaming it in.
    takeEffects();
    SnakePieceObject& object =
        piece(CoverSnakePiece::TYPE_BODY, true, false, Direction::Vertical, 2);
    EXPECT_EQ(object.className(), "match3::SnakePieceObject");
    SnakePieceView* view = object.snakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sortLayer(), SortLayer::CoverSnake);
    EXPECT_EQ(view->type(), CoverSnakePiece::TYPE_BODY);
    EXPECT_TRUE(view->mirror());
    EXPECT_FALSE(view->flip());
    EXPECT_TRUE(view->vertical());
    ASSERT_EQ(object.stripes().size(), 2u);
    for (EffectObject* stripe : object.stripes()) {
        EXPECT_EQ(stripe->field(), &field());
        EXPECT_EQ(stripe->getAttachType(), EffectObject::ATTACH_TYPE_VIEW);
        // Each stripe repeats the orientation of the piece: mirror becomes an x scale of -1, no
        // flip leaves the y scale at 1, and vertical becomes a turn of 90 degrees.
        EXPECT_EQ(stripe->viewTransform()->scaleX.base(), -1);
        EXPECT_EQ(stripe->viewTransform()->scaleY.base(), 1);
        EXPECT_EQ(stripe->viewTransform()->angle.base(), 90);
    }
    EXPECT_TRUE(takeEffects().empty()) << "no appear effect";
}

TEST_F(SnakePieceObjectTest, StripesLightOneByOneAndNeverMoreThanTwo) {
    SnakePieceObject& object =
        piece(CoverSnakePiece::TYPE_TAIL, false, true, Direction::Horizontal);
    EXPECT_TRUE(object.stripes().empty());
    // The argument is the number of stripes that should be lit in total, not how many to add. With
    // none present, 0 asks for nothing and gives null.
    EXPECT_EQ(object.onLightUp(0), nullptr);
    EffectObject* first = object.onLightUp(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(object.stripes(), (std::vector<EffectObject*>{first}));
    // The other half of the orientation: flip without mirror negates the y scale, and a horizontal
    // piece isn't turned.
    EXPECT_EQ(first->viewTransform()->scaleY.base(), -1);
    EXPECT_EQ(first->viewTransform()->angle.base(), 0);
    EXPECT_EQ(object.onLightUp(1), nullptr) << "a count not above the stripes present";
    // The capture has to exist before the next call, because the warning is logged during it.
    testing_support::LogCapture capture;
    // A count of 5 is cut to 2, and one stripe is already lit, so a single call adds exactly one
    // effect and returns it.
    EffectObject* second = object.onLightUp(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(object.stripes().size(), 2u) << "a piece has two stripes";
    EXPECT_EQ(object.onLightUp(7), nullptr);
    // Looks for the one expected text among all captured warnings, so further warnings, such as
    // one for the count of 7, don't disturb the test.
    bool warned = false;
    for (const auto& line : capture.at("warning"))
        warned = warned || line.text == "a snake piece lit with 5 stripes shows its 2";
    EXPECT_TRUE(warned);
}

TEST_F(SnakePieceObjectTest, StripeSuffixesFollowThePieceType) {
    struct Case {
        int32_t type;
        const char* first;
        const char* second;
    };
    // Types 1 and 2 share the suffix of stripe 0, and only stripe 1 tells them apart. Type 0
    // counts down, from "tail2" to "tail1".
    const Case cases[] = {{0, "tail2", "tail1"}, {1, "middle", "body"}, {2, "middle", "head"}};
    for (const Case& c : cases) {
        // Compares the characters. EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(SnakePieceObject::StripeSuffix(c.type, 0), c.first);
        EXPECT_STREQ(SnakePieceObject::StripeSuffix(c.type, 1), c.second);
    }
}

TEST_F(SnakePieceObjectTest, TheExplosionGlowsOncePerStripeAndTheStripesLeaveWithThePiece) {
    SnakePieceObject& object =
        piece(CoverSnakePiece::TYPE_HEAD, false, false, Direction::Horizontal, 2);
    // The watchers are made while the stripes are still on the field. Once the piece is removed,
    // the pointers taken from stripes() must not be used again.
    std::vector<std::unique_ptr<Gone>> stripes;
    for (EffectObject* stripe : object.stripes())
        stripes.push_back(std::make_unique<Gone>(*stripe));
    // Counting relative to this value keeps the test independent of the other objects on the
    // field: two lit stripes must add exactly two glows.
    const size_t before = field().objectCount();
    object.stripes_glow_explode();
    EXPECT_EQ(field().objectCount(), before + 2);
    field().removeObject(object);
    for (const auto& gone : stripes)
        EXPECT_TRUE(gone->gone());
}

TEST_F(SnakePieceObjectTest, AMirroredVerticalHeadDrawsItsEyesUprightAtTheTurnedPoint) {
    kestrel::Point2D eyes;
    // Mirroring and then turning by 90 degrees takes (x, y) to (-x, y) and on to (-y, -x), so the
    // expected (28.5, -30) is where the point (30, -28.5) lands.
    SnakePieceView::Orientation(true, false, true)
        .transformPoint(SnakePieceView::EyesX, SnakePieceView::EyesY, eyes);
    EXPECT_DOUBLE_EQ(eyes.x, 28.5);
    EXPECT_DOUBLE_EQ(eyes.y, -30);
    Lines drawn;
    GameFieldResources& r = harness.resources();
    // The probes replace the pictures before piece() makes the view, so that the view draws them.
    r.snake_head = kestrel::DisplayObject::Make<Probe>("head", &drawn);
    r.snake_eyes = kestrel::DisplayObject::Make<Probe>("eyes", &drawn);
    piece(CoverSnakePiece::TYPE_HEAD, true, false, Direction::Vertical);
    // An update of zero length, so no animation time passes before the picture is drawn.
    field().update(0);
    harness.renderView();
    // The head turned (x to y, mirrored), the eyes not.
    EXPECT_EQ(drawn, (Lines{"head 0--0", "eyes +00+"}));
}

}  // namespace
}  // namespace match3
