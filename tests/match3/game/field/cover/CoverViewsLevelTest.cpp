// The blocker board "views-covers" on the field over the board store: every blocker gets its
// object (plain blockers their blocker view with the cell's seed, aquariums and snake pieces
// their own objects, the finite aquarium its label), frames draw without a report, and the
// crafted variant's aquarium of 2^31 - 1 fish shows its count.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "display/text/Text.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

struct Shown {
    int32_t blockers = 0, aquariums = 0, snakes = 0, stripes = 0, wrongSeeds = 0;
    std::string fish;
};

Shown Walk(testsupport::FieldHarness& harness) {
    Shown shown;
    Field& f = harness.engine().field();
    for (int32_t r = 0; r < 12; ++r) {
        for (int32_t c = 0; c < 12; ++c) {
            const EngineCell* cell = f.getAnyCell(r, c);
            if (cell == nullptr)
                continue;
            for (Cover* cover = cell->covers.top; cover != nullptr; cover = cover->next) {
                CellLayerObject* object = harness.field().cells().getObjectMapping(*cover);
                if (object == nullptr)
                    continue;
                if (auto* view = dynamic_cast<CoverViewBlocker*>(object->view())) {
                    ++shown.blockers;
                    if (view->seed() != CoverViewBlocker::SeedOf(r, c))
                        ++shown.wrongSeeds;
                }
                if (auto* aquarium = dynamic_cast<AquariumObject*>(object)) {
                    ++shown.aquariums;
                    if (aquarium->labelText() != nullptr)
                        shown.fish = aquarium->labelText()->getText();
                }
                if (auto* snake = dynamic_cast<SnakePieceObject*>(object)) {
                    ++shown.snakes;
                    shown.stripes += static_cast<int32_t>(snake->stripes().size());
                }
            }
        }
    }
    return shown;
}

TEST(CoverViewsLevelTest, EveryCoverOfTheBoardGetsItsObjectAndFramesDrawCleanly) {
    struct Case {
        const char* level;
        int32_t stripes;
        const char* fish;
    };
    const Case cases[] = {{"views-covers", 2 + 1 + 1, "3"},
                          {"views-covers-bad", 2 + 1 + 1, "2147483647"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CrashHandler::clear();
        testsupport::FieldHarness harness;
        harness.start();
        harness.loadLevel(std::string(GEMVALE_TEST_DATA "/levels/") + c.level + ".match3");
        for (int i = 0; i < 3; ++i) {
            harness.step(1.0 / 60);
            harness.renderView();
        }
        const Shown shown = Walk(harness);
        // 5 stones, 3 statues, 2 bounds, gum, frozen, 6 + 2 honey, 3 bee honey, 4 + 4 fizz,
        // 12 stones in a row.
        EXPECT_EQ(shown.blockers, 5 + 3 + 2 + 1 + 1 + 8 + 3 + 8 + 12);
        EXPECT_EQ(shown.wrongSeeds, 0);
        EXPECT_EQ(shown.aquariums, 2);
        EXPECT_EQ(shown.fish, c.fish);
        EXPECT_EQ(shown.snakes, 9);
        EXPECT_EQ(shown.stripes, c.stripes);
        EXPECT_TRUE(CrashHandler::reports().empty());
    }
}

}  // namespace
}  // namespace match3
