/*
 * Turns level templates and saved records into covers, choosing the concrete class by id. Import
 * compares the template's id with six level ids, makes one cover and wraps it in a one-node list;
 * on another id it returns false and leaves `out` untouched. Cats baskets need an extra step,
 * because their colourless slots are rolled through RollColor against a growing group of colours
 * to avoid. AddSnapshotKinds serves the same kinds on loading, under five saved ids, as both
 * butterflies share one.
 */
#include "match3/engine/field/cover/GardenStoneSnakeKinds.h"

#include <string_view>

#include "match3/engine/ColorSet.h"
#include "match3/engine/Colorizer.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "utils/VectorSort.h"

namespace match3 {

namespace {

// Works in two passes so that a rolled cat avoids the fixed ones wherever they stand. With a
// colourless slot 0 and a red slot 1, the first pass puts super and red in the group, and only
// then is slot 0 rolled.
CoverCatsBusket* importBasket(Field& field, const CoverTemplate& cover, EngineCell& cell) {
    const auto* data = dynamic_cast<const CoverDataCatsBusket*>(cover.data);
    // Without a record every cat is rolled; a record's missing slots hold no cat.
    auto slotColor = [data](size_t slot) -> const Color* {
        if (!data)
            return &Color::Colorless;
        return slot < data->colors().size() ? data->colors()[slot] : nullptr;
    };
    ColorSet& colors = field.engine().colors();
    static std::vector<EngineColor*> group;
    static std::vector<EngineColor*> mapping;
    // The vectors are static and keep their contents between calls, so both are cleared before
    // use.
    group.clear();
    mapping.clear();
    group.push_back(colors.getSuperColor());
    bool allRolled = true;
    for (size_t slot = 0; slot < CoverCatsBusket::NumCats; ++slot) {
        const Color* c = slotColor(slot);
        // Colorless is recognised by its address and asks for a roll, while null means an empty
        // slot, which also counts as not rolled.
        if (c != &Color::Colorless)
            allRolled = false;
        if (c && c != &Color::Colorless)
            group.push_back(colors.translate(*c));
    }
    for (size_t slot = 0; slot < CoverCatsBusket::NumCats; ++slot) {
        const Color* c = slotColor(slot);
        EngineColor* got = nullptr;
        if (c == &Color::Colorless)
            got = GardenStoneSnakeKinds::RollColor(field, group, cell);
        else if (c)
            got = colors.translate(*c);
        // A cat joins the group so that later rolls avoid it too. An empty slot still adds a null
        // to the mapping, which keeps the slot numbers aligned.
        if (got)
            group.push_back(got);
        mapping.push_back(got);
    }
    // Only a fully rolled basket is sorted, after the last draw; with a fixed or empty slot,
    // sorting would move cats out of the slots the level gave them.
    if (allRolled)
        kestrel::VectorSort::Sort(mapping, EngineColor::CompareVisual);
    CoverCatsBusket* basket = CoverCatsBusket::Make(field);
    for (size_t slot = 0; slot < CoverCatsBusket::NumCats; ++slot)
        basket->insertColor(static_cast<int32_t>(slot), mapping[slot]);
    return basket;
}

}  // namespace

EngineColor* GardenStoneSnakeKinds::RollColor(Field& field, const std::vector<EngineColor*>& group,
                                              EngineCell& cell) {
    // When the restricted draw yields nothing, the fallback is not given the group, so it can
    // repeat a colour.
    if (EngineColor* color = field.colorizer().takeColorForCellWithRestricted(cell, group, false))
        return color;
    return field.colorizer().takeNormalColorForCell(cell);
}

bool GardenStoneSnakeKinds::Import(Field& field, const CoverTemplate& cover, EngineCell& cell,
                                   CoverSpawnList*& out) {
    // The casts below are unchecked, so each id must belong to the template class its branch
    // names.
    const std::string& id = cover.type->id();
    Cover* made = nullptr;
    if (id == CoverType::ID_GARDEN) {
        const auto& garden = static_cast<const CoverTypeGarden&>(*cover.type);
        made = CoverGarden::Make(field, garden.color(), garden.flower());
    } else if (id == CoverType::ID_CATSBUSKET) {
        made = importBasket(field, cover, cell);
    } else if (id == CoverType::ID_REDBUTTERFLY || id == CoverType::ID_VIOLETBUTTERFLY) {
        const int32_t type = id == CoverType::ID_REDBUTTERFLY
                                 ? CoverButterfly::TYPE_REDBUTTERFLY
                                 : CoverButterfly::TYPE_VIOLETBUTTERFLY;
        made = CoverButterfly::Make(field, type,
                                    static_cast<const CoverTypeBlocker&>(*cover.type).level());
    } else if (id == CoverType::ID_SNAKE) {
        const auto& snake = static_cast<const CoverTypeSnake&>(*cover.type);
        made = CoverSnakePiece::Make(field, snake.type(), snake.mirror(), snake.flip(),
                                     snake.direction(), snake.stripes());
    } else if (id == CoverType::ID_COLOREDSTONE) {
        const auto& stone = static_cast<const CoverTypeColoredStone&>(*cover.type);
        made = CoverColoredStone::Make(field, field.engine().colors().translate(stone.color()),
                                       stone.level());
    } else {
        return false;
    }
    out = CoverSpawnList::Create(nullptr, made, &cell);
    return true;
}

// The saved ids come from the cover classes and not from CoverType. A new kind needs its reader
// here as well as its branch in Import.
void GardenStoneSnakeKinds::AddSnapshotKinds(PieceFactoryTable<Cover>& kinds) {
    kinds.add(CoverGarden::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverGarden::Read(field, archive);
    });
    kinds.add(CoverColoredStone::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverColoredStone::Read(field, archive);
    });
    kinds.add(CoverButterfly::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverButterfly::Read(field, archive);
    });
    kinds.add(CoverSnakePiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverSnakePiece::Read(field, archive);
    });
    kinds.add(CoverCatsBusket::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverCatsBusket::Read(field, archive);
    });
}

}  // namespace match3
