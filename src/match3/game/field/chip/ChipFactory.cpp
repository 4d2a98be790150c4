/*
 * Makes a chip object in two steps: the engine chip is read into a look, and the look's kind picks
 * the class. Birds skip the look, because their object is made from the engine bird itself. On
 * both paths the cell lookup is set before the caller gets the object.
 */
#include "match3/game/field/chip/ChipFactory.h"

#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"
#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"

namespace match3 {

ChipObject* ChipFactory::createChipFromEngineChip(GameField* field, const Chip& chip,
                                                  const ChipObject::CellLookup* lookup) {
    // A bird follows its engine bird's state from now on, not only the state it was made in.
    if (const auto* bird = dynamic_cast<const EngineChipBird*>(&chip)) {
        ChipObject* object = ChipObjectBird::Make(*bird);
        object->setCellLookup(lookup);
        return object;
    }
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
        // Engine birds never come this way through createChipFromEngineChip; this case serves
        // looks handed in directly.
        case ChipLook::Kind::Bird:
            object = ChipObjectBird::MakeShowing(look.state);
            break;
        case ChipLook::Kind::AltOmni:
            object = AltOmniChipObject::Make(field, look);
            break;
        // Kind::Other also lands here, as would a new kind without a case of its own.
        default:
            object = SimpleChipObject::Make(field, look);
            break;
    }
    object->setCellLookup(lookup);
    return object;
}

}  // namespace match3
