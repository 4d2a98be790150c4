#include "match3/game/field/shoutout/ShoutoutController.h"

#include <algorithm>
#include <utility>

#include "data/Value.h"
#include "log/Logger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/shoutout/Shoutout.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "match3/game/field/view/GameFieldView.h"

namespace match3 {

ShoutoutController::ShoutoutController(GameField& field)
    : field_(field), layer_(kestrel::DisplayObject::Make()) {}

ShoutoutController::~ShoutoutController() {
    endRunning();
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
    if (!resources_)
        resources_ = &field_.resources.shoutouts;
    const ShoutoutTemplate* shoutoutTemplate = resources_->find(id);
    if (!shoutoutTemplate)
        return false;
    if (!field_.isInteractive() && !shoutoutTemplate->showOnOpponent)
        return false;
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
    for (Shoutout*& shoutout : running_) {
        if (shoutout->isBlocking() && shoutout->isAlive() &&
            shoutout->elapsed() > MaxModalSeconds) {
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
    while (!queue_.empty() && !isBlocking()) {
        Shoutout* next = queue_.front();
        queue_.pop_front();
        run(*next);
        next->update(0);
    }
}

void ShoutoutController::prerender() {
    for (Shoutout* shoutout : running_)
        shoutout->prerender();
}

bool ShoutoutController::isBlocking() const {
    return std::any_of(running_.begin(), running_.end(),
                       [](const Shoutout* shoutout) { return shoutout->isBlocking(); });
}

void ShoutoutController::endRunning() {
    for (Shoutout* shoutout : std::exchange(running_, {}))
        shoutout->dispose();
}

}  // namespace match3
