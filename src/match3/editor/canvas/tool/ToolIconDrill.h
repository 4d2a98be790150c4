#pragma once
// The icon of a drill colour or side tool: the drill of the tool's colour facing the tool's
// side (a colour tool shows the last chosen side, a side tool the last chosen colour), its bit
// pointing outwards from the icon's centre. The last chosen colour and side live here for the
// program's life. An icon follows its tool while linked to it; the tool unlinks its icons when
// it goes, and from then on they keep their last picture. An icon leaves the set of live icons
// when disposed or destroyed.

#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

class CanvasResources;
class Color;
class Side;
class ToolDrill;

class ToolIconDrill : public kestrel::DisplayObject {
public:
    // The colour and side chosen last by selecting a colour or a side tool.
    static const Color* OverrideColor;
    static const Side* OverrideSide;

    // Every linked live icon shows its tool's colour and side anew.
    static void RepaintAll();
    static void Unlink(const ToolDrill& tool);
    // Red and right again, for tests.
    static void ResetForTesting();

    void dispose() override;
    void repaint();
    // What the icon shows, as "colour side" ("red right").
    std::string shown() const;

protected:
    ToolIconDrill(const CanvasResources& resources, const ToolDrill& tool);
    ~ToolIconDrill() override;
    friend class kestrel::DisplayObject;

private:
    static std::vector<ToolIconDrill*>& Live();
    void leave();

    const CanvasResources& resources_;
    const ToolDrill* tool_;
    const Color* color_ = nullptr;
    const Side* side_ = nullptr;
    kestrel::DisplayObjectRef container_;
    bool live_ = true;
};

}  // namespace match3
