/*
 * Loads the magic box pictures and shine effects by name through the builder, and logs a warning
 * when a shine cannot be made. initialize must run before a box reads the members, which are null
 * until then.
 */
#include "match3/game/field/tile/magicbox/MagicBoxResources.h"

#include "display/atlas/ParticleEffectTemplate.h"
#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

namespace {

MagicBoxResources::Particle AsParticle(const kestrel::DisplayTemplatePtr& symbol) {
    // The cast gives null both for a missing symbol and for one that is no particle effect.
    return std::dynamic_pointer_cast<const kestrel::ParticleEffectTemplate>(symbol);
}

}  // namespace

void MagicBoxResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    box1 = builder.createObject("CoverMagicBox_1");
    box2 = builder.createObject("CoverMagicBox_2");
    boxFront = builder.createObject("CoverMagicBox_front");
    boxLid = builder.createObject("CoverMagicBox_lid");
    boxClosed = builder.createObject("CoverMagicBox_closed");
    effectInner1 = AsParticle(builder.getEffect("MagicBox_InnerEffect_1"));
    effectInner2 = AsParticle(builder.getEffect("MagicBox_InnerEffect_2"));
    effectOuter1 = AsParticle(builder.getEffect("MagicBox_OuterEffect_2"));
    effectOuter2 = AsParticle(builder.getEffect("MagicBox_OuterEffect_2"));
    // After a new initialization a missing shine may be logged again.
    warned_ = false;
    kestrel::Log.debug("field-resources", "Initialized MagicBoxResources");
}

void MagicBoxResources::shineMissing(const char* name) {
    // One warning stands for all the shines: once a missing inner shine is logged, a missing outer
    // one stays silent.
    if (warned_)
        return;
    warned_ = true;
    kestrel::Log.warning("field-resources", "Magic box shine $(name) has no particle effect",
                         kestrel::Record{{"name", std::string(name)}});
}

}  // namespace match3
