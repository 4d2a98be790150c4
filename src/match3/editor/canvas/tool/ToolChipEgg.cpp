/*
 * Supplies the egg side of the shared container tool in one place: which chips count as eggs,
 * which one is painted, and the one type and tag behind Lut(), through which the static calls and
 * the lut() override both go, so an update from any caller reaches the other users.
 */
#include "match3/editor/canvas/tool/ToolChipEgg.h"

#include "match3/editor/canvas/tool/ContainerLut.h"
#include "match3/editor/canvas/tool/TagIndicator.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTypeEgg.h"

namespace match3 {

ToolChipEgg::ToolChipEgg(int32_t level) : egg_(ChipRegistry::Egg(level)) {}

ContainerLut& ToolChipEgg::Lut() {
    // Never destroyed: an indicator a script keeps may outlive every other static.
    static auto* lut = new ContainerLut();
    return *lut;
}

int32_t ToolChipEgg::LutType() {
    return Lut().type();
}

const std::optional<std::string>& ToolChipEgg::LutTag() {
    return Lut().tag();
}

void ToolChipEgg::UpdateLut(int32_t type, const std::optional<std::string>& tag) {
    Lut().update(type, tag);
}

kestrel::DisplayRef<EggTagIndicator> ToolChipEgg::CreateEggTagIndicator(
    const CanvasResources& resources, const Tool& tool) {
    return kestrel::DisplayObject::Make<EggTagIndicator>(resources, Lut(), &tool);
}

void ToolChipEgg::ResetForTesting() {
    Lut().reset();
}

// Any egg level matches, not only the painted one; casting a pointer yields null for other kinds
// rather than throwing.
bool ToolChipEgg::isOfKind(const ChipType& kind) const {
    return dynamic_cast<const ChipTypeEgg*>(&kind) != nullptr;
}

const ChipType& ToolChipEgg::paintedKind() const {
    return egg_;
}

}  // namespace match3
