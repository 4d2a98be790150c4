#pragma once
// The magic box pictures of a match screen, a resource group of the field resources: the
// faces and the lid (shared pictures, the missing-object picture with the builder's warning
// where a symbol is missing) and the particle templates of the shines. Both outer shines are
// "MagicBox_OuterEffect_2". A shine whose effect is missing or not a particle effect is null:
// the box then makes no shine and warns once (shineMissing).

#include <memory>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace kestrel {
class ParticleEffectTemplate;
}

namespace match3 {

class MagicBoxResources final : public IGameFieldResource {
public:
    using Particle = std::shared_ptr<const kestrel::ParticleEffectTemplate>;

    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    // The first call logs the warning; later calls stay quiet.
    void shineMissing(const char* name);

    kestrel::DisplayObjectRef box1, box2, boxFront, boxLid, boxClosed;
    Particle effectInner1, effectInner2, effectOuter1, effectOuter2;

private:
    bool warned_ = false;
};

}  // namespace match3
