#pragma once
// Paints the snail of one colour with container data (see ToolChipContainer). The snails'
// current container type and tag live here for the program's life, shared with the snail tag tool
// and the snail tag indicators.

#include <optional>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/tool/ToolChipContainer.h"

namespace match3 {

class CanvasResources;
class Color;
class ChipSnail;
class SnailTagIndicator;

class ToolChipSnail : public ToolChipContainer {
public:
    explicit ToolChipSnail(const Color& color);

    static int32_t LutType();
    static const std::optional<std::string>& LutTag();
    // Sets the snails' current type and tag and repaints their indicators.
    static void UpdateLut(int32_t type, const std::optional<std::string>& tag);
    // The snail tag tool's icon, following the snails' tag while the tool that made it lives.
    static kestrel::DisplayRef<SnailTagIndicator> CreateSnailTagIndicator(
        const CanvasResources& resources, const Tool& tool);
    // The snails' tag back to type 0 and "1", for tests.
    static void ResetForTesting();
    // The snails' tag itself; its processKeyDown turns digit keys into a tag for the paint and
    // tag tools.
    static ContainerLut& Lut();

protected:
    bool isOfKind(const ChipType& kind) const override;
    const ChipType& paintedKind() const override;
    ContainerLut& lut() const override { return Lut(); }

private:
    const ChipSnail& snail_;
};

}  // namespace match3
