#pragma once
// Places drills of one kind with the current drill count and the next priority of their
// colour on every cell a stroke passes, after erasing the drills that cover the cell or the
// cell the new drill faces; a drill of the same kind and count already anchored there is left
// as it is. Shift erases the drill covering the cell. Keys are the count keys. The colour and
// side tools are its two forms; a tool that goes unlinks its icons.

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/tool/ToolDrillBase.h"

namespace match3 {

class CanvasResources;
class CoverTypeDrill;
class Side;
class ToolIconDrill;

class ToolDrill : public ToolDrillBase {
public:
    ~ToolDrill() override;

    void onTouchMove(double x, double y) override;
    void onKeyEvent(kestrel::KeyEvent& key) override;

    // The drill kind the tool places now.
    virtual const CoverTypeDrill& getDrillCover() const = 0;
    // What the tool's icon shows.
    virtual const Color& iconColor() const = 0;
    virtual const Side& iconSide() const = 0;
    kestrel::DisplayRef<ToolIconDrill> getIcon(const CanvasResources& resources) const;

protected:
    ToolDrill() = default;
};

}  // namespace match3
