#pragma once
// The valve of a level generator, drawn on the middle of the cell edge through which the
// generator feeds chips, turned so that its top faces the board: its bottom picture, up to
// three goal icons for what the generator produces (the first three tags of its valve that
// have an icon, in tag order) and its top picture over them. It plays "ValveGenerates" each
// time the generator produces a chip. A finite valve is hidden while its generator has no
// special content left; the rule is applied when the valve is made and after each
// generation, nowhere else. Pooled: Make takes one from the free list, dispose gives it back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
class Matrix2D;
}  // namespace kestrel

namespace match3 {

class CellEdge;
class ColorSet;

class GeneratorObject final : public SimpleFieldObject {
public:
    static constexpr size_t MaxIcons = 3;
    static constexpr const char* GeneratesEffect = "ValveGenerates";

    // A valve for the edge, whose generator must be a generator node with a valve (else
    // KestrelError "no_valve"); its icons are resolved here, once, through the colours of the
    // level.
    static GeneratorObject* Make(ColorSet& colors, CellEdge& edge);
    // The matrix of icon `index` of `count` (1 to MaxIcons) in the valve's coordinates: a scale
    // about the origin, then the icon's place. Other counts and indexes are refused.
    static void IconMatrix(size_t index, size_t count, kestrel::Matrix2D& matrix);

    // A chip left the generator with this start velocity (raw engine units): runs the effect
    // with the view transform and √velocity / 600, then applies the hidden rule again.
    void on_generates(int32_t velocity);
    // The base, then placed on the middle of the target cell's edge on the generator's side
    // and turned by that side's angle plus 90 degrees (a generator on top stays upright).
    void onAddedToField(GameField& field) override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    // Empties the icon list, then the base destroy.
    void destroy() override;
    // The base dispose, then back to the pool; a second dispose is refused.
    void dispose() override;
    std::string className() const override { return "match3::GeneratorObject"; }

    CellEdge* edge() const { return edge_; }
    bool finite() const { return finite_; }
    bool hidden() const { return hidden_; }
    // The symbol names of the icons, in the order drawn.
    const std::vector<std::string>& icons() const { return icons_; }

private:
    friend class kestrel::FreeList<GeneratorObject>;
    GeneratorObject() = default;
    ~GeneratorObject() override = default;

    void updateHidden();

    CellEdge* edge_ = nullptr;
    bool finite_ = false;
    bool hidden_ = false;
    std::vector<std::string> icons_;
};

}  // namespace match3
