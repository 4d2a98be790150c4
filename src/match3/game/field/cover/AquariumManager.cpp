/*
 * Tells the registered aquariums when the level gains or loses its unfinished aquarium goal. The
 * list holds plain pointers that the manager does not own, so an aquarium has to unregister before
 * it goes away.
 */
#include "match3/game/field/cover/AquariumManager.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/game/field/GameField.h"

namespace match3 {

void AquariumManager::registerAquarium(Aquarium& aquarium) {
    aquariums_.push_back(&aquarium);
}

void AquariumManager::unregisterAquarium(Aquarium& aquarium) {
    for (size_t i = 0; i < aquariums_.size(); ++i) {
        if (aquariums_[i] != &aquarium)
            continue;
        aquariums_[i] = aquariums_.back();
        aquariums_.pop_back();
        return;
    }
}

bool AquariumManager::computeHasTask() const {
    Match3Engine* engine = field_.engine;
    return engine != nullptr && engine->field().taskManager().hasIncompleteTask(TaskType);
}

void AquariumManager::onTaskChanged() {
    const bool answer = computeHasTask();
    if (answer == hasTask_)
        return;
    // Stored before the calls, so an aquarium that asks hasTask() from setHasTask gets the new
    // answer.
    hasTask_ = answer;
    for (Aquarium* aquarium : aquariums_)
        aquarium->setHasTask(answer);
}

}  // namespace match3
