/*
 * Draws a drill from a body and a bit, turned and shifted to face a side, and keeps it in step
 * with its tool. Each icon enters a shared list on construction, so a static call can repaint or
 * unlink icons without knowing who shows them. The list holds bare pointers, so an icon must take
 * itself out before it dies.
 */
#include "match3/editor/canvas/tool/ToolIconDrill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/tool/ToolDrill.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

constexpr double BitY = -114;
constexpr double Shift = 57;
constexpr double Pi = 3.14159265358979323846;

kestrel::DisplayObjectRef Picture(const CanvasResources& resources, const std::string& name) {
    return resources.display ? resources.display->create(name) : kestrel::DisplayObject::Make();
}

}  // namespace

const Color* ToolIconDrill::OverrideColor = &Color::Red;
const Side* ToolIconDrill::OverrideSide = &Side::Right;

std::vector<ToolIconDrill*>& ToolIconDrill::Live() {
    // Never destroyed: an icon a script keeps may outlive every other static.
    static auto* live = new std::vector<ToolIconDrill*>();
    return *live;
}

// The loop runs over the shared list itself, so a repaint must not create or dispose an icon of
// this class.
void ToolIconDrill::RepaintAll() {
    for (ToolIconDrill* icon : Live())
        icon->repaint();
}

void ToolIconDrill::Unlink(const ToolDrill& tool) {
    for (ToolIconDrill* icon : Live())
        if (icon->tool_ == &tool)
            icon->tool_ = nullptr;
}

void ToolIconDrill::ResetForTesting() {
    OverrideColor = &Color::Red;
    OverrideSide = &Side::Right;
}

ToolIconDrill::ToolIconDrill(const CanvasResources& resources, const ToolDrill& tool)
    : resources_(resources), tool_(&tool) {
    Live().push_back(this);
    repaint();
}

ToolIconDrill::~ToolIconDrill() {
    leave();
}

void ToolIconDrill::dispose() {
    leave();
    container_.reset();
    DisplayObject::dispose();
}

// Runs from both dispose() and the destructor; live_ makes the second call do nothing. Clearing
// tool_ also turns a later repaint() into a no-op.
void ToolIconDrill::leave() {
    if (!live_)
        return;
    live_ = false;
    tool_ = nullptr;
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The whole drill is made anew, turn included: a colour tool's icon also follows the last
// chosen side.
void ToolIconDrill::repaint() {
    if (!tool_)
        return;
    color_ = &tool_->iconColor();
    side_ = &tool_->iconSide();
    if (container_)
        container_->dispose();
    container_ = kestrel::DisplayObject::Make();
    kestrel::DisplayObjectRef bit = Picture(resources_, "GameField.DrillBit_1");
    bit->transform().setPosition(0, BitY);
    container_->appendChild(bit.get());
    kestrel::DisplayObjectRef drill =
        Picture(resources_, "GameField.CoverDrill_" + std::string(color_->getName()));
    container_->appendChild(drill.get());
    // With offsetColumn 1 and offsetRow 0 the angle is atan2(0, 1) + Pi / 2, a quarter turn that
    // carries the bit from (0, -114) to (114, 0). The shift by -57 then leaves body and bit at -57
    // and 57, evenly about the icon's origin.
    container_->transform().setRotation(std::atan2(side_->offsetRow, side_->offsetColumn) + Pi / 2);
    container_->transform().setPosition(-Shift * side_->offsetColumn, -Shift * side_->offsetRow);
    appendChild(container_.get());
}

std::string ToolIconDrill::shown() const {
    if (!color_ || !side_)
        return std::string();
    return std::string(color_->getName()) + " " + std::string(side_->id);
}

}  // namespace match3
