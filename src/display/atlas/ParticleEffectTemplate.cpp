/*
 * Builds an effect by instancing the definition inside each system template, and reports the atlas
 * each one draws from.
 */
#include "display/atlas/ParticleEffectTemplate.h"

#include "display/particles/ParticleEffectObject.h"
#include "error/Error.h"

namespace kestrel {

void ParticleEffectTemplate::addSystem(ParticleSystemTemplatePtr system) {
    // The loops below dereference each entry without a test, so null is refused here.
    if (!system)
        throw Error("particle effect template given a null system");
    systems_.push_back(std::move(system));
}

DisplayObjectRef ParticleEffectTemplate::createInstance() const {
    DisplayRef<ParticleEffectObject> effect = DisplayObject::Make<ParticleEffectObject>();
    for (const ParticleSystemTemplatePtr& system : systems_)
        effect->addParticleSystem(system->system->createInstance());
    return effect;
}

void ParticleEffectTemplate::findAtlases(std::vector<AtlasPtr>& out) const {
    // Adds one entry per system, so two systems on one atlas list it twice.
    for (const ParticleSystemTemplatePtr& system : systems_)
        out.push_back(system->atlas);
}

}  // namespace kestrel
