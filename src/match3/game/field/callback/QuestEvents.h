#pragma once
// The quest event stream of a field to the game scripts, in turns: "quest_undo_turn" at every
// reset, "quest_commit_turn" then "quest_start_turn" at each turn's start, "quest_raise" per
// event, "quest_commit_turn" at the end of the game. Only the player's (interactive) field
// sends events and the turn calls; the undo goes out on every field.
//
// An event is raised, given its properties and submitted in one chain. Its properties stay on
// the C++ side until submit, which builds the Lua table and makes the call, so an event given
// up half-way (an exception while its properties are read) leaves the Lua stack untouched.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrel {
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

class GameFieldCallback;
class QuestEvents;

class QuestEvent {
public:
    using Property = std::variant<std::string, double>;

    // Sets properties[key]; a key given twice keeps the later value. Nothing on an inert event.
    QuestEvent& add(const std::string& key, const std::string& value);
    QuestEvent& add(const std::string& key, double value);
    // Calls "quest_raise" with the type, the properties and the value; nothing on an inert
    // event. The event is spent either way.
    void submit();

    bool bound() const { return owner_ != nullptr; }
    const std::string& type() const { return type_; }
    double value() const { return value_; }
    const std::vector<std::pair<std::string, Property>>& properties() const { return properties_; }

private:
    friend class QuestEvents;
    void set(const std::string& key, Property value);

    QuestEvents* owner_ = nullptr;
    std::string type_;
    double value_ = 0;
    std::vector<std::pair<std::string, Property>> properties_;
};

class QuestEvents {
public:
    QuestEvents();
    ~QuestEvents();
    QuestEvents(const QuestEvents&) = delete;
    QuestEvents& operator=(const QuestEvents&) = delete;

    // Takes the four quest functions from the callback table (a missing one is kept as nil:
    // each later call of it is logged as a Lua error).
    void setCallback(const GameFieldCallback& callback);
    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool interactive() const { return interactive_; }

    void startTurn();
    void commit();
    void undo();
    void reset() { undo(); }
    // A bound event on the interactive field, an inert one elsewhere. The one event of the
    // stream: raising again starts a new one.
    QuestEvent& raise(const std::string& type, double value);
    void dispose();

private:
    friend class QuestEvent;
    enum Function { Raise, StartTurn, CommitTurn, UndoTurn, FunctionCount };
    void callPlain(Function function, const char* context);
    void submit(QuestEvent& event);

    kestrel::LuaState* lua_ = nullptr;
    std::shared_ptr<kestrel::LuaReference> functions_[FunctionCount];
    bool interactive_ = false;
    QuestEvent event_;
    QuestEvent inert_;
};

}  // namespace match3
