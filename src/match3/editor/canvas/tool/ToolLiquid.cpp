/*
 * Keeps a signed level for one liquid type and paints it into cells as the pointer moves. Keys and
 * the Alt pick change the level and then call publish(), which passes it to the canvas and the
 * icons. The start of a touch decides whether its moves may edit at all. Icons are held as bare
 * pointers and report their own end, so the tool never refreshes one that is gone.
 */
#include "match3/editor/canvas/tool/ToolLiquid.h"

#include <algorithm>
#include <limits>

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/objects/CanvasLiquid.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/LiquidCell.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

constexpr uint32_t KeyZ = 90;
constexpr uint32_t KeyX = 88;

// The sum or product must be formed in 64 bits before the call; a 32-bit one would overflow before
// it could be clamped.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

ToolLiquidIcon::ToolLiquidIcon(ToolLiquid& tool, CanvasResources& resources) : tool_(&tool) {
    if (resources.display) {
        kestrel::DisplayObjectRef symbol = resources.display->create("Editor.LiquidIconWhite");
        const size_t type = static_cast<size_t>(tool.type());
        // A negative type becomes a huge size_t in the cast, so one comparison catches both ends
        // of the range, and such a type is drawn black.
        const uint32_t rgb =
            type < CanvasLiquid::LiquidColors.size() ? CanvasLiquid::LiquidColors[type] : 0;
        symbol->setColor(0xFF000000u | rgb);
        appendChild(symbol.get());
    }
    text_ = kestrel::DisplayObject::Make<kestrel::Text>(resources.liquidLevelStyle, 50, 50);
    text_->transform().setPosition(-25, -25);
    appendChild(text_.get());
    // The icon joins the tool's list only after construction, in getIcon(), so it has to fetch its
    // first level itself.
    setLevel(tool.level());
}

ToolLiquidIcon::~ToolLiquidIcon() {
    if (tool_)
        tool_->onIconDisposed(*this);
}

void ToolLiquidIcon::setLevel(int32_t level) {
    text_->setText(std::to_string(level));
}

std::string ToolLiquidIcon::text() const {
    return text_ ? text_->getText() : std::string();
}

void ToolLiquidIcon::dispose() {
    if (tool_)
        tool_->onIconDisposed(*this);
    DisplayObject::dispose();
}

ToolLiquid::~ToolLiquid() {
    for (ToolLiquidIcon* icon : icons_)
        icon->tool_ = nullptr;
}

kestrel::DisplayObjectRef ToolLiquid::getIcon(CanvasResources& resources) {
    kestrel::DisplayRef<ToolLiquidIcon> icon =
        kestrel::DisplayObject::Make<ToolLiquidIcon>(*this, resources);
    icons_.push_back(icon.get());
    return icon;
}

// Runs from dispose() or the destructor, whichever comes first; the cleared link keeps the other
// from reporting again.
void ToolLiquid::onIconDisposed(ToolLiquidIcon& icon) {
    icon.tool_ = nullptr;
    icons_.erase(std::remove(icons_.begin(), icons_.end(), &icon), icons_.end());
}

// Without a canvas the icons are still brought up to date.
void ToolLiquid::publish() {
    if (canvas)
        canvas->setActiveLiquidLevel(type_, level_);
    for (ToolLiquidIcon* icon : icons_)
        icon->setLevel(level_);
}

void ToolLiquid::onKeyEvent(kestrel::KeyEvent& key) {
    if (!key.keyDown())
        return;
    const uint32_t code = key.keyCode();
    if (code >= 48 && code <= 57) {
        const int64_t now = kestrel::platform::Platform::clock().nowMs();
        // A late digit replaces the level: 4 then 2 within the wait gives 42, after it 2. Since Z
        // and an Alt pick reset the deadline, digits never extend a negative level: -3 reached by
        // Z, then 5, gives 5.
        if (now >= nextDigitUntil_)
            level_ = 0;
        // Typed levels past the 32-bit range saturate rather than wrap.
        level_ = Saturate(static_cast<int64_t>(level_) * 10 + (code - 48));
        publish();
        nextDigitUntil_ = now + WAIT_FOR_NEXT_DIGIT;
    } else {
        nextDigitUntil_ = 0;
    }
    if (code == KeyX) {
        level_ = Saturate(static_cast<int64_t>(level_) + 1);
        publish();
    } else if (code == KeyZ) {
        level_ = Saturate(static_cast<int64_t>(level_) - 1);
        publish();
    }
}

void ToolLiquid::onTouchBegin(double, double) {
    nextDigitUntil_ = 0;
    // Ctrl is read once here, so pressing or releasing it later in the touch changes nothing.
    drawing_ = !kestrel::GlobalKeyState::Instance().ctrlLike();
}

void ToolLiquid::onTouchMove(double x, double y) {
    // drawing_ keeps its value after a touch ends, so touching has to be tested too.
    if (!touching || !drawing_ || !canvas || !canvas->structurePrimitives)
        return;
    nextDigitUntil_ = 0;
    fillCurrentCellFromXY(x, y);
    CanvasStructurePrimitives& primitives = *canvas->structurePrimitives;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    // Alt is tested before Shift and always returns, so with both held the level is picked and
    // nothing is removed; a cell without liquid leaves the level as it is.
    if (keys.alt()) {
        if (const LiquidCell* liquid = primitives.findLiquid(currentRow, currentColumn)) {
            level_ = liquid->level;
            publish();
        }
        return;
    }
    if (keys.shift()) {
        primitives.removeLiquid(currentRow, currentColumn);
        return;
    }
    LiquidCell* liquid = primitives.putLiquid(currentRow, currentColumn);
    // The primitives are notified only when setLiquidValue() returns true.
    if (liquid && liquid->setLiquidValue(level_, type_))
        primitives.onLiquidModified(currentRow, currentColumn);
}

}  // namespace match3
