// Triple blockers drawn on llvmpipe over the board store's numbered pictures: the second-layer
// picture on a vertical border unturned and on a horizontal one turned by a quarter turn, the
// third-layer picture on a horizontal border, nothing above a blocker that lost both extra
// layers, and a clone of a horizontal blocker of the network drawn isolated in a wrapper at its
// own place. The base pieces are not drawn yet. The frame is compared with the image checked in
// as tests/data/field-views/triple-blockers.png; GEMVALE_WRITE_GOLDEN=1 writes it anew (look at
// it before committing).

#include <gtest/gtest.h>

#include <cstdlib>

#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

constexpr double kLeft = -20;
constexpr double kTop = -80;
constexpr int kWidth = 560;
constexpr int kHeight = 400;

class TripleBlockerGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(kWidth, kHeight);
        harness.start();
    }

    TripleBlockerObject& blocker(int32_t row, int32_t column, bool vertical, int32_t level) {
        BorderTileRenderer& tiles = harness.field().plates.triplePlateTiles;
        TripleBlockerObject* object = TripleBlockerObject::Make(
            tiles, *TripleBlockerView::Make(tiles, vertical ? Side::Right : Side::Bottom, level));
        harness.field().addObject(*object);
        object->placeAtBorderPosition(row, column, vertical);
        return *object;
    }

    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(TripleBlockerGpuTest, LayersAreTurnedOnHorizontalBordersAndACloneIsDrawnAlone) {
    blocker(0, 0, true, 1);
    blocker(0, 2, false, 1);
    TripleBlockerObject& third = blocker(0, 4, false, 2);
    TripleBlockerView* worn = blocker(2, 0, true, 2).tripleView();
    worn->decreaseLevel();
    worn->decreaseLevel();
    auto wrapper = kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&harness.field(),
                                                                        third.view()->clone());
    wrapper->transform().setX(342);
    wrapper->transform().setY(228);
    harness.field().content().appendChild(wrapper.get());
    harness.step(0);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-views/triple-blockers"));
    wrapper->dispose();
}

}  // namespace
}  // namespace match3
