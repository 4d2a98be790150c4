#pragma once
// The view of a drill: the bit one cell ahead along the drill's side (its numbered pictures
// cross-faded by the spin's phase) and the core of the drill's colour. It keeps the count still
// needed (the label's text) and whether the drill is registered (when the label shows); the
// label itself is not drawn yet. Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Color;
class Side;

class DrillView final : public CellLayerView {
public:
    static DrillView* Make(const Color* color, const Side* side, int32_t count);

    // The label's text.
    void updateCount(int32_t count) { count_ = count; }
    int32_t count() const { return count_; }
    // The count still needed, as the label shows it (drawn only while registered).
    std::string labelText() const;
    const Color* color() const { return color_; }
    const Side* side() const { return side_; }
    // The spin in bit pictures (turns × 14).
    double phase = 0;
    bool registered = false;

    // The bit pictures to draw for a phase among n: {first, second, alpha of the second};
    // none (-1) without pictures.
    struct BitPictures {
        int32_t first = -1;
        int32_t second = -1;
        double alpha = 0;
    };
    static BitPictures BitsOf(double phase, int32_t n);

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<DrillView>;
    DrillView() = default;
    ~DrillView() override = default;

    const Color* color_ = nullptr;
    const Side* side_ = nullptr;
    int32_t count_ = 0;
};

}  // namespace match3
