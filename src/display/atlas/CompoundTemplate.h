#pragma once
// A symbol made of other symbols: a plain display object with one child per record, created
// in record order (the first drawn lowest), each with its name, colour and matrix.
// Compounds nest by recursion; a chain of more than MaxNesting compounds (a compound that
// reaches itself never ends) is refused when instanced or searched.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"

namespace kestrel {

struct CompoundChildTemplate {
    // The child's matrix: x' = a·x + b·y + tx, y' = c·x + d·y + ty.
    double a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;
    // 0xAARRGGBB.
    uint32_t color = 0xFFFFFFFFu;
    // None for an unnamed child, whose instance keeps a display object's default name.
    std::optional<std::string> name;
    DisplayTemplatePtr symbol;
};

class CompoundTemplate final : public DisplayTemplate {
public:
    static constexpr int32_t MaxNesting = 256;

    // Raises for a record without a template.
    void addChild(CompoundChildTemplate child);
    const std::vector<CompoundChildTemplate>& children() const { return children_; }

    DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<AtlasPtr>& out) const override;

private:
    std::vector<CompoundChildTemplate> children_;
};

}  // namespace kestrel
