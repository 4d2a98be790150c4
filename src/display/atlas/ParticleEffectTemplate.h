#pragma once
// A particle effect symbol: an effect object running one new instance of each system, in
// list order.

#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/ParticleSystemTemplate.h"

namespace kestrel {

class ParticleEffectTemplate final : public DisplayTemplate {
public:
    // Raises for a null system template.
    void addSystem(ParticleSystemTemplatePtr system);
    const std::vector<ParticleSystemTemplatePtr>& systems() const { return systems_; }

    // A ParticleEffectObject.
    DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<AtlasPtr>& out) const override;

private:
    std::vector<ParticleSystemTemplatePtr> systems_;
};

}  // namespace kestrel
