#pragma once
// Paints finite aquariums of the current level (replacing any other cover on its layer; an infinite
// aquarium gets the level).

#include "match3/editor/canvas/tool/ToolLevelledCover.h"

namespace match3 {

class ToolAquariumCover;

class AquariumIcon : public LevelledCoverIcon {
public:
    AquariumIcon(ToolAquariumCover& tool, CanvasResources& resources);
};

class ToolAquariumCover : public ToolLevelledCover {
public:
    ToolAquariumCover();

protected:
    CoverData* makeData(int32_t value) const override;
    bool readData(const CoverData& data, int32_t& value) const override;
    kestrel::DisplayRef<LevelledCoverIcon> makeIcon(CanvasResources& resources) override;
};

}  // namespace match3
