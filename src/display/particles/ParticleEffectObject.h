#pragma once
// A display object hosting running particle systems: the display tree's update advances them
// while the object is visible, and drawing draws them in order. Systems bound to the emitter
// are born where the object stands in its parent and drawn in the parent's space, so they
// leave a trail when the object moves; the others live in the object's own space.
//
// The object owns its instances: dispose (or the last reference going) gives each back to
// the instance pool. With allowDeletion set it disposes itself in the update in which every
// system has died.

#include <vector>

#include "display/particles/ParticleSystemInstance.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class ParticleEffectObject : public DisplayObject {
public:
    // Takes over the running instance; it is disposed with the object.
    void addParticleSystem(ParticleSystemInstance* instance);
    // The hosted instances in the order they were added. A caller may take one out and
    // dispose it.
    std::vector<ParticleSystemInstance*>& getSystems() { return systems_; }
    // Stops every system's spawner.
    void killSpawner();
    // True when no system is alive, also when there is none.
    bool isDead() const;
    // Places the emitters of systems bound to the emitter and advances every system by dt
    // (0 starts systems without advancing them).
    void updateSystems(double dt);

    bool allowDeletion() const { return allowDeletion_; }
    void setAllowDeletion(bool value) { allowDeletion_ = value; }
    bool everUpdated() const { return everUpdated_; }

    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void doOwnRender(Render2D& render) override;
    void dispose() override;

protected:
    ParticleEffectObject() = default;
    ~ParticleEffectObject() override;
    friend class DisplayObject;

private:
    void disposeSystems();

    std::vector<ParticleSystemInstance*> systems_;
    bool allowDeletion_ = false;
    bool everUpdated_ = false;
};

}  // namespace kestrel
