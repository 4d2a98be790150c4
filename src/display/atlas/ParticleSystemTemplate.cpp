/*
 * Keeps a particle system definition in step with its atlas piece, copying in coordinates and
 * texture when the atlas is ready.
 */
#include "display/atlas/ParticleSystemTemplate.h"

#include "error/Error.h"

namespace kestrel {

ParticleSystemTemplate::ParticleSystemTemplate(std::shared_ptr<ParticleSystem> definition,
                                               AtlasPtr source, std::string piece)
    : system(std::move(definition)), atlas(std::move(source)), pieceID(std::move(piece)) {
    if (!system || !atlas)
        throw Error("particle system template \"" + pieceID + "\" needs a system and an atlas");
    // A Ready atlas calls onAtlasReady() from inside this call, so the members must be set first.
    atlas->listen(this);
}

ParticleSystemTemplate::~ParticleSystemTemplate() {
    // The atlas holds a plain pointer to this object, which must not outlive it.
    atlas->unlisten(this);
}

void ParticleSystemTemplate::onAtlasReady(Atlas& source) {
    const AtlasPiece* piece = source.getPiece(pieceID);
    // An unknown piece leaves the definition as it was.
    if (!piece)
        return;
    system->u0 = piece->u0;
    system->v0 = piece->v0;
    system->u1 = piece->u1;
    system->v1 = piece->v1;
    system->texture = piece->texture;
}

void ParticleSystemTemplate::onAtlasUnready(Atlas&) {
    system->texture = nullptr;
}

}  // namespace kestrel
