#include "match3/engine/script/TriggerRegistry.h"

#include <memory>
#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerProcessing.h"

namespace match3 {

void TriggerRegistry::destroy(ScriptTrigger* trigger) {
    std::unique_ptr<ScriptTrigger> owned(trigger);
    script_.onTriggerDisposed(trigger);
    trigger->dispose();
}

void TriggerRegistry::add(ScriptTrigger* trigger) {
    if (!event_.isInfoMatchingEvent(trigger->eventInfo())) {
        throw EngineExternalError("invalid_trigger_info",
                                  std::string("Invalid trigger registered for event ") + event_.id);
    }
    triggers_.push_back(trigger);
}

TriggerProcessing* TriggerRegistry::processingStarts() {
    ++processings_;
    return TriggerProcessing::Make(script_, event_);
}

void TriggerRegistry::processingEnds(TriggerProcessing* processing) {
    processing->dispose();
    --processings_;
    if (processings_ <= 0) {
        processings_ = 0;
        cleanup();
    }
}

bool TriggerRegistry::willRespond(const IEventInfoFilter& filter) const {
    for (const ScriptTrigger* trigger : triggers_) {
        if (trigger->alive && filter.filter(trigger->eventInfo()))
            return true;
    }
    return false;
}

void TriggerRegistry::clear() {
    for (ScriptTrigger* trigger : triggers_)
        trigger->alive = false;
    if (processings_ == 0)
        cleanup();
}

void TriggerRegistry::cleanup() {
    size_t kept = 0;
    for (size_t i = 0; i < triggers_.size(); ++i) {
        ScriptTrigger* trigger = triggers_[i];
        if (trigger->canRemove())
            destroy(trigger);
        else
            triggers_[kept++] = trigger;
    }
    triggers_.resize(kept);
}

void TriggerRegistry::reset() {
    processings_ = 0;
    std::vector<ScriptTrigger*> triggers;
    triggers.swap(triggers_);
    while (!triggers.empty()) {
        ScriptTrigger* trigger = triggers.back();
        triggers.pop_back();
        destroy(trigger);
    }
}

}  // namespace match3
