/*
 * Makes the pooled object of an energy-cube or jam receiver and picks its death effect. Make
 * checks the type, builds the matching view and remembers the type; destroyReciever later chooses
 * an effect by name, starts it and records it as the object's death effect.
 */
#include "match3/game/field/cover/RecieverObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/game/field/cover/RecieversView.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<RecieverObject>& Pool() {
    return kestrel::FreeList<RecieverObject>::Shared();
}

}  // namespace

// The type is tested before the view and the object are taken, so a refusal leaves neither behind.
RecieverObject* RecieverObject::Make(const CoverReciever& cover, int32_t flags) {
    if (cover.type != CoverReciever::TYPE_ENERGYCUBE && cover.type != CoverReciever::TYPE_JAM)
        throw kestrel::Error("unknown CoverReciever type");
    RecieversView* view = RecieversView::Make(cover.type);
    RecieverObject* object = Pool().Take();
    object->initializeTile(*view, flags);
    object->type_ = cover.type;
    return object;
}

// The choice follows the type of the cover passed in, not type_. A jam with added_to_score set
// runs "DestroyOnlyJamReciever", otherwise "DestroyJamReciever".
void RecieverObject::destroyReciever(const CoverReciever& cover) {
    const char* effect = nullptr;
    switch (cover.type) {
        case CoverReciever::TYPE_ENERGYCUBE:
            effect = cover.added_to_score ? "DestroyOnlyEnergyCubeReciever"
                                          : "DestroyEnergyCubeReciever";
            break;
        case CoverReciever::TYPE_JAM:
            effect = cover.added_to_score ? "DestroyOnlyJamReciever" : "DestroyJamReciever";
            break;
        default:
            throw kestrel::Error("unknown CoverReciever type destroyed");
    }
    setDeadFX(runFX(effect));
}

// A second call throws before destroy runs, so the object is not put in the pool twice.
void RecieverObject::dispose() {
    if (!kestrel::FreeList<RecieverObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
