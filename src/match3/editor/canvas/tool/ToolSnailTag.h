#pragma once
// Puts the snails' current container tag on snails already placed (see ToolContainerTag); its icon
// is ToolChipSnail::CreateSnailTagIndicator.

#include "match3/editor/canvas/tool/ToolContainerTag.h"

namespace match3 {

class ToolSnailTag : public ToolContainerTag {
public:
    ToolSnailTag();

protected:
    bool isOfKind(const ChipType& kind) const override;
};

}  // namespace match3
