#pragma once
// Places drills of one colour (any but colourless) facing the last chosen side; selecting it
// makes its colour the last chosen one.

#include "match3/editor/canvas/tool/ToolDrill.h"

namespace match3 {

class ToolDrillColor : public ToolDrill {
public:
    // A colourless colour is refused with kestrel::Error "a drill tool needs a colour".
    explicit ToolDrillColor(const Color& color);

    void initialize() override;
    const CoverTypeDrill& getDrillCover() const override;
    const Color& iconColor() const override { return color_; }
    const Side& iconSide() const override;

private:
    const Color& color_;
};

}  // namespace match3
