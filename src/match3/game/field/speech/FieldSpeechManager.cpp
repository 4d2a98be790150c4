#include "match3/game/field/speech/FieldSpeechManager.h"

#include <algorithm>
#include <cmath>

namespace match3 {

void FieldSpeechManager::update(double dt) {
    if (bubbles_.empty())
        return;
    Bubble& front = bubbles_.front();
    front.seconds = std::isfinite(front.seconds) ? front.seconds - dt : 0;
    if (front.seconds <= 0)
        bubbles_.pop_front();
}

bool FieldSpeechManager::isBlocking() const {
    return std::any_of(bubbles_.begin(), bubbles_.end(),
                       [](const Bubble& bubble) { return bubble.modal; });
}

}  // namespace match3
