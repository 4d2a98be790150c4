// What the sausage connectors of the dogs' level draw, through the recording pictures: one
// piece per joint between shown links and one per link whose neighbour is not shown; a piece
// stays on its cell edge whatever the sausage's scale, its length divided by that scale, and
// a sausage flattened to nothing on the connector's axis draws no piece (the division would
// leave no finite place for it). A dog draws its idle picture only without an animation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fx/props/PropTransform2D.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/tile/dog/DogSausageObject.h"
#include "match3/level/cover/CoverLayer.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Draws = std::vector<kestrel::testing::RecordingPictures::Draw>;

class DogSausageDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.recordedPictures = {"GameField.CoverSausage_connection", "GameField.CoverDog"};
        harness.start();
        harness.camera().setMinFieldSize(8, 8);
        harness.loadLevel(GEMVALE_TEST_DATA "/levels/views-dogs.match3");
        harness.step(0);
        harness.step(0);
    }
    // The draws of the symbol in the next frame.
    Draws frame(const std::string& symbol = "GameField.CoverSausage_connection") {
        harness.step(0);
        harness.renderView();
        Draws drawn;
        for (const auto& d : harness.pictures().take())
            if (d.symbol == symbol)
                drawn.push_back(d);
        return drawn;
    }
    DogSausageObject* linkAt(int32_t row, int32_t column) {
        EngineCell* cell = harness.field().cells().getVisibleCell(row, column);
        Cover* cover = cell ? cell->covers.find(CoverLayer::SausageHorizontal) : nullptr;
        return cover ? dynamic_cast<DogSausageObject*>(
                           harness.field().cells().getObjectMapping(*cover))
                     : nullptr;
    }

    FieldHarness harness;
};

TEST_F(DogSausageDrawTest, APieceKeepsToItsEdgeAndGoesWithTheScaleOfItsAxis) {
    const Draws rest = frame();
    // The joints (1, 0)-(1, 1), (1, 1)-(1, 2), (1, 4)-(1, 5) and (5, 5)-(6, 5), and the
    // cut piece of (6, 5) toward the link outside the loaded rows.
    ASSERT_EQ(rest.size(), 5u);
    DogSausageObject* link = linkAt(1, 1);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->connectorFront()->visible());

    const auto at = [](const Draws& draws, double tx, double ty) -> const Draws::value_type* {
        for (const auto& d : draws)
            if (std::abs(d.tx - tx) < 1e-6 && std::abs(d.ty - ty) < 1e-6)
                return &d;
        return nullptr;
    };
    link->containerTransform()->scaleX.setBase(0.5);
    const Draws half = frame();
    ASSERT_EQ(half.size(), rest.size());
    int changed = 0;
    for (const auto& d : rest) {
        const auto* now = at(half, d.tx, d.ty);
        ASSERT_NE(now, nullptr) << "every piece stays on its edge: " << d.line();
        if (std::abs(now->a - d.a) > 1e-9) {
            EXPECT_NEAR(now->a, 2 * d.a, 1e-9) << "the length is divided by the scale";
            ++changed;
        }
    }
    EXPECT_EQ(changed, 1);

    for (double flat : {0.0, 1e-7}) {
        link->containerTransform()->scaleX.setBase(flat);
        const Draws gone = frame();
        EXPECT_EQ(gone.size(), rest.size() - 1) << flat;
        for (const auto& d : gone)
            for (double v : {d.a, d.b, d.c, d.d, d.tx, d.ty})
                EXPECT_TRUE(std::isfinite(v)) << d.line();
    }
    link->containerTransform()->scaleX.setBase(1);
    EXPECT_EQ(frame().size(), rest.size());
}

// The idle picture shows while a dog has no animation, so once for each of the two dogs; a dog
// that opens its mouth shows its animation instead until it is idle again.
TEST_F(DogSausageDrawTest, ADogDrawsItsIdlePictureOnlyWithoutAnAnimation) {
    EXPECT_EQ(frame("GameField.CoverDog").size(), 2u);
    EngineCell* cell = harness.field().cells().getVisibleCell(1, 3);
    ASSERT_NE(cell, nullptr);
    auto* dog = dynamic_cast<DogObject*>(
        harness.field().cells().getObjectMapping(*cell->covers.find(CoverLayer::SausageDog)));
    ASSERT_NE(dog, nullptr);
    dog->openMouth(true);
    EXPECT_EQ(frame("GameField.CoverDog").size(), 1u);
    for (int i = 0; i < 4; ++i)
        dog->update(1);
    EXPECT_EQ(dog->state(), DogObject::StateIdle);
    EXPECT_EQ(frame("GameField.CoverDog").size(), 2u);
}

}  // namespace
}  // namespace match3
