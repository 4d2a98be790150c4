/*
 * Holds references to the scripts' quest functions and calls them for turns and for events built
 * up in C++. raise hands out one of two reused event objects, add fills it, and its submit passes
 * it back to the owner, which builds the Lua arguments. setCallback must have found a valid table
 * before anything reaches the scripts.
 */
#include "match3/game/field/callback/QuestEvents.h"

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/field/callback/GameFieldCallback.h"

namespace match3 {

namespace {
// The order must match the Function enum, whose values index both this array and functions_.
constexpr const char* Keys[] = {"quest_raise", "quest_start_turn", "quest_commit_turn",
                                "quest_undo_turn"};
}

QuestEvent& QuestEvent::add(const std::string& key, const std::string& value) {
    set(key, value);
    return *this;
}

QuestEvent& QuestEvent::add(const std::string& key, double value) {
    set(key, value);
    return *this;
}

void QuestEvent::set(const std::string& key, Property value) {
    if (!owner_)
        return;
    // A linear search keeps the properties in the order they were first added.
    for (auto& property : properties_) {
        if (property.first == key) {
            property.second = std::move(value);
            return;
        }
    }
    properties_.emplace_back(key, std::move(value));
}

void QuestEvent::submit() {
    // The owner is cleared before the call, so the event is spent even if the call throws, and a
    // second submit sends nothing.
    QuestEvents* owner = std::exchange(owner_, nullptr);
    if (owner)
        owner->submit(*this);
    properties_.clear();
}

QuestEvents::QuestEvents() = default;

QuestEvents::~QuestEvents() {
    dispose();
}

void QuestEvents::setCallback(const GameFieldCallback& callback) {
    // Releases the functions of an earlier table first, so an invalid new table leaves the stream
    // silent.
    dispose();
    const std::shared_ptr<kestrel::LuaReference>& table = callback.getLuaReference();
    if (!table || !table->isValid())
        return;
    kestrel::LuaState& lua = table->getLua();
    const int top = lua.getTop();
    try {
        for (int f = 0; f < FunctionCount; ++f) {
            table->push(lua);
            lua.getField(-1, Keys[f]);
            functions_[f] = lua.toReference(-1);
            // Drops the table and the field, so each round starts at the same height.
            lua.setTop(top);
        }
    } catch (...) {
        lua.setTop(top);
        dispose();
        throw;
    }
    // Set only after all the functions are stored, since a set lua_ is what lets calls through.
    lua_ = &lua;
}

void QuestEvents::dispose() {
    for (auto& function : functions_) {
        if (function)
            function->dispose();
        function = nullptr;
    }
    lua_ = nullptr;
}

void QuestEvents::callPlain(Function function, const char* context) {
    if (!lua_ || !functions_[function])
        return;
    kestrel::LuaState& lua = *lua_;
    const int top = lua.getTop();
    functions_[function]->push(lua);
    lua.pcall(0, 0, context);
    lua.setTop(top);
}

void QuestEvents::startTurn() {
    if (!interactive_)
        return;
    // Closes the previous turn before the new one opens.
    commit();
    callPlain(StartTurn, "quest start");
}

void QuestEvents::commit() {
    if (interactive_)
        callPlain(CommitTurn, "quest commit");
}

void QuestEvents::undo() {
    callPlain(UndoTurn, "quest undo");
}

QuestEvent& QuestEvents::raise(const std::string& type, double value) {
    // Both events are reused, so a reference from an earlier raise sees its contents replaced by
    // the next.
    QuestEvent& event = interactive_ && lua_ ? event_ : inert_;
    event.properties_.clear();
    event.type_ = type;
    event.value_ = value;
    event.owner_ = &event == &event_ ? this : nullptr;
    return event;
}

void QuestEvents::submit(QuestEvent& event) {
    if (!lua_ || !functions_[Raise])
        return;
    kestrel::LuaState& lua = *lua_;
    const int top = lua.getTop();
    try {
        functions_[Raise]->push(lua);
        lua.pushString(event.type_.c_str());
        lua.createTable(0, static_cast<int>(event.properties_.size()));
        for (const auto& [key, value] : event.properties_) {
            if (const auto* text = std::get_if<std::string>(&value))
                lua.pushString(text->c_str());
            else
                lua.pushNumber(std::get<double>(value));
            // The value is on top and the table just below it, hence -2.
            lua.setField(-2, key);
        }
        lua.pushNumber(event.value_);
        // The three arguments are the type, the property table and the value, in the order pushed.
        lua.pcall(3, 0, "quest event");
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
}

}  // namespace match3
