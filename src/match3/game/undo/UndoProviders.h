#pragma once
// The two undo providers. The player's asks the global functions of the application's main
// Lua state ("GetUndoCount", "HasUndo", "SpendUndo", "OpenBuyUndo"), each protected; the
// tutorial's holds one free undo, which a developer undo gives back.
//
// A global that raises or is missing yields no result: the player's provider then reports
// `Buyable`, 0 and an empty text, so a failing script never hands out a free undo.

#include <functional>
#include <memory>
#include <string>

#include "match3/game/undo/IUndoProvider.h"

namespace kestrel {
class LuaState;
}

namespace match3 {

class PlayerUndoProvider final : public IUndoProvider {
public:
    // `lua` is the main state, which must outlive the provider (null: every global fails);
    // `update` runs whenever the scripts call the function given to "OpenBuyUndo".
    PlayerUndoProvider(kestrel::LuaState* lua, std::function<void()> update);

    int32_t getCount() override;
    UndoState getState() override;
    std::string spendUndo() override;
    void buyUndo() override;
    void onDebugUndoUsed() override {}
    void dispose() override;

private:
    kestrel::LuaState* lua_;
    // Shared with the functions handed to the scripts, which may outlive the provider.
    std::shared_ptr<std::function<void()>> update_;
};

class TutorialUndoProvider final : public IUndoProvider {
public:
    explicit TutorialUndoProvider(kestrel::LuaState* lua) : lua_(lua) {}

    int32_t getCount() override { return used_ ? 0 : 1; }
    UndoState getState() override { return used_ ? UndoState::NotAvailable : UndoState::Ready; }
    std::string spendUndo() override;
    void buyUndo() override {}
    void onDebugUndoUsed() override { used_ = false; }

private:
    kestrel::LuaState* lua_;
    bool used_ = false;
};

}  // namespace match3
