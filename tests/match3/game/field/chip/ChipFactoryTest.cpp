/*
 * Checks the path from an engine chip to its picture on the board: eleven chips are built one at a
 * time, each is summed up as a ChipLook, and a board object is then made from it. Along the way
 * the look is compared with a table and the takes from the pools are counted. A take count read
 * just before the object is made separates the presenter's takes from the engine's. The engine
 * chip is inspected again afterwards to show that its state stayed as it was.
 */
#include "match3/game/field/chip/ChipFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "fx/props/PropTransform2D.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/object/PropTransform2DObject.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using Kind = ChipLook::Kind;

// The objects the chip pools, the chip view pools and the field objects' transform pools
// handed out since the mark.
int32_t TakenFromOwnPools(uint64_t mark) {
    int32_t taken = 0;
    // The pointers are ignored, as just the number of takes matters; one counter runs through the
    // calls below, so the result is their sum.
    auto count = [&](const void*) { ++taken; };
    kestrel::FreeList<SimpleChipObject>::Shared().takenSince(mark, count);
    kestrel::FreeList<ChipViewNormal>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewBomb>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewLine>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewMine>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewDiamond>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewOmni>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewTint>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewEgg>::Immortal().takenSince(mark, count);
    kestrel::FreeList<ChipViewCookie>::Immortal().takenSince(mark, count);
    kestrel::FreeList<kestrel::PropTransform2D>::Immortal().takenSince(mark, count);
    kestrel::FreeList<PropTransform2DObject>::Immortal().takenSince(mark, count);
    return taken;
}

// The look is read from the engine chip, which keeps its colour and its fish mark: the
// presenter never writes engine state to build a picture.
TEST(ChipFactoryTest, TheLookOfAnEngineChipIsReadWithoutChangingIt) {
    testing::AsciiBoard board(". .");
    Field& field = board.field;
    auto slot = [&](int32_t i) { return board.engine.colors().atIndex(i); };
    struct Case {
        const char* name;
        // A function rather than a chip, so that each chip is made inside the loop and disposed of
        // before the next one exists.
        std::function<Chip*()> make;
        Kind kind;
        int32_t slot;  // -1: no colour
        bool fishy;
        int32_t level;
    };
    // Chips without a colour are expected to give null, so a null here would make a lost colour
    // look like a correct answer.
    ASSERT_NE(slot(0)->visualColor, nullptr);
    const Case cases[] = {
        {"normal", [&] { return NormalChip::Make(field)->withColor(slot(0)); }, Kind::Normal, 0,
         false, 0},
        {"fish", [&] { return NormalChip::Make(field)->withColor(slot(2))->makeFishy(); },
         Kind::Normal, 2, true, 0},
        {"bomb", [&] { return BombChip::Make(field)->withColor(slot(1)); }, Kind::Bomb, 1, false,
         0},
        {"line across",
         [&] { return LineChip::Make(field, Direction::Horizontal)->withColor(slot(3)); },
         Kind::LineHorizontal, 3, false, 0},
        {"line down",
         [&] { return LineChip::Make(field, Direction::Vertical)->withColor(slot(4)); },
         Kind::LineVertical, 4, false, 0},
        {"mine", [&] { return MineChip::Make(field)->withColor(slot(5)); }, Kind::Mine, 5, false,
         0},
        {"omni", [&] { return OmniChip::Make(field)->makeFishy(); }, Kind::Omni, -1, true, 0},
        {"tint", [&] { return TintChip::Make(field)->withColor(slot(1)); }, Kind::Tint, 1, false,
         0},
        {"egg", [&] { return EngineChipEgg::Make(field, 3, 0, 0); }, Kind::Egg, -1, false, 3},
        {"cookie", [&] { return CookieChip::Make(field, 2); }, Kind::Cookie, -1, false, 2},
        {"diamond", [&] { return DiamondChip::Make(field); }, Kind::Diamond, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip* chip = c.make();
        // Kept before the look is read and the object is made, for the comparison after both.
        const EngineColor* colour = chip->getColor();
        const ChipLook look = ChipLook::Of(*chip);
        EXPECT_EQ(look.kind, c.kind);
        // A slot of -1 expects null; the bomb's slot 1 expects the visual colour of the engine
        // colour at index 1.
        EXPECT_EQ(look.color, c.slot < 0 ? nullptr : slot(c.slot)->visualColor);
        EXPECT_EQ(look.fishy, c.fishy);
        EXPECT_EQ(look.level, c.level);
        // Must be read after make(), or takes for the engine chip itself would be counted too.
        const uint64_t mark = kestrel::FreeListSlots::takeCount();
        ChipObject* object = ChipFactory::createChipFromEngineChip(nullptr, *chip);
        // Every take since the mark is the object, its view or its two transforms: nothing
        // comes from the engine's pools.
        EXPECT_EQ(kestrel::FreeListSlots::takeCount() - mark, 4u);
        // Read together with the total above: four takes in all and four from the listed pools
        // leave none for another pool.
        EXPECT_EQ(TakenFromOwnPools(mark), 4);
        // An omni, egg or cookie object is expected to report no colour whatever its look holds; a
        // diamond takes the other branch, where its look's colour is null as well.
        EXPECT_EQ(object->getColor(),
                  c.kind == Kind::Omni || c.kind == Kind::Egg || c.kind == Kind::Cookie
                      ? nullptr
                      : look.color);
        EXPECT_EQ(chip->getColor(), colour);
        // The fish mark is a member of MundaneChip, so chips of other types skip this check and
        // rely on look.fishy above.
        if (const auto* mundane = dynamic_cast<const MundaneChip*>(chip)) {
            EXPECT_EQ(mundane->fishy, c.fishy);
        }
        object->dispose();
        chip->dispose();
    }
}

}  // namespace
}  // namespace match3
