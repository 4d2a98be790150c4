#pragma once
// Puts the eggs' current container tag on eggs already placed (see ToolContainerTag); its icon
// is ToolChipEgg::CreateEggTagIndicator.

#include "match3/editor/canvas/tool/ToolContainerTag.h"

namespace match3 {

class ToolEggTag : public ToolContainerTag {
public:
    ToolEggTag();

protected:
    bool isOfKind(const ChipType& kind) const override;
};

}  // namespace match3
