#pragma once
// The base of an ice cream block, drawn in three depth layers (shadow, base and back ice;
// middle ice; front ice and the front) so that the two rows of balls sit between them. Each
// piece of ice, the base and its shadow have their own part transform, which the shake
// effects animate; the part transforms keep their values across reuse. Pooled.

#include <array>
#include <cstdint>
#include <string>

#include "fx/props/PropTransform2D.h"
#include "match3/game/field/object/SelfRenderObject.h"
#include "match3/game/field/tile/icecream/IceCreamResources.h"

namespace kestrel {
class DisplayObject;
class Render2D;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class IceCreamBaseObject final : public SelfRenderObject {
public:
    static constexpr int32_t IDBase = 0;
    static constexpr int32_t IDMiddle = 1;
    static constexpr int32_t IDFront = 2;
    struct Offset {
        double x, y;
    };
    // Ice piece k's place in the base's own space (y down).
    static constexpr std::array<Offset, IceCreamResources::NumIce> IceOffset{{{-66, -64},
                                                                              {1.5, -64},
                                                                              {9.5, -40},
                                                                              {37, -62},
                                                                              {-9, -20},
                                                                              {-59, -14},
                                                                              {63, -13},
                                                                              {29, 2.5},
                                                                              {-36, 2},
                                                                              {-11.5, 24.5},
                                                                              {-6, 60},
                                                                              {23, 61},
                                                                              {59, 56},
                                                                              {-71, 48},
                                                                              {-49, 64}}};
    static constexpr Offset BaseOffset{0, 14};

    static IceCreamBaseObject* Make(GameField& field);

    // The base, its shadow and every piece of ice shake under their own transforms.
    void shake();
    void dispose() override;
    std::string className() const override { return "match3::IceCreamBaseObject"; }

    kestrel::PropTransform2D baseTransform, shadowTransform;
    std::array<kestrel::PropTransform2D, IceCreamResources::NumIce> iceTransforms;

protected:
    void renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) override;

private:
    friend class kestrel::FreeList<IceCreamBaseObject>;
    IceCreamBaseObject() = default;
    ~IceCreamBaseObject() override = default;

    bool disposed_ = false;
};

// Draws the shared picture under the part transform (or none) moved by (dx, dy), its alpha
// times the given one; nothing without a picture.
void DrawIceCreamPart(kestrel::Render2D& render, kestrel::DisplayObject* picture,
                      kestrel::PropTransform2D* part, double dx, double dy, double alpha);
// The part transform's alpha as drawn now.
double IceCreamPartAlpha(kestrel::PropTransform2D& part);

}  // namespace match3
