/*
 * Keeps one level for a cover-painting tool and mirrors it on the icons the tool has made. Keys,
 * an Alt pick and direct calls all change it through setLevel(), which applies the lower bound and
 * refreshes the icons. Pointer moves then compare the cell under the pointer with that level and
 * erase or paint through the canvas primitives. Tool and icons point at each other without owning,
 * so whichever goes first clears the link.
 */
#include "match3/editor/canvas/tool/ToolLevelledCover.h"

#include <algorithm>
#include <limits>

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

constexpr uint32_t KeyZ = 90;
constexpr uint32_t KeyX = 88;

}  // namespace

// Has to run before setLevel(), which uses text_ without a null check.
void LevelledCoverIcon::build(ToolLevelledCover& tool, CanvasResources& resources,
                              const std::string& picture, const kestrel::TextStylePtr& style,
                              double box) {
    tool_ = &tool;
    if (resources.display)
        appendChild(resources.display->create(picture).get());
    text_ = kestrel::DisplayObject::Make<kestrel::Text>(style, box, box);
    text_->transform().setPosition(-box / 2, -box / 2);
    appendChild(text_.get());
    setLevel(tool.level);
}

void LevelledCoverIcon::setLevel(int32_t level) {
    text_->setText(std::to_string(level));
}

std::string LevelledCoverIcon::text() const {
    return text_ ? text_->getText() : std::string();
}

void LevelledCoverIcon::dispose() {
    if (tool_)
        tool_->onIconDisposed(*this);
    DisplayObject::dispose();
}

LevelledCoverIcon::~LevelledCoverIcon() {
    if (tool_)
        tool_->onIconDisposed(*this);
}

void LevelledCoverIcon::unlink() {
    tool_ = nullptr;
}

ToolLevelledCover::~ToolLevelledCover() {
    for (LevelledCoverIcon* icon : icons)
        icon->unlink();
}

void ToolLevelledCover::onKeyEvent(kestrel::KeyEvent& key) {
    if (!key.keyDown())
        return;
    const uint32_t code = key.keyCode();
    if (code >= 48 && code <= 57) {
        const int64_t now = kestrel::platform::Platform::clock().nowMs();
        // Before the deadline a digit extends the number, from it on a digit starts afresh: 1 then
        // 2 within the wait gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12, while a 2 typed 2000 ms or
        // more after the 1 gives 2.
        const int64_t typed = now >= nextDigitUntil ? 0 : level;
        // Digits past the largest 32-bit value saturate rather than wrap.
        setLevel(static_cast<int32_t>(
            std::min<int64_t>(typed * 10 + (code - 48), std::numeric_limits<int32_t>::max())));
        nextDigitUntil = now + WAIT_FOR_NEXT_DIGIT;
    } else {
        nextDigitUntil = 0;
    }
    // X needs the upper check because level + 1 would overflow at the largest value; Z needs none,
    // since setLevel() turns 0 back into 1. Both have already ended the typed number above, so a
    // digit after them starts a new one.
    if (code == KeyX && level < std::numeric_limits<int32_t>::max())
        setLevel(level + 1);
    else if (code == KeyZ)
        setLevel(level - 1);
}

void ToolLevelledCover::setLevel(int32_t value) {
    level = std::max(1, value);
    for (LevelledCoverIcon* icon : icons)
        icon->setLevel(level);
}

kestrel::DisplayObjectRef ToolLevelledCover::createIcon(CanvasResources& resources) {
    kestrel::DisplayRef<LevelledCoverIcon> icon = makeIcon(resources);
    icons.push_back(icon.get());
    return icon;
}

// Unlinks first, so the icon's destructor finds no tool after a dispose() and does not report a
// second time.
void ToolLevelledCover::onIconDisposed(LevelledCoverIcon& icon) {
    icon.unlink();
    icons.erase(std::remove(icons.begin(), icons.end(), &icon), icons.end());
}

// Both special results, -1 and 0, lie below the lowest level, so they never match the current
// level and such a cell is painted.
int32_t ToolLevelledCover::getCellLevel(int32_t row, int32_t column) const {
    const Cell* cell = canvas ? canvas->getCellAtIfExist(row, column) : nullptr;
    const CoverTemplate* cover = cell ? cell->covers.find(layer_) : nullptr;
    if (!cover)
        return -1;
    int32_t value = 0;
    if (!cover->data || !readData(*cover->data, value))
        return 0;
    return value;
}

void ToolLevelledCover::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    fillCurrentCellFromXY(x, y);
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    // Alt does not end the move. After a pick the cell already equals the level and the check
    // below stops there, but a cell with no level to pick is painted, and Shift held as well still
    // erases.
    if (keys.alt()) {
        const int32_t picked = getCellLevel(row, column);
        if (picked >= 1)
            setLevel(picked);
    }
    if (keys.shift()) {
        const Cell* cell = canvas->getCellAtIfExist(row, column);
        const CoverTemplate* cover = cell ? cell->covers.find(layer_) : nullptr;
        // Only a cover of this tool's own kind is erased; another kind on the same layer stays.
        if (cover && cover->type->id() == kind_.id()) {
            primitives.eraseCoverOnLayer(row, column, layer_);
            primitives.resetChip(row, column);
        }
        return;
    }
    // Moves repeat within one cell during a drag, so a cell that already holds the level is left
    // alone.
    if (getCellLevel(row, column) == level)
        return;
    primitives.modifyCover(row, column, &kind_, makeData(level));
    primitives.modifyChipType(row, column, nullptr);
}

}  // namespace match3
