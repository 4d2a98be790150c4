#pragma once
// Paints the egg of one level (0 to 4) with container data (see ToolChipContainer). The eggs'
// current container type and tag live here for the program's life, shared with the egg tag tool
// and the egg tag indicators.

#include <optional>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/tool/ToolChipContainer.h"

namespace match3 {

class CanvasResources;
class ChipTypeEgg;
class EggTagIndicator;

class ToolChipEgg : public ToolChipContainer {
public:
    explicit ToolChipEgg(int32_t level);

    static int32_t LutType();
    static const std::optional<std::string>& LutTag();
    // Sets the eggs' current type and tag and repaints their indicators.
    static void UpdateLut(int32_t type, const std::optional<std::string>& tag);
    // The egg tag tool's icon, following the eggs' tag while the tool that made it lives.
    static kestrel::DisplayRef<EggTagIndicator> CreateEggTagIndicator(
        const CanvasResources& resources, const Tool& tool);
    // The eggs' tag back to type 0 and "1", for tests.
    static void ResetForTesting();
    // The eggs' tag itself; its processKeyDown turns digit keys into a tag for the paint and
    // tag tools.
    static ContainerLut& Lut();

protected:
    bool isOfKind(const ChipType& kind) const override;
    const ChipType& paintedKind() const override;
    ContainerLut& lut() const override { return Lut(); }

private:
    const ChipTypeEgg& egg_;
};

}  // namespace match3
