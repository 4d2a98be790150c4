#include "match3/game/field/object/BubbleObject.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

BubbleObject* BubbleObject::Make(GameField&, FieldObject& source, double x, double y) {
    BubbleObject* bubble = kestrel::FreeList<BubbleObject>::Shared().Take();
    bubble->initializeFieldObject();
    bubble->placeAtPosition(source.x(), source.y());
    bubble->targetX_ = x;
    bubble->targetY_ = y;
    bubble->flown_ = false;
    return bubble;
}

void BubbleObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    flown_ = true;
    runFXWithTwoPos("BubbleFly", this->x(), this->y(), targetX_, targetY_);
}

void BubbleObject::dispose() {
    if (!kestrel::FreeList<BubbleObject>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    kestrel::FreeList<BubbleObject>::Shared().Give(this);
}

}  // namespace match3
