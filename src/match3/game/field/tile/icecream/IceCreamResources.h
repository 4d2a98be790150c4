#pragma once
// The ice cream pictures of a match screen, a resource group of the field resources: shared
// pictures every ice cream draws under its own matrices (the missing-object picture, with a
// warning, for a symbol no theme has), the ice particle templates (none without their effect
// symbols) and the fifteen ice shake effect names.

#include <array>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class Color;

class IceCreamResources final : public IGameFieldResource {
public:
    static constexpr int32_t NumIceBack = 4;
    static constexpr int32_t NumIceMiddle = 6;
    static constexpr int32_t NumIceFront = 5;
    static constexpr int32_t NumIce = NumIceBack + NumIceMiddle + NumIceFront;
    static constexpr int32_t Colors = 6;

    // Logs "Initialized IceCreamResources" (sender "field-resources") once looked up.
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    // The shared ball picture of an exact colour; null for any other.
    kestrel::DisplayObject* ballOf(const Color* color) const;
    // A new instance of the ball of an exact colour; null for any other.
    kestrel::DisplayObjectRef newBallOf(const Color* color) const;

    kestrel::DisplayObjectRef base, baseFront, baseShadow, top, ballShadow;
    // Entry j holds picture number j + 1.
    std::array<kestrel::DisplayObjectRef, NumIceBack> iceBack;
    std::array<kestrel::DisplayObjectRef, NumIceMiddle> iceMiddle;
    std::array<kestrel::DisplayObjectRef, NumIceFront> iceFront;
    kestrel::DisplayTemplatePtr iceParticlesFront, iceParticlesMiddle, iceParticlesBack;
    // By exact colour index: purple, blue, green, orange, red, yellow.
    std::array<kestrel::DisplayTemplatePtr, Colors> ballsTemplate;
    std::array<kestrel::DisplayObjectRef, Colors> balls;
    // Entry k shakes ice piece k.
    std::array<std::string, NumIce> iceShakeFunctions;
};

}  // namespace match3
