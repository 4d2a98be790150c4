#pragma once
// The common part of the tools that paint a one-cell cover whose data holds a level (the
// finite aquarium, the bank, the magic box). The current level starts at 1, never drops
// below 1 and saturates at the largest 32-bit value; it is typed as digits (one number while
// each digit follows the last within WAIT_FOR_NEXT_DIGIT ms), stepped by Z and X, or picked
// from a cell with Alt, and every live icon the tool made shows it at once.
//
// A live icon belongs to whoever shows it and may outlive its tool: the tool clears its
// icons' links when it goes, and an unlinked icon keeps its last text.

#include <cstdint>
#include <string>
#include <vector>

#include "display/text/Text.h"
#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CanvasResources;
class CoverData;
class CoverType;
class ToolLevelledCover;

// The tool's picture with its level written over it.
class LevelledCoverIcon : public kestrel::DisplayObject {
public:
    void setLevel(int32_t level);
    // The text shown now (the last level set).
    std::string text() const;
    // Null once the tool is gone.
    ToolLevelledCover* tool() const { return tool_; }
    void dispose() override;
    ~LevelledCoverIcon() override;

protected:
    // The picture first, then the text of the style in a square box centred on the origin.
    void build(ToolLevelledCover& tool, CanvasResources& resources, const std::string& picture,
               const kestrel::TextStylePtr& style, double box);

private:
    friend class ToolLevelledCover;
    void unlink();

    ToolLevelledCover* tool_ = nullptr;
    kestrel::DisplayRef<kestrel::Text> text_;
};

class ToolLevelledCover : public Tool {
public:
    static constexpr int64_t WAIT_FOR_NEXT_DIGIT = 2000;

    ~ToolLevelledCover() override;

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onKeyEvent(kestrel::KeyEvent& key) override;
    void onTouchBegin(double, double) override { nextDigitUntil = 0; }
    void onTouchEnd(double, double, bool) override { nextDigitUntil = 0; }
    void onTouchMove(double x, double y) override;

    // A new live icon, kept in icons until it is disposed.
    kestrel::DisplayObjectRef createIcon(CanvasResources& resources);
    void onIconDisposed(LevelledCoverIcon& icon);
    // Sets the level (held at 1 or more) and shows it on every icon.
    void setLevel(int32_t value);

    int32_t level = 1;
    int64_t nextDigitUntil = 0;
    std::vector<LevelledCoverIcon*> icons;

protected:
    // The kind painted, its layer, and a new data record of a level.
    ToolLevelledCover(const CoverType& kind, int32_t layer) : kind_(kind), layer_(layer) {}
    virtual CoverData* makeData(int32_t value) const = 0;
    // The level the data of a cover holds; false when it is not this tool's data class.
    virtual bool readData(const CoverData& data, int32_t& value) const = 0;
    virtual kestrel::DisplayRef<LevelledCoverIcon> makeIcon(CanvasResources& resources) = 0;

    // -1 without the edited cell or a cover on the layer; 0 for a cover without this tool's
    // data; otherwise the data's level.
    int32_t getCellLevel(int32_t row, int32_t column) const;

private:
    const CoverType& kind_;
    int32_t layer_;
};

}  // namespace match3
