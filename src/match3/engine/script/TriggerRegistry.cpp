/*
 * Owns the triggers of one event and decides when they may be deleted. Runs are opened by
 * processingStarts and closed by processingEnds; while the count is above zero, dead triggers stay
 * in the list because a run holds plain pointers to them, and cleanup removes them once it falls
 * to zero. Saving relies on the script's trigger numbers: updateIndex numbers the live triggers,
 * store writes the records, and read fills in the trigger objects that the script returns for
 * those numbers.
 */
#include "match3/engine/script/TriggerRegistry.h"

#include <algorithm>

#include <memory>
#include <string>
#include <utility>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerProcessing.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void TriggerRegistry::destroy(ScriptTrigger* trigger) {
    // Frees the object on leaving, even if one of the calls below throws; the pointer is invalid
    // for every holder afterwards.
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
    // The run goes first, as its list may point to triggers that cleanup deletes.
    processing->dispose();
    --processings_;
    // reset zeroes the count even with a run open, so a run ended after it would bring the count
    // to -1; it is put back to 0 here.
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
    // The flag also reaches open runs, which skip a selected trigger that is dead by the time its
    // turn comes.
    for (ScriptTrigger* trigger : triggers_)
        trigger->alive = false;
    if (processings_ == 0)
        cleanup();
}

void TriggerRegistry::cleanup() {
    // Compacts in place and keeps the order: with A, B, C and only B removable, A stays at 0, C
    // moves to 1 and the size becomes 2. Callers must make sure that no run is open.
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
    // The member list is emptied before the first trigger is destroyed, so code reached from
    // destroy finds no half-deleted list here.
    triggers.swap(triggers_);
    while (!triggers.empty()) {
        ScriptTrigger* trigger = triggers.back();
        triggers.pop_back();
        destroy(trigger);
    }
}

void TriggerRegistry::updateIndex() {
    for (ScriptTrigger* trigger : triggers_) {
        // Called for the number it assigns, not for the result. Dead triggers are passed over
        // because isStored takes an existing number as the sign that a dead one is still needed.
        if (trigger->alive)
            script_.getTriggerID(trigger);
    }
}

bool TriggerRegistry::isStored(const ScriptTrigger* trigger) const {
    // A dead trigger matters only to the saved values that refer to it; a handle that no
    // saved value reaches is garbage the loaded state would not have.
    return trigger->alive || script_.hasTriggerID(trigger);
}

bool TriggerRegistry::hasStored() const {
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [this](const ScriptTrigger* trigger) { return isStored(trigger); });
}

void TriggerRegistry::store(kestrel::IStore& store) const {
    store.storeListBegin("triggers");
    for (ScriptTrigger* trigger : triggers_) {
        if (!isStored(trigger))
            continue;
        store.storeListElementBegin();
        store.storeInt("index", script_.getTriggerID(trigger));
        store.storeBoolean("alive", trigger->alive);
        // Left out when false, as is a priority of 0; read falls back to the same values. The
        // alive flag is written both ways, since read takes a missing one as dead.
        if (trigger->repeating)
            store.storeBoolean("repeating", true);
        if (trigger->priority != 0)
            store.storeInt("priority", trigger->priority);
        if (const TriggerCondition* condition = trigger->condition()) {
            store.storeObjectBegin("condition");
            condition->store(script_, store);
            store.storeObjectEnd();
        }
        if (const TriggerAction* action = trigger->action()) {
            store.storeObjectBegin("action");
            action->store(script_, store);
            store.storeObjectEnd();
        }
        if (const TriggerEventInfo* info = trigger->eventInfo()) {
            store.storeObjectBegin("info");
            info->store(script_, store);
            store.storeObjectEnd();
        }
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void TriggerRegistry::read(kestrel::IRead& read) {
    if (!read.beginReadList("triggers"))
        return;
    while (read.beginReadListElement()) {
        const int32_t index = read.readInt("index", 0);
        ScriptTrigger* trigger = script_.getTrigger(index);
        // An initialized trigger has already been filled: if two records both give index 3, the
        // second one raises here.
        if (!trigger || trigger->initialized())
            throw EngineExternalError("invalid_trigger_index", "Trigger " + std::to_string(index) +
                                                                   " of event " + event_.id +
                                                                   " is no trigger of its own");
        // Parts read so far go back to their pools when a later one fails.
        struct Parts {
            TriggerCondition* condition = nullptr;
            TriggerAction* action = nullptr;
            TriggerEventInfo* info = nullptr;
            ~Parts() {
                if (condition)
                    condition->dispose();
                if (action)
                    action->dispose();
                if (info)
                    info->dispose();
            }
        } parts;
        if (read.beginReadObject("condition")) {
            parts.condition = TriggerCondition::Read(script_, read);
            read.endReadObject();
        }
        if (read.beginReadObject("action")) {
            parts.action = TriggerAction::Read(script_, read);
            read.endReadObject();
        }
        if (read.beginReadObject("info")) {
            // Refused before the call, because TriggerEventInfo::Read returns null for this kind
            // and the surplus object would then pass the match test below.
            if (event_.infoKind == EventInfoKind::None)
                throw EngineExternalError(
                    "invalid_trigger_info",
                    std::string("Invalid trigger registered for event ") + event_.id);
            parts.info = TriggerEventInfo::Read(event_.infoKind, script_, read);
            read.endReadObject();
        }
        // Catches the opposite case, an event that needs an info whose record has none; the parts
        // already read are disposed as the exception leaves.
        if (!event_.isInfoMatchingEvent(parts.info))
            throw EngineExternalError(
                "invalid_trigger_info",
                std::string("Invalid trigger registered for event ") + event_.id);
        const bool repeating = read.readBoolean("repeating", false);
        const bool alive = read.readBoolean("alive", false);
        const int32_t priority = read.readInt("priority", 0);
        // Each exchange hands a part to the trigger and leaves null behind, so the destructor of
        // parts does not dispose what the trigger now holds.
        trigger->initialize(event_, std::exchange(parts.info, nullptr),
                            std::exchange(parts.condition, nullptr),
                            std::exchange(parts.action, nullptr));
        trigger->repeating = repeating;
        trigger->alive = alive;
        trigger->priority = priority;
        triggers_.push_back(trigger);
        read.endReadListElement();
    }
    read.endReadList();
}

}  // namespace match3
