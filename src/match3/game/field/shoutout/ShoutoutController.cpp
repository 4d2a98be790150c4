/*
 * Starts shoutouts by id, runs them each frame and keeps their texts on the screen. A request
 * becomes a pooled shoutout that either runs at once or waits behind a modal one. The update
 * advances the running ones, disposes those that ended or overran, then starts waiting ones.
 * Prerender follows with the views' transforms and the layer's position. The controller owns the
 * shoutouts in both lists and disposes them.
 */
#include "match3/game/field/shoutout/ShoutoutController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/Value.h"
#include "display/scene/Scene.h"
#include "display/text/Text.h"
#include "log/Logger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/shoutout/Shoutout.h"
#include "match3/game/field/shoutout/ShoutoutNode.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "match3/game/field/view/GameFieldView.h"
#include "math/AABB.h"
#include "math/Point2D.h"

namespace match3 {

namespace {

// The extent on the screen of the texts under a node, each text's laid-out size taken as
// centred in its area (the shoutouts' texts stand centred on their node's origin).
void ShoutoutTextExtent(const kestrel::DisplayObject& node, const kestrel::DisplayObject* screen,
                        kestrel::AABB& extent) {
    // Walks the whole subtree below the node. A hidden child is skipped together with everything
    // under it, and the starting node itself is not measured.
    for (kestrel::DisplayObject* child = node.firstChild(); child; child = child->nextSibling()) {
        if (!child->visible())
            continue;
        if (auto* text = dynamic_cast<kestrel::Text*>(child)) {
            kestrel::AABB laid;
            text->getTextBounds(laid);
            const double cx = text->width() / 2, cy = text->height() / 2;
            const double hw = laid.width() / 2, hh = laid.height() / 2;
            // In an area 200 wide, a text laid out 120 wide spans x from 40 to 160. All four
            // corners are converted because the nodes may be rotated or scaled.
            for (const double x : {cx - hw, cx + hw}) {
                for (const double y : {cy - hh, cy + hh}) {
                    kestrel::Point2D p(x, y);
                    text->localToTarget(screen, p);
                    extent.extendPoint(p.x, p.y);
                }
            }
        }
        ShoutoutTextExtent(*child, screen, extent);
    }
}

// How far the span [low, high] moves to lie inside [0, room]: to the middle when it is wider.
double ShoutoutShift(double low, double high, double room) {
    // With a room of 1000, [-50, 300] moves by 50 and [800, 1100] by -100. The span [0, 1200] is
    // too wide, so it moves by -100 to [-100, 1100] and overhangs equally on both sides.
    if (high - low > room)
        return room / 2 - (low + high) / 2;
    if (low < 0)
        return -low;
    if (high > room)
        return room - high;
    return 0;
}

// The layer stays unscaled in the board's middle, moved only as far as it takes to keep the
// running shoutouts' texts on the screen (a narrow board, a board at the screen's edge).
void KeepShoutoutsOnScreen(kestrel::DisplayObject& layer, const std::vector<Shoutout*>& running) {
    // The previous frame's shift is removed before measuring; otherwise it would be part of the
    // extent and the layer would swing between positions.
    layer.transform().setPosition(0, 0);
    kestrel::DisplayObject* centre = layer.parent();
    const auto* scene = dynamic_cast<const kestrel::Scene*>(layer.root());
    if (running.empty() || !centre || !scene)
        return;
    kestrel::AABB extent;
    for (const Shoutout* shoutout : running)
        for (const ShoutoutNode* node : shoutout->nodes())
            if (node->view())
                ShoutoutTextExtent(*node->view(), scene, extent);
    if (extent.empty())
        return;
    const double dx = ShoutoutShift(extent.left(), extent.right(), scene->width());
    const double dy = ShoutoutShift(extent.top(), extent.bottom(), scene->height());
    if (dx == 0 && dy == 0)
        return;
    // The shift is in screen units, but the position is in the centre node's space. Converting two
    // points and subtracting cancels the node's own offset: under a scale of 2, a shift of 50
    // becomes 25.
    kestrel::Point2D from(0, 0), to(dx, dy);
    centre->globalToLocal(from);
    centre->globalToLocal(to);
    layer.transform().setPosition(to.x - from.x, to.y - from.y);
}

}  // namespace

ShoutoutController::ShoutoutController(GameField& field)
    : field_(field), layer_(kestrel::DisplayObject::Make()) {}

ShoutoutController::~ShoutoutController() {
    endRunning();
    // Waiting shoutouts already have their nodes, so they need disposing although they never
    // started.
    for (Shoutout* shoutout : std::exchange(queue_, {}))
        shoutout->dispose();
    layer_->removeFromParent();
}

void ShoutoutController::initialize(GameFieldView* view) {
    resources_ = &field_.resources.shoutouts;
    if (view)
        view->center().appendChild(layer_.get());
    else
        layer_->removeFromParent();
}

bool ShoutoutController::startShoutout(const std::string& id) {
    // Lets a shoutout start before initialize has been called.
    if (!resources_)
        resources_ = &field_.resources.shoutouts;
    const ShoutoutTemplate* shoutoutTemplate = resources_->find(id);
    if (!shoutoutTemplate)
        return false;
    if (!field_.isInteractive() && !shoutoutTemplate->showOnOpponent)
        return false;
    // The nodes are made now even if the shoutout has to wait. Its time counts only from when it
    // runs, so waiting does not use up the modal limit.
    Shoutout* shoutout = Shoutout::Make(field_, *resources_, *shoutoutTemplate);
    if (isBlocking())
        queue_.push_back(shoutout);
    else
        run(*shoutout);
    started_.push_back(id);
    return true;
}

void ShoutoutController::run(Shoutout& shoutout) {
    shoutout.start(field_, *layer_);
    running_.push_back(&shoutout);
}

void ShoutoutController::update(double dt) {
    for (Shoutout* shoutout : running_)
        shoutout->update(dt);
    // Ended entries are set to null here and erased after the loop, so the list does not shift
    // while it is being walked.
    for (Shoutout*& shoutout : running_) {
        if (shoutout->isBlocking() && shoutout->isAlive() &&
            shoutout->elapsed() > MaxModalSeconds) {
            // Logged before the dispose, which clears the id.
            kestrel::Log.error(
                LogSender, "Shoutout $(id) was modal for longer than $(seconds) s: it is ended",
                kestrel::Record{{"id", shoutout->id()}, {"seconds", MaxModalSeconds}});
            shoutout->dispose();
            shoutout = nullptr;
        } else if (!shoutout->isAlive()) {
            shoutout->dispose();
            shoutout = nullptr;
        }
    }
    running_.erase(std::remove(running_.begin(), running_.end(), nullptr), running_.end());
    // The test is repeated after each start. With a plain, a modal and another plain shoutout
    // waiting, the first two start now and the third stays until the modal one has gone.
    while (!queue_.empty() && !isBlocking()) {
        Shoutout* next = queue_.front();
        queue_.pop_front();
        run(*next);
        // The running ones were updated above, so a newcomer gets a step of zero time to take part
        // in this frame without advancing.
        next->update(0);
    }
}

void ShoutoutController::prerender() {
    // The views must have this frame's transforms first, since the texts' extent is measured from
    // them.
    for (Shoutout* shoutout : running_)
        shoutout->prerender();
    KeepShoutoutsOnScreen(*layer_, running_);
}

bool ShoutoutController::isBlocking() const {
    return std::any_of(running_.begin(), running_.end(),
                       [](const Shoutout* shoutout) { return shoutout->isBlocking(); });
}

void ShoutoutController::endRunning() {
    // The list is emptied before the first dispose, so it never holds a shoutout that has gone
    // back to the pool.
    for (Shoutout* shoutout : std::exchange(running_, {}))
        shoutout->dispose();
}

}  // namespace match3
