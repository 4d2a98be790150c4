#pragma once
// Paints magic boxes of the current level (replacing any other cover on its layer).

#include "match3/editor/canvas/tool/ToolLevelledCover.h"

namespace match3 {

class ToolMagicBoxCover;

class MagicBoxIcon : public LevelledCoverIcon {
public:
    MagicBoxIcon(ToolMagicBoxCover& tool, CanvasResources& resources);
};

class ToolMagicBoxCover : public ToolLevelledCover {
public:
    ToolMagicBoxCover();

protected:
    CoverData* makeData(int32_t value) const override;
    bool readData(const CoverData& data, int32_t& value) const override;
    kestrel::DisplayRef<LevelledCoverIcon> makeIcon(CanvasResources& resources) override;
};

}  // namespace match3
