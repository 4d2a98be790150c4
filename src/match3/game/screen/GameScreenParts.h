#pragma once
// What the screen controller drives besides the fields: the game info with its two score
// bars, the boosters panel, the screen callbacks and the field widgets, each seen through the
// calls the controller makes. The scripts' widgets behind them come with the match API; tests
// give fakes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/screen/Match3PlayConfig.h"
#include "match3/game/undo/UndoState.h"

namespace kestrel {
class DisplayObject;
}

namespace match3 {

class GameField;
class GoalTask;
class GoalTaskList;
class Level;
class Match3Engine;
class Match3EnginePreset;
class Match3Environment;
class PrelevelBoost;

// One side's score bar: the pickups of its field land here.
class IScoreBar : public IPickupScoreTarget {
public:
    virtual void reset(int32_t score) = 0;
    // The shine and the highlight start after the delay, in game seconds.
    virtual void startShine(double /*delay*/) {}
    virtual void startHighlight(double /*delay*/) {}
};

class IGameInfo {
public:
    virtual ~IGameInfo() = default;
    virtual void dispose() {}
    virtual void setMovesCount(int32_t moves) = 0;
    virtual void setUndoAvailability(UndoState state, int32_t count) = 0;
    // Turns the player is ahead of the opponent (negative: behind).
    virtual void setAhead(int32_t ahead) = 0;
    virtual IScoreBar& mineBar() = 0;
    virtual IScoreBar& theirBar() = 0;
    // The primary field's tasks, handed to the task widget.
    virtual void loadTasks(Match3Engine&, GoalTaskList&) {}
    virtual void onTaskAdded(GoalTask&) {}
    virtual void onTaskRemoved(GoalTask&) {}
    virtual void onTaskProgress(GoalTask&, double /*delay*/) {}
    virtual void onTaskTargetChanged(GoalTask&) {}
    virtual void onTaskCompletableChanged(GoalTask&) {}
    // The display object of the goal's icon, where the goal's pickups end their flight when
    // the score bar has no target of its own; none without one.
    virtual kestrel::DisplayObject* goalIcon(const GoalTask&) const { return nullptr; }
};

class IBoostersPanel {
public:
    virtual ~IBoostersPanel() = default;
    virtual void dispose() {}
    // Empty: the selection was cleared. Answers the button to keep above the highlight.
    virtual kestrel::DisplayObject* selectBooster(const std::string& booster) = 0;
    virtual void spendBooster(const std::string& booster) = 0;
};

class IGameFieldWidget;

// What the screen updater drives once a frame, with the frame time.
class IGameScreenUpdate {
public:
    virtual ~IGameScreenUpdate() = default;
    virtual void updateGame(double dt) = 0;
};

class IGameScreenCallback {
public:
    virtual ~IGameScreenCallback() = default;
    virtual void dispose() {}
    virtual void showTutorial(std::string_view symbol, std::string_view text) = 0;
    virtual void showSkipTutorial(bool active) = 0;
    virtual void showHint(const std::string& hintId, kestrel::DisplayObject* first,
                          kestrel::DisplayObject* second, bool skippable) = 0;
    virtual void showBuyMoves(std::function<void(int32_t)> bought,
                              std::function<void()> canceled) = 0;
    // Answers wall-clock seconds until the shot lands.
    virtual double shootPrelevelBooster(IGameFieldWidget& widget, const PrelevelBoost& boost,
                                        double x, double y) = 0;
    virtual void onPrelevelBoostersStart(std::function<void()> start) = 0;
    virtual void hidePrelevelBoosters() = 0;
};

// A field widget of the match screen: its presenter, the play of a level on it and its hold
// on game time.
class IGameFieldWidget {
public:
    virtual ~IGameFieldWidget() = default;
    virtual GameField& presenter() = 0;
    // The presenter, or null once the widget was destructed; never throws, so it can unhook
    // a widget the scripts have already disposed.
    virtual GameField* livePresenter() noexcept = 0;
    // A new engine of the level plays on the presenter, which reloads (and reports it).
    virtual void playLevel(Level& level, int32_t seed, bool tutorial,
                           const Match3EnginePreset& preset, const Match3Environment& environment,
                           const Match3PlayConfig& config) = 0;
    // Game time runs only while playing.
    virtual void setPlaying(bool playing) = 0;
    virtual void updateGame(double dt) = 0;
    virtual void setBackground(kestrel::DisplayObject*) {}
};

// Who plays one side of a match: the person at the screen, a bot or a replay.
class Match3Controller {
public:
    virtual ~Match3Controller() = default;
    // Sets up `mine` against `theirs` (absent in single-player matches).
    virtual void apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) = 0;
};

// The person at the screen plays the field.
class InteractiveMatch3Controller final : public Match3Controller {
public:
    void apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) override;
};

}  // namespace match3
