#include "match3/game/field/cover/RecieverObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/game/field/chip/StandInView.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<RecieverObject>& Pool() {
    return kestrel::FreeList<RecieverObject>::Shared();
}

}  // namespace

RecieverObject* RecieverObject::Make(const CoverReciever& cover, int32_t flags) {
    StandInView::Symbol symbol = nullptr;
    switch (cover.type) {
        case CoverReciever::TYPE_ENERGYCUBE:
            symbol = &FieldResourceCatalogue::coverRecieverEnergyCube;
            break;
        case CoverReciever::TYPE_JAM:
            symbol = &FieldResourceCatalogue::coverRecieverJam;
            break;
        default:
            throw kestrel::Error("unknown CoverReciever type");
    }
    StandInView* view = StandInView::Make("RecieversView", symbol, SortLayer::CoverReciever);
    RecieverObject* object = Pool().Take();
    object->initializeTile(*view, flags);
    object->type_ = cover.type;
    return object;
}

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

void RecieverObject::dispose() {
    if (!kestrel::FreeList<RecieverObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
