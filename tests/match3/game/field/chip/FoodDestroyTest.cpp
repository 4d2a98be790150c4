// A destroyed food chip leaves as eaten when a character ate it or a score flew from it.

#include <gtest/gtest.h>

#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"

namespace match3 {
namespace {

using namespace destruction_test;

// Sends food chips through the field's destruction report and reads back the effect each one
// started. The two flags are set directly on the chip's field object, and the report is then made
// inside a match event with the same reason in each case, so only the flags can change the effect.
class FoodDestroyTest : public DestructionFixture {};

TEST_F(FoodDestroyTest, AFoodLeavesAsEatenWhenEatenOrScored) {
    struct Case {
        bool eaten, scored;
        const char* effect;
    };
    const Case cases[] = {{false, false, "FoodDestroy"},
                          {true, false, "FoodDestroyEaten"},
                          {false, true, "FoodDestroyEaten"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Chip& chip = shownChip(FoodChip::Make(board->field, 0));
        auto* food = dynamic_cast<FoodChipObject*>(objectOf(chip));
        ASSERT_NE(food, nullptr);
        // Both flags are assigned in each case, so no value from the case before can decide the
        // effect.
        food->eaten = c.eaten;
        food->added_to_score = c.scored;
        within(EventContext::MATCH, nullptr, &normal(),
               [&] { field().onChipDestroyed(&chip, &ChipDestroyReason::Match); });
        EXPECT_EQ(takeEffects(), (Lines{c.effect}));
    }
}

}  // namespace
}  // namespace match3
