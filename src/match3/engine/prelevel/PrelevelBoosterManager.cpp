#include "match3/engine/prelevel/PrelevelBoosterManager.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

bool PrelevelBoosterManager::process(int32_t turn) {
    if (hold || delay > turn || (pending_.empty() && !started_))
        return false;
    IMatch3EngineListener& listener = engine_.listener();
    if (!started_) {
        started_ = true;
        listener.onPrelevelBoostersStart();
        return true;
    }
    if (pending_.empty()) {
        started_ = false;
        listener.onPrelevelBoostersFinish();
        return true;
    }
    const PrelevelBoost* boost = pending_.front();
    pending_.pop_front();
    listener.onPrelevelBoosterActivateBegin(boost);
    apply(*boost);
    listener.onPrelevelBoosterActivateEnd(boost);
    return true;
}

void PrelevelBoosterManager::apply(const PrelevelBoost&) {}

void PrelevelBoosterManager::reset() {
    pending_.clear();
    started_ = false;
    hold = false;
}

}  // namespace match3
