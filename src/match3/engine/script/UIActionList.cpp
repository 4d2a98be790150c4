/*
 * Holds the script's interface actions and keeps the listener in step with them during play. add
 * and clear report their changes, while reset and read change the list silently. Saving wraps what
 * each action writes about itself in a list element, and read passes each element to
 * UIActionRegistry::Read.
 */
#include "match3/engine/script/UIActionList.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/UIAction.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void UIActionList::add(UIAction* action) {
    actions_.push_back(action);
    engine_.listener().onUIActionAdded(action);
}

void UIActionList::clear() {
    while (!actions_.empty()) {
        UIAction* action = actions_.back();
        // The action leaves the list before the listener hears of it, and is disposed last so that
        // the listener still gets a live object.
        actions_.pop_back();
        engine_.listener().onUIActionRemoved(action);
        action->dispose();
    }
}

void UIActionList::reset() {
    std::vector<UIAction*> actions;
    actions.swap(actions_);
    for (UIAction* action : actions)
        action->dispose();
}

bool UIActionList::hasActionFor(const UIActionEvent& event) const {
    // Events are compared by address, since each exists once as a static object.
    for (const UIAction* action : actions_) {
        if (&action->event() == &event)
            return true;
    }
    return false;
}

void UIActionList::visitUIActions(const UIActionEvent& event,
                                  const std::function<void(UIAction&)>& visitor) const {
    for (UIAction* action : actions_) {
        if (&action->event() == &event)
            visitor(*action);
    }
}

void UIActionList::store(kestrel::IStore& store) const {
    store.storeListBegin("actions");
    for (const UIAction* action : actions_) {
        store.storeListElementBegin();
        action->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void UIActionList::read(kestrel::IRead& read) {
    if (!read.beginReadList("actions"))
        return;
    while (read.beginReadListElement()) {
        if (UIAction* action = UIActionRegistry::Read(read))
            actions_.push_back(action);
        // An element for which Read gave null must be closed too, before the next one is begun.
        read.endReadListElement();
    }
    read.endReadList();
}

}  // namespace match3
