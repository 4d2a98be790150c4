/*
 * Adapts the levelled cover tool to banks, which sit on the chest layer. makeData and readData are
 * the two directions between a level number and CoverDataBank, and the icon uses the aquarium
 * level style.
 */
#include "match3/editor/canvas/tool/ToolBankCover.h"

#include "match3/editor/canvas/CanvasResources.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeSimple.h"

namespace match3 {

BankIcon::BankIcon(ToolBankCover& tool, CanvasResources& resources) {
    build(tool, resources, "Editor.Bank", resources.aquariumLevelStyle, 75);
}

ToolBankCover::ToolBankCover() : ToolLevelledCover(CoverRegistry::Bank(), CoverLayer::Chest) {}

CoverData* ToolBankCover::makeData(int32_t value) const {
    return CoverDataBank::Make(value);
}

// The value is written only when the cast succeeds, so a caller must look at the result before
// using it.
bool ToolBankCover::readData(const CoverData& data, int32_t& value) const {
    const auto* held = dynamic_cast<const CoverDataBank*>(&data);
    if (held)
        value = held->level();
    return held != nullptr;
}

kestrel::DisplayRef<LevelledCoverIcon> ToolBankCover::makeIcon(CanvasResources& resources) {
    return kestrel::DisplayObject::Make<BankIcon>(*this, resources);
}

}  // namespace match3
