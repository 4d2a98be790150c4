// The recording picture double over the board store: a recorded picture notes the renderer's
// matrix and colour at its draw and still draws as the sprite it stands for; a field's chip
// notes the matrix its view is drawn with.

#include "support/RecordingPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/render/Render2D.h"
#include "display/sprite/SpriteInstance.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Color.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using Draw = kestrel::testing::RecordingPictures::Draw;

TEST(RecordingPicturesTest, APictureNotesTheMatrixAlphaAndBlendItIsDrawnWith) {
    testsupport::FieldHarness harness;
    harness.load();
    kestrel::DisplayCollection& symbols = *harness.context().display();
    const auto original = symbols.findTemplate("GameField.ChipRegular_Red");
    EXPECT_EQ(harness.pictures().install(symbols, {"GameField.ChipRegular_", "GameField.Effects."}),
              Color::Exacts.size())
        << "the regular chips' sprites, not the particle effects";
    auto recorded = symbols.create("GameField.ChipRegular_Red");
    auto plain = symbols.create("GameField.ChipBomb_Red");
    auto effect = symbols.create("GameField.Effects.ChipDestroy");

    // The stand-in is still a sprite instance of the symbol's own template.
    auto* sprite = dynamic_cast<kestrel::SpriteInstance*>(recorded.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTemplate(), original);
    EXPECT_EQ(dynamic_cast<kestrel::SpriteInstance*>(effect.get()), nullptr)
        << "a particle effect is left as it is";

    kestrel::Render2D& render = harness.scene().renderer();
    harness.context().render_device().begin();
    ASSERT_TRUE(render.begin());
    render.setOrtho2D(0, 0, 800, 600);
    render.pushTransform(kestrel::Matrix2D(0.5, -2, 10, 2, 0.5, -20), 1, 0.5, 0.25, 0.5, 0);
    render.render(recorded.get());
    render.render(plain.get());
    render.pushColor(1, 1, 1, 0.5, 1);
    render.render(recorded.get());
    render.popColor();
    render.popTransform();
    render.render(recorded.get());
    render.end();
    harness.context().render_device().present();

    const std::vector<Draw> draws = harness.pictures().take();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].line(), "GameField.ChipRegular_Red 0.5 -2 2 0.5 10 -20 0.5 0");
    EXPECT_EQ(draws[0].green, 0.5);
    EXPECT_EQ(draws[0].blue, 0.25);
    EXPECT_EQ(draws[1].line(), "GameField.ChipRegular_Red 0.5 -2 2 0.5 10 -20 0.25 0")
        << "alpha and blend are those of the whole colour stack";
    EXPECT_EQ(draws[2].line(), "GameField.ChipRegular_Red 1 0 0 1 0 0 1 1");
    EXPECT_TRUE(harness.pictures().take().empty()) << "take empties the list";
}

// A chip's picture is drawn with the matrix and alpha the view container's draw list gives
// its view, seen through the camera's window.
TEST(RecordingPicturesTest, AFieldChipNotesTheMatrixOfItsView) {
    testsupport::FieldHarness harness;
    harness.recordedPictures = {"GameField.ChipRegular_"};
    harness.start();
    ChipObject* object =
        ChipFactory::createChipFromLook(ChipLook{ChipLook::Kind::Normal, &Color::Blue, false, 0});
    harness.field().addObject(*object);
    object->placeAtPosition(100, 50);
    object->containerTransform()->scaleX.setBase(2);
    object->containerTransform()->angle.setBase(90);
    object->viewTransform()->alpha.setBase(0.5);
    harness.step(0);
    const auto frame = harness.frame();
    ASSERT_EQ(frame.size(), 1u);
    harness.renderView();
    const std::vector<Draw> draws = harness.pictures().take();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].symbol, "GameField.ChipRegular_Blue");
    // The content node maps world pixels to the view's; the view is drawn at the stage's origin.
    const kestrel::Matrix2D& window = harness.view().content().getGlobalTransform();
    const double* m = frame[0].matrix;
    kestrel::Matrix2D expected;
    window.append(kestrel::Matrix2D(m[0], m[1], m[4], m[2], m[3], m[5]), expected);
    const double want[6] = {expected.a, expected.b,  expected.c,
                            expected.d, expected.tx, expected.ty};
    const double drawn[6] = {draws[0].a, draws[0].b,  draws[0].c,
                             draws[0].d, draws[0].tx, draws[0].ty};
    EXPECT_NE(window.a, 1) << "the camera scales the board";
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(drawn[k], want[k], 1e-9) << k;
    EXPECT_DOUBLE_EQ(draws[0].alpha, frame[0].alpha);
}

}  // namespace
}  // namespace match3
