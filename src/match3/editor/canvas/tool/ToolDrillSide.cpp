/*
 * Pairs its own fixed side with the colour shared through ToolIconDrill::OverrideColor, and
 * publishes that side for the colour tools when initialized.
 */
#include "match3/editor/canvas/tool/ToolDrillSide.h"

#include "error/Error.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverTypeDrill.h"

namespace match3 {

ToolDrillSide::ToolDrillSide(const Side& side) : side_(side) {
    if (!side.straight)
        throw kestrel::Error("a drill tool needs a straight side");
}

void ToolDrillSide::initialize() {
    ToolIconDrill::OverrideSide = &side_;
    ToolIconDrill::RepaintAll();
}

const CoverTypeDrill& ToolDrillSide::getDrillCover() const {
    // The colour is looked up at placing time, so a newly chosen one applies without reselecting
    // this tool.
    return CoverTypeDrill::Get(side_, *ToolIconDrill::OverrideColor);
}

const Color& ToolDrillSide::iconColor() const {
    return *ToolIconDrill::OverrideColor;
}

}  // namespace match3
