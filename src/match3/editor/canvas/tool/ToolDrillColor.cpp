/*
 * Pairs its own fixed colour with the side shared through ToolIconDrill::OverrideSide, and
 * publishes that colour for the side tools when initialized.
 */
#include "match3/editor/canvas/tool/ToolDrillColor.h"

#include "error/Error.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverTypeDrill.h"

namespace match3 {

ToolDrillColor::ToolDrillColor(const Color& color) : color_(color) {
    if (&color == &Color::Colorless)
        throw kestrel::Error("a drill tool needs a colour");
}

void ToolDrillColor::initialize() {
    ToolIconDrill::OverrideColor = &color_;
    ToolIconDrill::RepaintAll();
}

const CoverTypeDrill& ToolDrillColor::getDrillCover() const {
    // The side is read on each call, so choosing another side changes what this tool places next.
    return CoverTypeDrill::Get(*ToolIconDrill::OverrideSide, color_);
}

const Side& ToolDrillColor::iconSide() const {
    return *ToolIconDrill::OverrideSide;
}

}  // namespace match3
