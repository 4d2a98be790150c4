// A fall that breaks a slot rule of its cells stops the engine before it changes anything: the
// chip stays bound to its own cell, no other cell holds it and no fall event is left behind,
// so the reset that follows the failure disposes every chip once.

#include <gtest/gtest.h>

#include <functional>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"

using namespace match3;
using namespace match3::testing;

namespace {

NormalChip* chipIn(ChipRig& rig, int32_t row) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(0));
    rig.cell(row, 0)->putChip(rig.field, chip);
    return chip;
}

struct Case {
    const char* message;
    // Sets the board up and returns the chip whose fall into the target row must fail.
    std::function<NormalChip*(ChipRig&)> setUp;
    int32_t from, to;
};

TEST(FallStartTest, AFallThatBreaksASlotRuleChangesNothing) {
    const Case cases[] = {
        // The target row already owns a chip.
        {"incoming chip must not be set",
         [](ChipRig& rig) {
             chipIn(rig, 2);
             return chipIn(rig, 1);
         },
         1, 2},
        // The chip owns row 2 while the chip before it has not left the row yet.
        {"outgoing chip must not be set",
         [](ChipRig& rig) {
             NormalChip* leaving = chipIn(rig, 2);
             leaving->startFall(rig.field, *rig.cell(3, 0));
             NormalChip* early = NormalChip::Make(rig.field);
             rig.cell(2, 0)->setIncomingChip(early);
             early->putInto(rig.field, *rig.cell(2, 0));
             return early;
         },
         2, 0},
    };
    for (const Case& c : cases) {
        ChipRig rig(4, 1);
        NormalChip* chip = c.setUp(rig);
        EngineCell* from = rig.cell(c.from, 0);
        EngineCell* to = rig.cell(c.to, 0);
        Chip* const before[] = {from->incomingChip, from->currentChip, from->outgoingChip(),
                                to->incomingChip,   to->currentChip,   to->outgoingChip()};
        try {
            chip->startFall(rig.field, *to);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EngineInternalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        Chip* const after[] = {from->incomingChip, from->currentChip, from->outgoingChip(),
                               to->incomingChip,   to->currentChip,   to->outgoingChip()};
        for (size_t i = 0; i < std::size(before); ++i)
            EXPECT_EQ(after[i], before[i]) << c.message << ": slot " << i;
        EXPECT_EQ(chip->targetCell, from) << c.message;
        EXPECT_EQ(chip->sourceCell, nullptr) << c.message;
        EXPECT_FALSE(chip->isFalling()) << c.message;
        EXPECT_EQ(chip->firstEvent, nullptr) << c.message << ": no fall event made";
    }
}

}  // namespace
