#pragma once
// The icon of the drill count tool: a red drill with the current drill count over it. It
// follows the count while linked to the tool that made it; the tool unlinks its icons when it
// goes, and from then on they keep their last text. An icon leaves the set of live icons when
// disposed or destroyed.

#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class Text;
}

namespace match3 {

class CanvasResources;
class Tool;

class ToolIconDrillCount : public kestrel::DisplayObject {
public:
    // Every linked live icon shows the current count.
    static void RepaintAll();
    static void Unlink(const Tool& tool);

    void dispose() override;
    void repaint();
    std::string text() const;

protected:
    ToolIconDrillCount(const CanvasResources& resources, const Tool& tool);
    ~ToolIconDrillCount() override;
    friend class kestrel::DisplayObject;

private:
    static std::vector<ToolIconDrillCount*>& Live();
    void leave();

    const Tool* tool_;
    kestrel::Text* text_ = nullptr;
    bool live_ = true;
};

}  // namespace match3
