#pragma once
// The field object of one snake piece. Each piece has two stripes, lit from the tail towards
// the head; a lit stripe is an effect object of its own riding on the piece's view, drawn at
// CoverSnakeStripe with the piece's orientation. A piece made with lit stripes shows them as
// soon as it is on the field, without their appear effects. Pooled.
//
//   piece      stripe 0 picture / suffix              stripe 1 picture / suffix
//   tail (0)   "CoverSnake_stripe_final" / "tail2"    "CoverSnake_stripe_tail" / "tail1"
//   body (1)   "CoverSnake_stripe_middle" / "middle"  "CoverSnake_stripe_body" / "body"
//   head (2)   "CoverSnake_stripe_middle" / "middle"  "CoverSnake_stripe_head" / "head"
//
// The presenter's snake reports drive it: a lit stripe (onLightUp), and the explosion's glow.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverSnakePiece;
class EffectObject;
class SnakePieceView;

class SnakePieceObject final : public CellLayerObject {
public:
    static constexpr int32_t StripeCount = 2;

    static SnakePieceObject* Make(const CoverSnakePiece& piece);
    // The effect suffix of a stripe of a piece type ("SnakeStripeAppear_" + suffix).
    static const char* StripeSuffix(int32_t type, int32_t stripe);

    int32_t type() const { return type_; }
    bool vertical() const { return vertical_; }
    SnakePieceView* snakeView() const;
    const std::vector<EffectObject*>& stripes() const { return stripes_; }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // Creates the stripes from those present up to count - 1 (at most the two a piece has; a
    // larger count is warned of); answers the last one created, or null.
    EffectObject* onLightUp(int32_t count);
    // Orients an effect object as the piece: the mirror and flip scales, 90 degrees when
    // vertical.
    void align_object_view(EffectObject& effect) const;
    // For each stripe in order, a field effect "SnakeStripeExplode_" + its suffix, oriented,
    // following the object's container.
    void stripes_glow_explode();
    void destroy() override;
    void dispose() override;

    std::string className() const override { return "match3::SnakePieceObject"; }

private:
    friend class kestrel::FreeList<SnakePieceObject>;
    SnakePieceObject() = default;
    ~SnakePieceObject() override = default;

    EffectObject* makeStripe(int32_t index);
    void disposeStripes();

    int32_t type_ = 0;
    bool mirror_ = false;
    bool flip_ = false;
    bool vertical_ = false;
    int32_t litAtCreation_ = 0;
    std::vector<EffectObject*> stripes_;
};

}  // namespace match3
