#include "display/particles/ParticleEffectObject.h"

#include "display/render/Render2D.h"
#include "error/Error.h"

namespace kestrel {

ParticleEffectObject::~ParticleEffectObject() {
    disposeSystems();
}

void ParticleEffectObject::addParticleSystem(ParticleSystemInstance* instance) {
    if (!instance)
        throw Error("addParticleSystem of a null particle system instance");
    if (disposed())
        throw Error("addParticleSystem on a disposed particle effect");
    systems_.push_back(instance);
}

void ParticleEffectObject::killSpawner() {
    for (ParticleSystemInstance* system : systems_)
        system->kill();
}

bool ParticleEffectObject::isDead() const {
    for (const ParticleSystemInstance* system : systems_)
        if (system->alive())
            return false;
    return true;
}

void ParticleEffectObject::updateSystems(double dt) {
    for (ParticleSystemInstance* system : systems_) {
        if (system->bindType() == ParticleSystem::BIND_EMITTER)
            system->emmiterMatrix.copyFrom(transform().matrix());
        system->update(dt);
    }
}

void ParticleEffectObject::doOwnUpdate(double dt) {
    if (!visible() || disposed())
        return;
    everUpdated_ = true;
    updateSystems(dt);
    // Disposing also takes the object out of its parent.
    if (allowDeletion_ && isDead())
        dispose();
}

void ParticleEffectObject::doOwnRender(Render2D& render) {
    // The first frame of a new effect shows its systems started. The object is not disposed
    // here even when they die at once: the draw walk is still stepping through its parent's
    // children; the next update removes it.
    if (!everUpdated_) {
        everUpdated_ = true;
        updateSystems(0);
    }
    static Matrix2D inverse;
    for (const ParticleSystemInstance* system : systems_) {
        if (system->additive())
            render.pushColor(1, 1, 1, 1, 0);
        if (system->bindType() == ParticleSystem::BIND_EMITTER) {
            transform().matrix().invert(inverse);
            render.pushMatrix(inverse);
            system->render(render);
            render.popMatrix();
        } else {
            system->render(render);
        }
        if (system->additive())
            render.popColor();
    }
}

void ParticleEffectObject::disposeSystems() {
    std::vector<ParticleSystemInstance*> systems;
    systems.swap(systems_);
    for (ParticleSystemInstance* system : systems)
        system->dispose();
}

void ParticleEffectObject::dispose() {
    if (disposed())
        throw Error("double DisplayObject dispose");
    disposeSystems();
    DisplayObject::dispose();
}

}  // namespace kestrel
