/*
 * Looks the ice cream pictures, templates and effect names up by symbol name in initialize, then
 * answers ball pictures by colour from the arrays filled there. Both ball lookups go through the
 * same exact index, so initialize has to run before they can find a ball.
 */
#include "match3/game/field/tile/icecream/IceCreamResources.h"

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/Color.h"

namespace match3 {

namespace {

// Null and inexact colours both become -1, so the callers need one sign test before they index the
// arrays.
int32_t ExactIndex(const Color* color) {
    return color != nullptr && color->is_exact() ? color->exact_index() : -1;
}

}  // namespace

void IceCreamResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    base = builder.createObject("IceCream_base");
    baseFront = builder.createObject("IceCream_front");
    baseShadow = builder.createObject("IceCream_base_shadow");
    top = builder.createObject("IceCream_top");
    ballShadow = builder.createObject("IceCream_ball_shadow");
    // Symbol numbers start at 1 and entries at 0: iceBack[0] holds IceCream_iceback_1.
    for (size_t j = 0; j < iceBack.size(); ++j)
        iceBack[j] = builder.createObject("IceCream_iceback_" + std::to_string(j + 1));
    for (size_t j = 0; j < iceMiddle.size(); ++j)
        iceMiddle[j] = builder.createObject("IceCream_icemiddle_" + std::to_string(j + 1));
    for (size_t j = 0; j < iceFront.size(); ++j)
        iceFront[j] = builder.createObject("IceCream_icefront_" + std::to_string(j + 1));
    iceParticlesFront = builder.getEffect("IceCream_collect_ice_front");
    iceParticlesMiddle = builder.getEffect("IceCream_collect_ice_middle");
    iceParticlesBack = builder.getEffect("IceCream_collect_ice_back");
    // Filled in the order of Color::Exacts but read by exact_index(), so the two orders must
    // agree.
    for (size_t i = 0; i < ballsTemplate.size(); ++i) {
        ballsTemplate[i] =
            builder.getTemplate("IceCream_ball_" + std::string(Color::Exacts[i]->getName()));
        balls[i] =
            ballsTemplate[i] ? ballsTemplate[i]->createInstance() : kestrel::DisplayObjectRef();
    }
    // k runs on through the three loops: entries 0 to 3 are back, 4 to 9 middle, 10 to 14 front,
    // so entry 5 is IceCream_collect_ice_middle_2. A change to one group's size shifts the groups
    // after it.
    size_t k = 0;
    for (int32_t j = 1; j <= NumIceBack; ++j)
        iceShakeFunctions[k++] = "IceCream_collect_ice_back_" + std::to_string(j);
    for (int32_t j = 1; j <= NumIceMiddle; ++j)
        iceShakeFunctions[k++] = "IceCream_collect_ice_middle_" + std::to_string(j);
    for (int32_t j = 1; j <= NumIceFront; ++j)
        iceShakeFunctions[k++] = "IceCream_collect_ice_front_" + std::to_string(j);
    kestrel::Log.debug("field-resources", "Initialized IceCreamResources");
}

kestrel::DisplayObject* IceCreamResources::ballOf(const Color* color) const {
    const int32_t i = ExactIndex(color);
    return i < 0 ? nullptr : balls[static_cast<size_t>(i)].get();
}

kestrel::DisplayObjectRef IceCreamResources::newBallOf(const Color* color) const {
    const int32_t i = ExactIndex(color);
    // A colour without a template answers the same empty reference as an inexact one.
    if (i < 0 || !ballsTemplate[static_cast<size_t>(i)])
        return {};
    return ballsTemplate[static_cast<size_t>(i)]->createInstance();
}

}  // namespace match3
