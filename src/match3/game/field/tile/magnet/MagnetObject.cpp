/*
 * Shows a magnet through a pooled pair: an object that starts the move, bump and collect effects,
 * and a view that draws the picture and the glow. MagnetObject::Make gives both the cover's side.
 * A later move() records the new side in the object alone; the view keeps its old picture until
 * the "#side" tag copies the side across. Sides are told apart by address, so the pointers must
 * refer to shared objects such as Side::Left.
 */
#include "match3/game/field/tile/magnet/MagnetObject.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

void DrawInstance(kestrel::Render2D& render, kestrel::DisplayObject& shown) {
    render.prerender(&shown);
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

}  // namespace

MagnetView* MagnetView::Make(const Side* side) {
    MagnetView* view = kestrel::FreeList<MagnetView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverMagnet);
    view->side = side;
    view->idleEffect_.reset();
    return view;
}

void MagnetView::updateCellLayerView(GameField& field, double dt) {
    // The glow is created by the first update that finds the resource; until then each update
    // tries again. The update that creates it also advances it by dt.
    if (!idleEffect_) {
        if (const auto& glow = field.resources.magnets.magnetIdleEffect)
            idleEffect_ = glow->createInstance();
        if (!idleEffect_)
            return;
    }
    idleEffect_->update(dt);
}

void MagnetView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (!field || !side)
        return;
    const MagnetResources& pictures = field->resources.magnets;
    // The extra turn undoes the container's, so the picture stands upright.
    const kestrel::DisplayObjectRef* picture = &pictures.magnetDown;
    // The container stands at 90 degrees for left, so -pi/2 brings the picture back to 0; right
    // pairs -90 with pi/2, top -180 with pi.
    double turn = 0;
    if (side == &Side::Left) {
        picture = &pictures.magnetLeft;
        turn = -std::numbers::pi / 2;
    } else if (side == &Side::Right) {
        picture = &pictures.magnetRight;
        turn = std::numbers::pi / 2;
    } else if (side == &Side::Top) {
        picture = &pictures.magnetUp;
        turn = std::numbers::pi;
    }
    if (kestrel::DisplayObject* shown = picture->get()) {
        kestrel::Matrix2D upright;
        upright.rotate(turn);
        render.pushMatrix(upright);
        render.render(shown);
        render.popMatrix();
    }
    // Drawn outside the upright matrix, so the glow turns with the container.
    if (idleEffect_)
        DrawInstance(render, *idleEffect_);
}

ObjectView* MagnetView::clone() const {
    return Make(side);
}

void MagnetView::destroy() {
    if (kestrel::DisplayObjectRef glow = std::move(idleEffect_))
        glow->dispose();
    CellLayerView::destroy();
}

void MagnetView::dispose() {
    if (!kestrel::FreeList<MagnetView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<MagnetView>::Shared().Give(this);
}

// The negation is made on the double: for the top side it turns column 0 into -0.0, and
// atan2(-0.0, -1) is -pi, hence -180. Negating an integer 0 would give +180.
double MagnetObject::ContainerAngle(const Side& side) {
    return std::atan2(-static_cast<double>(side.offsetColumn),
                      static_cast<double>(side.offsetRow)) *
           180 / std::numbers::pi;
}

const char* MagnetObject::MoveEffect(const Side& side, const Side& newSide) {
    if (&newSide == &side)
        return MoveStraight;
    // straightIndex() runs right 0, bottom 1, left 2, top 3, and the remainder closes the circle:
    // from top to right, (3 + 1) % 4 = 0 is a left turn. Any other new side, the opposite one
    // included, gets the right turn.
    if (newSide.straightIndex() == (side.straightIndex() + 1) % 4)
        return MoveTurnLeft;
    return MoveTurnRight;
}

MagnetObject* MagnetObject::Make(CoverMagnet& cover) {
    // Checked before anything is taken from a pool, so a bad cover leaves nothing to give back.
    if (!cover.side || !cover.side->straight)
        throw kestrel::Error("a magnet without a straight side");
    MagnetView* view = MagnetView::Make(cover.side);
    MagnetObject* object = kestrel::FreeList<MagnetObject>::Shared().Take();
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    object->side_ = cover.side;
    if (kestrel::PropTransform2D* container = object->containerTransform())
        container->angle.setBase(ContainerAngle(*cover.side));
    return object;
}

MagnetView* MagnetObject::magnetView() const {
    return static_cast<MagnetView*>(view());
}

void MagnetObject::move(FieldObject& fromCell, FieldObject& toCell, const Side& newSide) {
    // The effect is picked from the side travelled so far, so side_ may change only afterwards;
    // set earlier, it would make each move look straight.
    runFXWithTwoPos(MoveEffect(*side_, newSide), fromCell.x(), fromCell.y(), toCell.x(),
                    toCell.y());
    side_ = &newSide;
}

void MagnetObject::bump(FieldObject& fromCell, FieldObject& toCell) {
    runFXWithTwoPos("MagnetBump", fromCell.x(), fromCell.y(), toCell.x(), toCell.y());
}

void MagnetObject::collect(FieldObject& fromCell, FieldObject& toCell) {
    setDeadFX(runFXWithTwoPos("MagnetDestroy", fromCell.x(), fromCell.y(), toCell.x(), toCell.y()));
}

void MagnetObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag == "#side") {
        if (action == "update")
            if (MagnetView* shown = magnetView())
                shown->side = side_;
        return;
    }
    CellLayerObject::notifyTag(tag, action);
}

void MagnetObject::dispose() {
    if (!kestrel::FreeList<MagnetObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover_ = nullptr;
    side_ = nullptr;
    kestrel::FreeList<MagnetObject>::Shared().Give(this);
}

}  // namespace match3
