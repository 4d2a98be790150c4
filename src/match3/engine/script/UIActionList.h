#pragma once
// The user-interface actions that level scripts add, in the order of addition. The list owns
// them; the engine only keeps them, the field presenter watches the player and fires them.

#include <functional>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Match3Engine;
class UIAction;
struct UIActionEvent;

class UIActionList {
public:
    explicit UIActionList(Match3Engine& engine) : engine_(engine) {}
    UIActionList(const UIActionList&) = delete;
    UIActionList& operator=(const UIActionList&) = delete;
    ~UIActionList() { reset(); }

    // Takes the action and tells the listener.
    void add(UIAction* action);
    // Removes the actions from the last, telling the listener of each before disposing it.
    void clear();
    // Disposes every action without telling the listener.
    void reset();
    bool hasAny() const { return !actions_.empty(); }
    bool hasActionFor(const UIActionEvent& event) const;
    void visitUIActions(const UIActionEvent& event,
                        const std::function<void(UIAction&)>& visitor) const;
    const std::vector<UIAction*>& getActions() const { return actions_; }

    // The list "actions".
    void store(kestrel::IStore& store) const;
    // Appends the actions of a list "actions", without telling the listener; elements of an
    // unknown kind are left out.
    void read(kestrel::IRead& read);

private:
    Match3Engine& engine_;
    std::vector<UIAction*> actions_;
};

}  // namespace match3
