#include "match3/game/field/chip/SimpleChipObject.h"

#include "error/Error.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewPlain.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SimpleChipObject>& Pool() {
    return kestrel::FreeList<SimpleChipObject>::Shared();
}

}  // namespace

ChipView* SimpleChipObject::CreateChipView(const ChipLook& look) {
    switch (look.kind) {
        case ChipLook::Kind::Omni:
            return ChipViewOmni::Make(look.fishy);
        case ChipLook::Kind::Tint:
            // A tint chip always has an exact colour; one without draws the stand-in's fallback.
            if (look.color != nullptr)
                return ChipViewTint::Make(*look.color, look.fishy);
            break;
        case ChipLook::Kind::Egg:
            return ChipViewEgg::Make(look.level);
        case ChipLook::Kind::Cookie:
            return ChipViewCookie::Make(look.level);
        default:
            break;
    }
    return ChipViewPlain::Make(look);
}

SimpleChipObject* SimpleChipObject::Make(const ChipLook& look) {
    ChipView* view = CreateChipView(look);
    SimpleChipObject* object = Pool().Take();
    object->initialize(*view);
    return object;
}

void SimpleChipObject::dispose() {
    if (!kestrel::FreeList<SimpleChipObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
