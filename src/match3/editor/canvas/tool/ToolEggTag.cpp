/*
 * Narrows the inherited container tagging to chip types that pass a cast to ChipTypeEgg, with
 * ToolChipEgg::Lut() handed to the base.
 */
#include "match3/editor/canvas/tool/ToolEggTag.h"

#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/level/chip/ChipTypeEgg.h"

namespace match3 {

ToolEggTag::ToolEggTag() : ToolContainerTag(ToolChipEgg::Lut()) {}

bool ToolEggTag::isOfKind(const ChipType& kind) const {
    return dynamic_cast<const ChipTypeEgg*>(&kind) != nullptr;
}

}  // namespace match3
