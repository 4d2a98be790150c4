/*
 * Dims the screen except for chosen board cells and display objects, using the stencil buffer. A
 * request fills the pending set, and the status decides whether that set is shown at once or waits
 * for the shown one to fade out. The frame update advances the timer and, when a fade-out ends,
 * moves the pending set into the current one. Rendering first marks the current set in the
 * stencil, then draws one black quad wherever no mark lies. Both passes and the fades need a
 * linked widget that still has its presenter.
 */
#include "match3/game/field/screen/GameScreenOverlay.h"

#include <cmath>
#include <utility>

#include "display/render/Render2D.h"
#include "display/scene/Scene.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "math/AABB.h"
#include "math/IPair.h"
#include "math/MathExt.h"
#include "math/Point2D.h"
#include "math/Transform2D.h"
#include "render/RenderDevice.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The records hold no heap storage, so the pool may outlive every holder at exit.
kestrel::FreeList<GameScreenOverlay::HighlightCell>& CellPool() {
    return kestrel::FreeList<GameScreenOverlay::HighlightCell>::Immortal();
}

// The presenter of a linked widget that still has one.
GameField* LivePresenter(GameFieldWidget* widget) {
    // The link may outlast the widget's working life, so callers ask here each time instead of
    // keeping the presenter.
    if (!widget || widget->disposed() || widget->destructed())
        return nullptr;
    return widget->gameField();
}

}  // namespace

GameScreenOverlay::GameScreenOverlay() : primaryFieldObject_(kestrel::DisplayObject::Make()) {
    appendChild(primaryFieldObject_.get());
}

GameScreenOverlay::~GameScreenOverlay() {
    // Without a dispose the objects are only let go: whoever disposes the tree disposes them.
    for (HighlightSet* set : {&current_, &pending_}) {
        // The pool outlives this overlay, so cells left in either set must go back by hand.
        for (HighlightCell* cell : set->cells)
            CellPool().Give(cell);
    }
}

void GameScreenOverlay::linkWithField(GameFieldWidget* widget) {
    field_ = widget;
}

// Leaves both lists of the set empty, so dropping it again does nothing.
void GameScreenOverlay::Drop(HighlightSet& set) {
    for (HighlightCell* cell : set.cells)
        CellPool().Give(cell);
    set.cells.clear();
    // Taken out first: disposing one object may lead back here through its destructors.
    std::vector<kestrel::DisplayObjectRef> objects;
    objects.swap(set.objects);
    // The disposed check is made just before each disposal, because disposing an earlier object of
    // the list may have disposed a later one.
    for (const kestrel::DisplayObjectRef& object : objects) {
        if (!object->disposed())
            object->dispose();
    }
}

void GameScreenOverlay::updateHighlight(int32_t priority, bool active, const FieldRegion* region,
                                        const std::vector<kestrel::DisplayObject*>* objects) {
    // A refused request changes nothing and does not take over the objects passed with it. An
    // equal priority is accepted, so the holder of a highlight can replace its own.
    if (!accepts(priority))
        return;
    // Turning a highlight off sets the active priority to 0 at once. After a booster highlight
    // (500) is turned off, a hint (100) is accepted even while the shadow is still fading out.
    accept(priority, active);
    // One request at most waits: a newer accepted one replaces it, and its live objects are
    // disposed.
    Drop(pending_);
    nextActive_ = active;
    if (objects) {
        for (kestrel::DisplayObject* object : *objects) {
            if (object)
                pending_.objects.emplace_back(object);
        }
    }
    if (active && region) {
        kestrel::IPair at;
        for (const int32_t index : region->coords) {
            // The region stores spiral indices; the conversion gives the row in x and the column
            // in y, the reverse of screen axes.
            kestrel::MathExt::SpiralToNormal(index, at);
            HighlightCell* cell = CellPool().Take();
            cell->row = at.x;
            cell->column = at.y;
            pending_.cells.push_back(cell);
        }
    }
    switch (status_) {
        case StatusInactive:
            rotate();
            break;
        // With 0.05 s of 0.15 s elapsed the strength is 1/3. The timer becomes 0.15 * (1 - 1/3) =
        // 0.1, and the fade-out formula gives 1 - 0.1/0.15 = 1/3 again, so the shadow does not
        // jump.
        case StatusAppear:
            // The fade-out starts from the strength the fade-in had reached.
            timer_ = DisappearTime * (1 - timer_ / AppearTime);
            status_ = StatusDisappear;
            break;
        case StatusStaying:
            timer_ = 0;
            status_ = StatusDisappear;
            break;
        default:
            // The pending set waits for the running fade-out.
            break;
    }
}

