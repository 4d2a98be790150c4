#pragma once
// The view of a blooplet box: the box, the top row of blooplets, the back mask, the bottom row
// and the front mask, all at the block's centre, on layer CoverBlooplet. With n blooplets the
// active ones are 4 - n to 3: the box fills from blooplet 3 down and empties from the lowest
// active one up. A blooplet pops out or in through its own particle animation; a change while
// one plays is acted on once it has ended. Pooled; the blooplets' states live as long as the
// view and are settled again by Make.

#include <array>
#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class FieldResourceCatalogue;

class BloopletPieceView final : public CellLayerView {
public:
    static constexpr int32_t Bloops = 4;

    // One blooplet's state.
    struct BloopletBloop {
        static constexpr int32_t STATE_UP = 0;
        static constexpr int32_t STATE_DOWN = 1;
        static constexpr int32_t STATE_GOING_UP = 2;
        static constexpr int32_t STATE_GOING_DOWN = 3;

        void setActiveInstant(bool value);
        void setActive(bool value) { active = value; }
        // The state machine's frame: start a move the wish asks for, advance a running one.
        void update(const FieldResourceCatalogue& pictures, double dt);

        int32_t index = 0;
        bool active = false;
        int32_t state = STATE_DOWN;
        kestrel::DisplayObjectRef effect;
    };

    static BloopletPieceView* Make(int32_t actives);

    void grow();
    void destroyLevel();
    void updateBlooplet(GameField& field, double dt);
    int32_t numActives() const { return numActives_; }
    const BloopletBloop& bloop(int32_t i) const { return bloops_[static_cast<size_t>(i)]; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(numActives_); }
    void dispose() override;

private:
    friend class kestrel::FreeList<BloopletPieceView>;
    BloopletPieceView() = default;
    ~BloopletPieceView() override = default;

    void drawBloop(GameField& field, kestrel::Render2D& render, int32_t i);

    int32_t numActives_ = 0;
    std::array<BloopletBloop, Bloops> bloops_;
};

}  // namespace match3
