#pragma once
// The icon of a container tag tool: a small picture of the chip kind and the current tag beside
// it, in the inline style when the tag was inline at the icon's making, else in the look-up
// style (the style stays as chosen then). It follows its kind's tag while it is linked to the
// tool that made it; the tool unlinks it when it goes, and from then on it keeps its last text.
// It leaves its kind's set of live indicators when disposed or destroyed.

#include <optional>
#include <string>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class Text;
}

namespace match3 {

class CanvasResources;
class ContainerLut;
class Tool;

class TagIndicator : public kestrel::DisplayObject {
public:
    void dispose() override;

    // Shows the tag when still linked.
    void follow(const std::optional<std::string>& tag);
    void unlink() { tool_ = nullptr; }
    const Tool* tool() const { return tool_; }
    std::string text() const;

protected:
    TagIndicator(const CanvasResources& resources, ContainerLut& lut, const Tool* tool,
                 const std::string& picture);
    ~TagIndicator() override;
    friend class kestrel::DisplayObject;

private:
    void leave();

    ContainerLut* lut_;
    const Tool* tool_;
    kestrel::Text* text_ = nullptr;
};

// The egg tag tool's icon: "GameField.ChipEgg_2_1".
class EggTagIndicator : public TagIndicator {
protected:
    EggTagIndicator(const CanvasResources& resources, ContainerLut& lut, const Tool* tool)
        : TagIndicator(resources, lut, tool, "GameField.ChipEgg_2_1") {}
    friend class kestrel::DisplayObject;
};

// The snail tag tool's icon: "Editor.ChipSnail_Colorless".
class SnailTagIndicator : public TagIndicator {
protected:
    SnailTagIndicator(const CanvasResources& resources, ContainerLut& lut, const Tool* tool)
        : TagIndicator(resources, lut, tool, "Editor.ChipSnail_Colorless") {}
    friend class kestrel::DisplayObject;
};

}  // namespace match3