void GameScreenOverlay::resetHighlight(int32_t priority, bool active, const FieldRegion* region) {
    if (!accepts(priority))
        return;
    if (!active) {
        status_ = StatusInactive;
        Drop(current_);
        Drop(pending_);
        activePriority_ = 0;
        return;
    }
    updateHighlight(priority, active, region);
    // After an accepted request the status is Appear only if nothing was shown before. If a set
    // was showing, the status is Disappear here, and the new set still comes in through the usual
    // fades.
    if (status_ == StatusAppear)
        status_ = StatusStaying;
}

void GameScreenOverlay::reset() {
    Drop(current_);
    Drop(pending_);
    status_ = StatusInactive;
    nextActive_ = false;
    activePriority_ = 0;
}

// Makes the pending set current. The status moves to Appear only from Inactive; a caller in the
// middle of a fade-out sets status and timer itself. Dropping the current set first means the swap
// leaves the pending set empty.
void GameScreenOverlay::rotate() {
    Drop(current_);
    std::swap(current_, pending_);
    if (!nextActive_) {
        status_ = StatusInactive;
    } else if (status_ == StatusInactive) {
        status_ = StatusAppear;
        timer_ = 0;
    }
    nextActive_ = false;
}

double GameScreenOverlay::strength() const {
    switch (status_) {
        case StatusAppear:
            return timer_ / AppearTime;
        case StatusDisappear:
            return 1 - timer_ / DisappearTime;
        case StatusStaying:
            return 1;
        default:
            return 0;
    }
}

void GameScreenOverlay::doOwnUpdate(double dt) {
    kestrel::Widget::doOwnUpdate(dt);
    // Without a presenter the timer stands still, so a fade resumes where it stopped.
    if (!LivePresenter(field_.get()))
        return;
    if (status_ == StatusAppear) {
        timer_ += dt;
        if (timer_ >= AppearTime)
            status_ = StatusStaying;
    } else if (status_ == StatusDisappear) {
        timer_ += dt;
        if (timer_ >= DisappearTime) {
            // Both sets never show together: the waiting set becomes current only once the shadow
            // has reached strength 0, then fades in from there.
            if (nextActive_) {
                rotate();
                timer_ = 0;
                status_ = StatusAppear;
            } else {
                status_ = StatusInactive;
            }
        }
    }
    placeFieldLayer();
}

void GameScreenOverlay::placeFieldLayer() {
    GameField* field = LivePresenter(field_.get());
    if (!field || !field->view)
        return;
    // The matrix is taken relative to the overlay, so the layer matches the board's centre node
    // although the two sit in different branches of the tree.
    kestrel::Transform2D relative;
    field->view->center().getTransformRelativeTo(this, relative);
    primaryFieldObject_->transform().setMatrix(relative.matrix());
}

bool GameScreenOverlay::shadowArea(kestrel::AABB& area) {
    if (getBlock()) {
        const double w = width(), h = height();
        if (!std::isfinite(w) || !std::isfinite(h))
            return false;
        area.setFrom(0, 0, w, h);
        return true;
    }
    // Without a block of its own the overlay lies over the whole screen: the scene it is in.
    const auto* scene = dynamic_cast<const kestrel::Scene*>(root());
    if (!scene)
        return false;
    area.clear();
    // All four corners are converted, since under a rotated or scaled overlay two opposite ones
    // need not bound the scene.
    for (const auto& [x, y] :
         {std::pair{0.0, 0.0}, std::pair{scene->width(), 0.0}, std::pair{0.0, scene->height()},
          std::pair{scene->width(), scene->height()}}) {
        kestrel::Point2D corner(x, y);
        globalToLocal(corner);
        area.extendPoint(corner.x, corner.y);
    }
    return std::isfinite(area.width()) && std::isfinite(area.height());
}

