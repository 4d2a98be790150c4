#pragma once
// What the match screen hears from a field: turns, the end of the processing, the end of the
// game, moves left, tutorial dialogs and the buy-moves dialog. Every call has a default that
// does nothing, so a screen overrides only what it shows.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrel {
class DisplayObject;
}

namespace match3 {

class GameField;
class PrelevelBoost;

class GameFieldObserver {
public:
    using Bought = std::function<void(int32_t count)>;
    using Canceled = std::function<void()>;

    virtual ~GameFieldObserver() = default;

    virtual void onTurnBegins(GameField&, int32_t /*turn*/) {}
    virtual void onTurnEnds(GameField&, int32_t /*turn*/) {}
    virtual void onTurnProcessingEnds(GameField&) {}
    virtual void onGameEnded(GameField&) {}
    virtual void onMovesChanged(GameField&, int32_t /*movesLeft*/) {}
    // The engine's score after a score the field showed.
    virtual void onScoreChanged(GameField&, int32_t /*score*/) {}
    virtual void onShowTutorialDialog(GameField&, std::string_view /*symbol*/,
                                      std::string_view /*text*/) {}
    // The screen shows the dialog and later calls one of the two functions; the field acts on
    // the first call made while it still waits for this dialog. A screen without the dialog
    // cancels at once, so the field never waits for it.
    virtual void onShowBuyMovesDialog(GameField&, Bought /*bought*/, Canceled canceled) {
        canceled();
    }
    virtual void onReloaded(GameField&) {}
    // Whether an undo is allowed may have changed (the field's record).
    virtual void onUndoableStatus(GameField&) {}
    // A booster was selected (empty: the selection was cleared); answers the display object
    // of the booster's button, or null.
    virtual kestrel::DisplayObject* onBoosterSelected(GameField&, const std::string& /*booster*/) {
        return nullptr;
    }
    // The pre-level boosts begin: the screen calls `started` once its scripts are ready (at
    // once for a field that is not the player's, or when they fail). A screen that shows
    // nothing starts them at once.
    virtual void onPrelevelBoostersStart(GameField&, std::function<void()> started) { started(); }
    // The screen shoots the boost at (x, y) of the field view; answers the seconds until it
    // lands (0 for a field that is not the player's).
    virtual double onShootPrelevelBooster(GameField&, const PrelevelBoost&, double /*x*/,
                                          double /*y*/) {
        return 0;
    }
    virtual void onPrelevelBoostersFinish(GameField&) {}
    // Whether the skip-tutorial button shows.
    virtual void onShowSkipTutorial(GameField&, bool /*active*/) {}
    // A hint shows over the two chip views (empty id: the hint goes).
    virtual void onShowHint(GameField&, const std::string& /*hintId*/,
                            kestrel::DisplayObject* /*first*/, kestrel::DisplayObject* /*second*/,
                            bool /*skippable*/) {}
    // A booster move was applied.
    virtual void spendBooster(const std::string& /*booster*/) {}
};

}  // namespace match3
