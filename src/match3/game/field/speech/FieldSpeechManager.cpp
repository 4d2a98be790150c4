#include "match3/game/field/speech/FieldSpeechManager.h"

#include <algorithm>
#include <cmath>

#include "match3/engine/script/SpeechInfo.h"

namespace match3 {

void FieldSpeechManager::addLight(const SpeechInfo& info) {
    queue({info.message(), 0, false, true, false});
}

void FieldSpeechManager::addModal(const SpeechInfo& info) {
    queue({info.message(), 0, true, true, false});
}

void FieldSpeechManager::addSticky(const SpeechInfo& info) {
    clearSticky();
    sticky_ = info.message();
}

void FieldSpeechManager::clearAll() {
    if (bubbles_.size() > 1)
        bubbles_.erase(bubbles_.begin() + 1, bubbles_.end());
    clearSticky();
    if (!bubbles_.empty())
        bubbles_.front().skipped = true;
}

bool FieldSpeechManager::onTouched() {
    const bool blocking = isBlocking();
    if (!bubbles_.empty())
        bubbles_.front().skipped = true;
    return !blocking;
}

void FieldSpeechManager::update(double dt) {
    if (bubbles_.empty())
        return;
    Bubble& front = bubbles_.front();
    if (front.skipped) {
        bubbles_.pop_front();
        return;
    }
    if (front.untilSkipped)
        return;
    front.seconds = std::isfinite(front.seconds) ? front.seconds - dt : 0;
    if (front.seconds <= 0)
        bubbles_.pop_front();
}

bool FieldSpeechManager::isBlocking() const {
    return std::any_of(bubbles_.begin(), bubbles_.end(),
                       [](const Bubble& bubble) { return bubble.modal; });
}

const std::string* FieldSpeechManager::shownText() const {
    if (!bubbles_.empty())
        return &bubbles_.front().text;
    return sticky_ ? &*sticky_ : nullptr;
}

}  // namespace match3
