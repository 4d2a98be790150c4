#include "match3/game/field/object/BubbleObject.h"

#include <cmath>

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

void BubbleObject::ControlPoint(double ox, double oy, double tx, double ty, double cellSize,
                                double& x, double& y) {
    const double distance = std::hypot(tx - ox, ty - oy);
    x = (ox + tx) / 2;
    y = (oy + ty) / 2 + CurveConst * cellSize + std::pow(CurveMul * distance, CurveExp);
}

void BubbleObject::PathPoint(double ox, double oy, double tx, double ty, double cellSize,
                             double t, double& x, double& y) {
    double cx = 0;
    double cy = 0;
    ControlPoint(ox, oy, tx, ty, cellSize, cx, cy);
    const double u = 1 - t;
    x = u * u * ox + 2 * u * t * cx + t * t * tx;
    y = u * u * oy + 2 * u * t * cy + t * t * ty;
}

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
