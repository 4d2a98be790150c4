/*
 * Supplies the magic box parts that the levelled cover tool leaves open: the cover kind and layer,
 * the data record and the icon. Key handling, painting and icon links all stay in the base class.
 */
#include "match3/editor/canvas/tool/ToolMagicBoxCover.h"

#include "match3/editor/canvas/CanvasResources.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeSimple.h"

namespace match3 {

MagicBoxIcon::MagicBoxIcon(ToolMagicBoxCover& tool, CanvasResources& resources) {
    build(tool, resources, "Editor.CoverMagicBoxLabel", resources.magicboxLabelStyle, 80);
}

ToolMagicBoxCover::ToolMagicBoxCover()
    : ToolLevelledCover(CoverRegistry::MagicBox(), CoverLayer::MagicBox) {}

CoverData* ToolMagicBoxCover::makeData(int32_t value) const {
    return CoverDataMagicBox::Make(value);
}

// The cast tells this tool's data from another cover's on the same layer. On false, value is left
// untouched, and getCellLevel() reports 0.
bool ToolMagicBoxCover::readData(const CoverData& data, int32_t& value) const {
    const auto* held = dynamic_cast<const CoverDataMagicBox*>(&data);
    if (held)
        value = held->level();
    return held != nullptr;
}

kestrel::DisplayRef<LevelledCoverIcon> ToolMagicBoxCover::makeIcon(CanvasResources& resources) {
    return kestrel::DisplayObject::Make<MagicBoxIcon>(*this, resources);
}

}  // namespace match3
