#pragma once
// Paints banks of the current level (replacing any other cover on its layer; a chest becomes a
// bank).

#include "match3/editor/canvas/tool/ToolLevelledCover.h"

namespace match3 {

class ToolBankCover;

class BankIcon : public LevelledCoverIcon {
public:
    BankIcon(ToolBankCover& tool, CanvasResources& resources);
};

class ToolBankCover : public ToolLevelledCover {
public:
    ToolBankCover();

protected:
    CoverData* makeData(int32_t value) const override;
    bool readData(const CoverData& data, int32_t& value) const override;
    kestrel::DisplayRef<LevelledCoverIcon> makeIcon(CanvasResources& resources) override;
};

}  // namespace match3
