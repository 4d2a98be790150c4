#include "match3/game/field/shoutout/ShoutoutController.h"

#include <algorithm>

#include "data/Value.h"
#include "log/Logger.h"

namespace match3 {

ShoutoutController::ShoutoutController() {
    for (const char* id : {"MovesOne", "MovesTwo", "MovesFive", "NoReshuffle", "Reshuffling",
                           "ValeSplash", "WellDone"})
        config_[id] = Shoutout{};
}

bool ShoutoutController::startShoutout(const std::string& id) {
    auto it = config_.find(id);
    if (it == config_.end()) {
        kestrel::Log.warning("shoutouts", "Shoutout $(id) is not configured",
                             kestrel::Record{{"id", id}});
        return false;
    }
    if (!interactive_ && !it->second.onOpponentField)
        return false;
    running_.push_back(Running{id, it->second.seconds, it->second.modal});
    started_.push_back(id);
    return true;
}

void ShoutoutController::update(double dt) {
    for (Running& running : running_)
        running.left -= dt;
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& running) { return !(running.left > 0); }),
                   running_.end());
}

bool ShoutoutController::isBlocking() const {
    return std::any_of(running_.begin(), running_.end(),
                       [](const Running& running) { return running.modal; });
}

}  // namespace match3
