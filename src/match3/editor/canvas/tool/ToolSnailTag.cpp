/*
 * Limits the container tag tool to kinds that are ChipSnail, handing the base what
 * ToolChipSnail::Lut returns.
 */
#include "match3/editor/canvas/tool/ToolSnailTag.h"

#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/level/chip/ChipSnail.h"

namespace match3 {

ToolSnailTag::ToolSnailTag() : ToolContainerTag(ToolChipSnail::Lut()) {}

bool ToolSnailTag::isOfKind(const ChipType& kind) const {
    return dynamic_cast<const ChipSnail*>(&kind) != nullptr;
}

}  // namespace match3
