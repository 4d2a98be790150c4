/*
 * Adapts the levelled cover tool to aquariums: the constructor names the cover type and layer, and
 * the overrides wrap a level in CoverDataAquarium, read it back and make the matching icon.
 */
#include "match3/editor/canvas/tool/ToolAquariumCover.h"

#include "match3/editor/canvas/CanvasResources.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeSimple.h"

namespace match3 {

AquariumIcon::AquariumIcon(ToolAquariumCover& tool, CanvasResources& resources) {
    build(tool, resources, "Editor.Aquarium", resources.aquariumLevelStyle, 75);
}

ToolAquariumCover::ToolAquariumCover()
    : ToolLevelledCover(CoverRegistry::Aquarium(), CoverLayer::Aquarium) {}

CoverData* ToolAquariumCover::makeData(int32_t value) const {
    return CoverDataAquarium::Make(value);
}

// With data of another class the result is false and value keeps what the caller had in it.
bool ToolAquariumCover::readData(const CoverData& data, int32_t& value) const {
    const auto* held = dynamic_cast<const CoverDataAquarium*>(&data);
    if (held)
        value = held->level();
    return held != nullptr;
}

kestrel::DisplayRef<LevelledCoverIcon> ToolAquariumCover::makeIcon(CanvasResources& resources) {
    return kestrel::DisplayObject::Make<AquariumIcon>(*this, resources);
}

}  // namespace match3
