#include "match3/game/field/chip/ChipFactory.h"

#include "match3/game/field/chip/SimpleChipObject.h"

namespace match3 {

ChipObject* ChipFactory::createChipFromEngineChip(const Chip& chip,
                                                  const ChipObject::CellLookup* lookup) {
    return createChipFromLook(ChipLook::Of(chip), lookup);
}

ChipObject* ChipFactory::createChipFromLook(const ChipLook& look,
                                            const ChipObject::CellLookup* lookup) {
    ChipObject* object = SimpleChipObject::Make(look);
    object->setCellLookup(lookup);
    return object;
}

}  // namespace match3
