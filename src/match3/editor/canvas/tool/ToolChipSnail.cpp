/*
 * Supplies the snail side of the shared container tool in one place: which chips count as snails,
 * which one is painted, and the one type and tag behind Lut(), used by the static calls and the
 * lut() override alike and kept separate from the eggs' own.
 */
#include "match3/editor/canvas/tool/ToolChipSnail.h"

#include "match3/editor/canvas/tool/ContainerLut.h"
#include "match3/editor/canvas/tool/TagIndicator.h"
#include "match3/level/chip/ChipSnail.h"

namespace match3 {

ToolChipSnail::ToolChipSnail(const Color& color) : snail_(ChipSnail::Get(color)) {}

// The object is made on the first call, and later calls return that same one.
ContainerLut& ToolChipSnail::Lut() {
    // Never destroyed: an indicator a script keeps may outlive every other static.
    static auto* lut = new ContainerLut();
    return *lut;
}

int32_t ToolChipSnail::LutType() {
    return Lut().type();
}

const std::optional<std::string>& ToolChipSnail::LutTag() {
    return Lut().tag();
}

void ToolChipSnail::UpdateLut(int32_t type, const std::optional<std::string>& tag) {
    Lut().update(type, tag);
}

kestrel::DisplayRef<SnailTagIndicator> ToolChipSnail::CreateSnailTagIndicator(
    const CanvasResources& resources, const Tool& tool) {
    return kestrel::DisplayObject::Make<SnailTagIndicator>(resources, Lut(), &tool);
}

void ToolChipSnail::ResetForTesting() {
    Lut().reset();
}

// Matches a snail of any colour, so the painted colour plays no part.
bool ToolChipSnail::isOfKind(const ChipType& kind) const {
    return dynamic_cast<const ChipSnail*>(&kind) != nullptr;
}

const ChipType& ToolChipSnail::paintedKind() const {
    return snail_;
}

}  // namespace match3
