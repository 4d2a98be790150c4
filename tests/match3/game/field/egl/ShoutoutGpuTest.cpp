// The "WellDone" shoutout of the board store on llvmpipe, over the board of the field-board
// level in the field widget: the built-in title ("Well done!") above the built-in score
// ("Your score: 0", through put_game_score), each a label over its shadow with a white glow,
// drawn at 1.6875 times their size around the middle of the widget, a few frames into the
// shoutout, the platform random source a fixed sequence. Compared with
// tests/data/shoutouts/well-done.png; GEMVALE_WRITE_GOLDEN=1 writes it anew (look at it before
// committing).

#include <gtest/gtest.h>

#include <cstdlib>

#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/shoutout/ShoutoutTexts.h"
#include "render/Bitmap.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-board.match3";

TEST(ShoutoutGpuTest, WellDoneShowsTheTitleAndTheScoreOverTheBoard) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The board's sparkles draw from the platform random source.
    const kestrel::testing::SequenceRandom random(kestrel::testing::SequenceRandom::Golden(61));
    testsupport::FieldHarness harness(testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(Level);
    harness.step(0);
    testsupport::ShoutoutTexts texts;
    harness.field().setInteractive(true);
    ASSERT_TRUE(harness.field().shoutouts().startShoutout("WellDone"));
    harness.run(0.25, 1.0 / 60);
    ASSERT_TRUE(harness.field().shoutouts().isBlocking());
    const kestrel::Bitmap shot = harness.drawView();
    EXPECT_TRUE(testsupport::MatchesFieldGolden(shot, "shoutouts/well-done"));
}

}  // namespace
}  // namespace match3
