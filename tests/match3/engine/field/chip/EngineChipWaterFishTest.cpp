/*
 * Checks the water fish chip from three sides: the liquid it raises when destroyed, its behaviour
 * as a coloured chip, and the colour it gets on import. The liquid test looks into the engine's
 * event queue for increases still waiting to run, so it stops the clock before they are due. The
 * import test follows the importer's sequence of begin, import, placement and end, and reads the
 * colour only after the end.
 */
#include "match3/engine/field/chip/EngineChipWaterFish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/event/EventField.h"
#include "match3/engine/event/EventNode.h"
#include "match3/engine/event/EventQueue.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipSnapshot.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/generator/SpecialGeneratorType.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The ticks of the queued liquid increases, in order.
std::vector<int32_t> liquidIncreases(Match3Engine& engine) {
    std::vector<int32_t> ticks;
    // The queue hands out its nodes in no useful order, so the ticks are sorted before they are
    // compared.
    for (const EventNode* node : engine.queue().getEventsUnordered()) {
        const auto* event = dynamic_cast<const EventField*>(node->event());
        if (event && event->kind == EventField::LiquidIncrease)
            ticks.push_back(node->timestamp);
    }
    std::sort(ticks.begin(), ticks.end());
    return ticks;
}

// Places a fish in row 0 with the colour of the given slot, coloured before it enters the cell.
EngineChipWaterFish* fishIn(PieceRig& rig, int32_t column, int32_t slot) {
    EngineChipWaterFish* fish = EngineChipWaterFish::Make(rig.field);
    fish->colorize(rig.engine.colors().atIndex(slot));
    rig.cell(0, column).putChip(rig.field, fish);
    return fish;
}

TEST(EngineChipWaterFishTest, EachDestroyedFishRaisesTheLiquidOnceAfterItsDelay) {
    PieceRig rig;
    const int32_t delay = rig.constants.LiquidIncreaseDelay;
    EngineChipWaterFish* first = fishIn(rig, 0, 1);
    EngineChipWaterFish* second = fishIn(rig, 2, 2);
    rig.at(100, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    rig.at(300, [&] {
        rig.hit(0, 2, HitSource::ID_LINE_ARROW, 2);
        // A second destruction of a leaving fish raises nothing more.
        first->destroy(rig.field, 0, nullptr);
    });
    // The clock stops right after the second hit because an increase that had already run would no
    // longer be in the queue; 100 + delay therefore has to lie beyond this point.
    rig.runUntil(301);
    EXPECT_EQ(liquidIncreases(rig.engine), (std::vector<int32_t>{100 + delay, 300 + delay}));
    // The flag on the fish records that its increase was raised.
    EXPECT_TRUE(first->spreadLiquid);
    EXPECT_TRUE(second->spreadLiquid);
    int bubbles = 0;
    for (const std::string& line : rig.listener.lines())
        bubbles += line.find("onBubbleIncreasesLiquid") != std::string::npos;
    EXPECT_EQ(bubbles, 2);
}

TEST(EngineChipWaterFishTest, ItPlaysAsARegularChipOfAnExactColour) {
    PieceRig rig;
    EngineChipWaterFish* fish = fishIn(rig, 1, 3);
    EXPECT_EQ(fish->getKind(), &ChipKind::Regular);
    EXPECT_TRUE(fish->canMatch());
    EXPECT_TRUE(fish->canSwap());
    // The argument decides the answer: a fish refuses the reshuffle with false and accepts it with
    // true.
    EXPECT_FALSE(fish->canReshuffle(false));
    EXPECT_TRUE(fish->canReshuffle(true));
    EXPECT_EQ(fish->willAcceptChocolate(), 1);
    // The super colour is refused because a fish carries one exact colour, a rule the import test
    // relies on too.
    EXPECT_FALSE(fish->willAcceptColor(rig.engine.colors().getSuperColor()));
    EXPECT_EQ(fish->countForGenerator(SpecialGeneratorType::WaterFish), 1);
    EXPECT_EQ(fish->countForGenerator(SpecialGeneratorType::Fish), 0);
    // The saved colour is the slot number, 3 as passed to fishIn, and nothing else is stored.
    EXPECT_EQ(savedKeys(*fish), R"({"color":3})");
    Chip* back = roundTrip(rig.engine, *fish);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getID(), "waterfish");
    EXPECT_EQ(back->getColor(), fish->getColor());
    // The restored chip was never put in a cell, so the test disposes of it itself.
    back->dispose();
}

TEST(EngineChipWaterFishTest, TheImportGivesTheLevelColourThePreviousExactOneOrARequest) {
    AsciiBoard board(". . .");
    ColorSet& colors = board.engine.colors();
    // One import: the colour in the level, the colour of the chip already in the cell (null for an
    // empty cell), and the result. A null expected colour accepts any exact colour.
    struct Case {
        const Color* levelColor;
        const EngineColor* previous;
        bool exactAfterImport;
        const EngineColor* expected;
    };
    const Case cases[] = {
        {&Color::Red, nullptr, true, colors.translate(Color::Red)},
        {&Color::Colorless, colors.atIndex(4), true, colors.atIndex(4)},
        // The super colour is no fish colour: the request picks an exact one.
        {&Color::Colorless, colors.getSuperColor(), true, nullptr},
        {&Color::Colorless, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        EngineCell& cell = *board.cell(0, 1);
        // The importer takes the previous colour from the chip in the cell, so that chip has to be
        // there before importChip runs.
        if (c.previous)
            cell.putChip(board.field, NormalChip::Make(board.field)->withColor(c.previous));
        LevelImporter& importer = LevelImporter::Instance();
        importer.beginImport(board.field);
        ChipTemplate* level = ChipTemplate::Make(ChipWaterFish::Get(*c.levelColor), nullptr);
        Chip* fish = importer.importChip(level, cell);
        level->dispose();
        // The old chip stays through the import to lend its colour and is removed only now, to
        // make room for the fish.
        if (Chip* old = cell.currentChip) {
            cell.extractChip(board.field);
            old->dispose();
        }
        cell.putChip(board.field, fish);
        // A colour request is settled by the time the import ends, with the fish already in its
        // cell; hence the colour checks come after this call.
        importer.endImport();
        ASSERT_NE(fish->getColor(), nullptr);
        EXPECT_TRUE(fish->getColor()->visualColor->is_exact());
        if (c.expected) {
            EXPECT_EQ(fish->getColor(), c.expected);
        }
        // Emptying the cell keeps this fish from serving as the previous chip of the next case,
        // which matters for the last one, where no chip may be there.
        cell.extractChip(board.field);
        fish->dispose();
    }
}

}  // namespace
