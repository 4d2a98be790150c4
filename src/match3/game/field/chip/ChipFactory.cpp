#include "match3/game/field/chip/ChipFactory.h"

#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"

namespace match3 {

ChipObject* ChipFactory::createChipFromEngineChip(GameField* field, const Chip& chip,
                                                  const ChipObject::CellLookup* lookup) {
    return createChipFromLook(ChipLook::Of(chip), lookup, field);
}

ChipObject* ChipFactory::createChipFromLook(const ChipLook& look,
                                            const ChipObject::CellLookup* lookup,
                                            GameField* field) {
    ChipObject* object = nullptr;
    switch (look.kind) {
        case ChipLook::Kind::Food:
            object = FoodChipObject::MakeAtLevel(look.level);
            break;
        case ChipLook::Kind::Bird:
            object = SimpleChipObject::MakeWithView(*ChipViewBird::Make(look.state));
            break;
        default:
            object = SimpleChipObject::Make(field, look);
            break;
    }
    object->setCellLookup(lookup);
    return object;
}

}  // namespace match3
