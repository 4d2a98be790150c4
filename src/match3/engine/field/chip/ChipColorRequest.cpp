#include "match3/engine/field/chip/ChipColorRequest.h"

#include <typeinfo>

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/FrogChip.h"

namespace match3 {

EngineCell* ChipColorRequest::targetCell() const {
    return chip_->currentCell;
}

EngineColor* ChipColorRequest::getColor() const {
    // The colour set owns its colours; chips hold them read-only.
    return const_cast<EngineColor*>(chip_->getColor());
}

bool ChipColorRequest::willAcceptColor(EngineColor* color) const {
    return chip_->willAcceptColor(color);
}

void ChipColorRequest::colorize(EngineColor* color) {
    chip_->colorize(color);
}

IFrogColorRequest* ChipColorRequest::asFrogRequest() {
    // FrogChip is final, so the type test answers as a cast would, without its hierarchy walk.
    return typeid(*chip_) == typeid(FrogChip) ? this : nullptr;
}

void ChipColorRequest::setFrogColor(EngineColor* color) {
    if (color)
        chip_->colorize(color);
}

}  // namespace match3
