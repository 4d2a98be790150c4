/*
 * Shows the shared drill count as text over a fixed red drill. Picture and text are built once in
 * the constructor, and a repaint only rewrites the text from the static count. The tool pointer is
 * never read through: it serves as the key for unlinking and, while not null, as the sign that the
 * icon still follows the count.
 */
#include "match3/editor/canvas/tool/ToolIconDrillCount.h"

#include <algorithm>

#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"

namespace match3 {

namespace {

constexpr double TextWidth = 100;
constexpr double TextHeight = 70;
// The text's centre stands this far above the icon's origin.
constexpr double TextRaise = 10;

}  // namespace

std::vector<ToolIconDrillCount*>& ToolIconDrillCount::Live() {
    // Never destroyed: an icon a script keeps may outlive every other static.
    static auto* live = new std::vector<ToolIconDrillCount*>();
    return *live;
}

void ToolIconDrillCount::RepaintAll() {
    for (ToolIconDrillCount* icon : Live())
        icon->repaint();
}

void ToolIconDrillCount::Unlink(const Tool& tool) {
    for (ToolIconDrillCount* icon : Live())
        if (icon->tool_ == &tool)
            icon->tool_ = nullptr;
}

ToolIconDrillCount::ToolIconDrillCount(const CanvasResources& resources, const Tool& tool)
    : tool_(&tool) {
    kestrel::DisplayObjectRef drill = resources.display
                                          ? resources.display->create("GameField.CoverDrill_red")
                                          : kestrel::DisplayObject::Make();
    appendChild(drill.get());
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(resources.drillCountStyle, TextWidth,
                                                            TextHeight);
    // Places the box by its top left corner: x is -50 and y is -10 - 35 = -45, so the 70 high box
    // reaches down to 25 and its middle lies at -10.
    text->transform().setPosition(-TextWidth / 2, -TextRaise - TextHeight / 2);
    appendChild(text.get());
    text_ = text.get();
    Live().push_back(this);
    repaint();
}

ToolIconDrillCount::~ToolIconDrillCount() {
    leave();
}

void ToolIconDrillCount::dispose() {
    leave();
    // text_ is a bare pointer to a child, so it is cleared before the base class disposes the
    // tree; text() then returns an empty string.
    text_ = nullptr;
    DisplayObject::dispose();
}

void ToolIconDrillCount::leave() {
    if (!live_)
        return;
    live_ = false;
    tool_ = nullptr;
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ToolIconDrillCount::repaint() {
    if (tool_ && text_)
        text_->setText(std::to_string(ToolDrillCount::Count));
}

std::string ToolIconDrillCount::text() const {
    return text_ ? text_->getText() : std::string();
}

}  // namespace match3
