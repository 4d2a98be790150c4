#pragma once
// A particle system of a bundle and the atlas piece its particles show: while the atlas is
// ready the system carries the piece's texture and texture coordinates, and no texture (so
// it simulates but draws nothing) while it is not.

#include <memory>
#include <string>

#include "display/atlas/Atlas.h"
#include "display/atlas/IAtlasListener.h"
#include "display/particles/ParticleSystem.h"

namespace kestrel {

class ParticleSystemTemplate final : public IAtlasListener {
public:
    // Listens to the atlas from now on; raises for a null system or atlas.
    ParticleSystemTemplate(std::shared_ptr<ParticleSystem> system, AtlasPtr atlas,
                           std::string pieceID);
    ~ParticleSystemTemplate() override;
    ParticleSystemTemplate(const ParticleSystemTemplate&) = delete;
    ParticleSystemTemplate& operator=(const ParticleSystemTemplate&) = delete;

    void onAtlasReady(Atlas& atlas) override;
    void onAtlasUnready(Atlas& atlas) override;

    const std::shared_ptr<ParticleSystem> system;
    const AtlasPtr atlas;
    const std::string pieceID;
};

using ParticleSystemTemplatePtr = std::shared_ptr<ParticleSystemTemplate>;

}  // namespace kestrel
