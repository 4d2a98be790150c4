/*
 * Creates, pools, saves and reads back the two kinds of action that tie an event to the name of a
 * special action. The Make functions fill an object from the pool of its own kind, and dispose
 * empties it and returns it there. Saving writes the kind, the event id and the name, and
 * UIActionRegistry::Read turns these back into an object through the same Make functions. Events
 * are single static objects compared by address, so an id that was read must first go through
 * Find.
 */
#include "match3/engine/script/UIAction.h"

#include <optional>
#include <utility>

#include "match3/engine/error/EngineError.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const UIActionEvent UIActionEvent::UnsuccessfulSwap{"unsuccessfulSwap"};
const UIActionEvent UIActionEvent::PlayerSleeping{"playerSleeping"};
// Find searches this array, so an event left out of it could not be read back from a save.
const std::array<const UIActionEvent*, 2> UIActionEvent::All{&UnsuccessfulSwap, &PlayerSleeping};

const UIActionEvent* UIActionEvent::Find(std::string_view id) {
    for (const UIActionEvent* event : All) {
        if (id == event->id)
            return event;
    }
    return nullptr;
}

UIAction* UIAction::Make(const UIActionEvent& event, std::string specialAction) {
    UIAction* action = kestrel::FreeList<UIAction>::Shared().Take();
    action->initialize(event, std::move(specialAction));
    return action;
}

void UIAction::initialize(const UIActionEvent& event, std::string specialAction) {
    event_ = &event;
    specialAction_ = std::move(specialAction);
}

void UIAction::dispose() {
    deinitialize();
    kestrel::FreeList<UIAction>::Shared().Give(this);
}

void UIAction::store(kestrel::IStore& store) const {
    store.storeStringID("id", getID());
    store.storeStringID("event", event_->id);
    store.storeStringID("specialAction", specialAction_);
}

UIActionPlayerSleeping* UIActionPlayerSleeping::Make(const UIActionEvent& event,
                                                     std::string specialAction, double time) {
    UIActionPlayerSleeping* action = kestrel::FreeList<UIActionPlayerSleeping>::Shared().Take();
    action->initialize(event, std::move(specialAction));
    action->time_ = time;
    return action;
}

// Does not call the base dispose, which would put this object into the pool of plain actions.
void UIActionPlayerSleeping::dispose() {
    deinitialize();
    time_ = 0;
    kestrel::FreeList<UIActionPlayerSleeping>::Shared().Give(this);
}

void UIActionPlayerSleeping::store(kestrel::IStore& store) const {
    UIAction::store(store);
    store.storeNumber("time", time_);
}

UIAction* UIActionRegistry::Read(kestrel::IRead& read) {
    std::string specialAction = read.readString("specialAction", std::nullopt).value_or("");
    const std::optional<std::string> eventId = read.readString("event", std::nullopt);
    const UIActionEvent* event = eventId ? UIActionEvent::Find(*eventId) : nullptr;
    if (!event)
        throw EngineExternalError("invalid_uiaction_event", "Can't read uiaction event");
    const std::string id = read.readString("id", std::nullopt).value_or("");
    // Every idle action has a time and every refused-swap action none.
    if (id == NormalAction && event == &UIActionEvent::UnsuccessfulSwap)
        return UIAction::Make(*event, std::move(specialAction));
    if (id == PlayerSleeping && event == &UIActionEvent::PlayerSleeping)
        return UIActionPlayerSleeping::Make(*event, std::move(specialAction),
                                            read.readNumber("time", 0));
    // Kind "normal" with event "playerSleeping" ends here, as does a missing kind; a bad event has
    // already raised above.
    return nullptr;
}

}  // namespace match3