void GameScreenOverlay::doOwnRender(kestrel::Render2D& render) {
    GameField* field = LivePresenter(field_.get());
    kestrel::AABB area;
    // These exits come before the custom stencil is switched on, so none of them leaves it on.
    if (!field || !field->view || status_ == StatusInactive || stamping_ || !shadowArea(area))
        return;
    const double s = strength();
    kestrel::RenderDevice& device = render.device();
    render.set_custom_stencil(true);
    // A reference value not yet used keeps marks left by other stencil users from counting as part
    // of this highlight.
    device.set_stencil_reference(render.takeNextUnusedReferenceValue(), 255, 255);
    // The comparison never passes, so the following draws put no colour on the screen and only
    // write the reference value into the stencil.
    device.set_stencil_actions(
        kestrel::RenderDevice::COMPARE_NEVER, kestrel::RenderDevice::STENCIL_SET,
        kestrel::RenderDevice::STENCIL_SET, kestrel::RenderDevice::STENCIL_SET);
    render.setTexture(0, render.empty_texture());
    kestrel::Transform2D relative;
    field->view->content().getTransformRelativeTo(this, relative);
    render.pushMatrix(relative.matrix());
    // One run of quads: the cells cost a few vertices each, not a draw call each.
    constexpr double half = CellSize / 2;
    quads_.clear();
    for (const HighlightCell* cell : current_.cells) {
        // Cells are centred on multiples of the cell size, columns along x and rows along y. Row
        // 2, column -1 has its centre at (-114, 228) and covers x from -171 to -57 and y from 171
        // to 285.
        const double x = cell->column * CellSize, y = cell->row * CellSize;
        quads_.push_back({x - half, y - half, x + half, y + half, 0, 0, 0, 0});
    }
    render.drawQuads(quads_.data(), quads_.size());
    render.popMatrix();
    stampCurrentSet(render);
    // From here the stencil is only read: the shadow passes where the mark is absent, leaving the
    // cells and objects undimmed.
    device.set_stencil_actions(
        kestrel::RenderDevice::COMPARE_NOT_EQUAL, kestrel::RenderDevice::STENCIL_KEEP,
        kestrel::RenderDevice::STENCIL_KEEP, kestrel::RenderDevice::STENCIL_KEEP);
    render.pushColor(0, 0, 0, ShadowOpacity * s, 1);
    // Set again because the objects drawn in between may have bound textures of their own.
    render.setTexture(0, render.empty_texture());
    render.drawQuad(area.left(), area.top(), area.right(), area.bottom(), 0, 0, 0, 0);
    render.popColor();
    render.set_custom_stencil(false);
}

void GameScreenOverlay::stampCurrentSet(kestrel::Render2D& render) {
    // Cleared on every way out, a failed draw included.
    struct Stamping {
        bool& flag;
        explicit Stamping(bool& f) : flag(f) { flag = true; }
        ~Stamping() { flag = false; }
        Stamping(const Stamping&) = delete;
        Stamping& operator=(const Stamping&) = delete;
    } const stamping(stamping_);
    kestrel::Transform2D relative;
    for (const kestrel::DisplayObjectRef& object : current_.objects) {
        // The set holds references, so an object disposed elsewhere can still be listed; it is
        // skipped.
        if (object->disposed())
            continue;
        object->getTransformRelativeTo(this, relative);
        render.pushMatrix(relative.matrix());
        object->render(render);
        render.popMatrix();
    }
}

void GameScreenOverlay::dispose() {
    Drop(current_);
    Drop(pending_);
    status_ = StatusInactive;
    activePriority_ = 0;
    // The widget is told while the link still exists, so it does not keep a disposed overlay
    // attached.
    if (GameFieldWidget* widget = field_.get())
        widget->detachOverlay(this);
    field_.reset();
    kestrel::Widget::dispose();
}

}  // namespace match3
