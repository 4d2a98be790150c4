#pragma once
// Runs one match on the match screen: drives the attached fields and the pickup layer once a
// frame; hears both presenters (GameFieldObserver), the primary one's tasks (ITaskObserver)
// and both fields' pickups (IPickupController) and turns them into calls on the game info,
// the score bars, the boosters panel and the screen callbacks; publishes how many turns the
// player is ahead of the opponent, with a hysteresis; keeps the undo state; ends the match
// with a result for the scripts and submits the player's replay. The side controllers of the
// bots are in match3/game/opponent/.
//
// Not built yet: the re-initialisation of the screen context's resources.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/engine/Match3Environment.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/IPickupController.h"
#include "match3/game/field/screen/ITaskObserver.h"
#include "match3/game/field/screen/Match3PlayConfig.h"
#include "match3/game/result/GameMatchResultHandler.h"
#include "match3/game/result/MatchResultCalculator.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/game/undo/IUndoProvider.h"
#include "match3/level/Match3Level.h"

namespace kestrel {
class LuaState;
}

namespace match3 {

class GameReplay;
class PickupController;
class GameScreenUpdater;
class IReplaySubmit;

class GameScreenController final : public GameFieldObserver,
                                   public IPickupController,
                                   public ITaskObserver,
                                   public IGameScreenUpdate {
public:
    // The pickup configuration's delays of a score bar's shine and highlight after a pickup
    // lands, in game seconds.
    static constexpr double ShineStartTime = 0;
    static constexpr double GlowStartTime = 0;
    // Wall-clock seconds of a pre-level boost shot become game seconds.
    static constexpr double GameSpeed = 1.25;

    // `lua` is the application's main state, which the player's undo provider asks (null:
    // none, every undo global fails); `clock` answers wall-clock seconds since 1970 (the
    // installed wall clock when empty); `submit` receives the player's replays (none: nothing
    // submitted).
    GameScreenController(kestrel::LuaState* lua = nullptr, IReplaySubmit* submit = nullptr);
    ~GameScreenController() override;
    GameScreenController(const GameScreenController&) = delete;
    GameScreenController& operator=(const GameScreenController&) = delete;

    void setClock(std::function<int64_t()> seconds) { seconds_ = std::move(seconds); }

    // The scene node the scripts place in their scene: its own update drives the match once a
    // frame. Made with the controller, detached and disposed with it.
    GameScreenUpdater* getUpdater() const { return updater_.get(); }

    // Set-up.
    void attachPrimaryField(IGameFieldWidget& widget);
    void attachSecondaryField(IGameFieldWidget& widget);
    void attachGameInfo(std::unique_ptr<IGameInfo> info) { gameInfo_ = std::move(info); }
    void attachBoosters(std::unique_ptr<IBoostersPanel> boosters) {
        boosters_ = std::move(boosters);
    }
    void attachBackground(kestrel::DisplayObject* background) { background_ = background; }
    // The pickup layer, initialised for the match's tutorial flag when a match is played.
    void attachPickupController(kestrel::DisplayRef<PickupController> pickups);
    void setScreenCallback(std::unique_ptr<IGameScreenCallback> callback) {
        screenCallback_ = std::move(callback);
    }

    struct Side {
        // Required for the player; absent for the opponent of a single-player match.
        Match3Controller* controller = nullptr;
        Match3Environment environment;
        std::optional<Match3PlayConfig> config;
    };
    // Starts a match. Needs the primary field, the game info and the pickup layer attached.
    // The undo kind "tutorial" gives the tutorial provider, any other the player's.
    void playMatch(Match3Level level, const Match3EnginePreset& preset, bool isTutorial,
                   const std::string& undoKind, Side mine, Side theirs,
                   std::unique_ptr<GameMatchResultHandler> handler);
    void initialize();
    void startPlay();
    // The fields, then the pickup layer.
    void updateGame(double dt) override;
    // The primary engine's infinite moves follow the developer flag "infinite-moves"
    // (developer builds; a release build logs and does nothing).
    void updateInfinite();
    void clickBooster(const std::string& booster);
    void tearDown();
    // Takes effect once; a later call, and the destructor's, does nothing.
    void dispose();

    // Undo.
    void undo();
    // Developer: forces an undo on both fields (a release build logs and does nothing).
    void debugUndo();

    // Match end.
    void leave() { finishGame(); }
    void finishNow();
    bool isSafeToLeave() const;
    // The player's replay as Base64 text of its archive.
    std::string encodeMyReplay() const;
    // The replay carries the level itself in place of a reference.
    void makeSelfContainedReplay(GameReplay& replay) const;
    // Developer: forces both fields to end ("win", "lose" or "draw"; a score when not NaN).
    // A release build logs and does nothing.
    void debugComplete(const std::string& result, double score = std::nan(""));

    // GameFieldObserver.
    void onReloaded(GameField& field) override;
    void onScoreChanged(GameField& field, int32_t score) override;
    void onMovesChanged(GameField& field, int32_t movesLeft) override;
    void onTurnBegins(GameField& field, int32_t turn) override;
    void onTurnEnds(GameField& field, int32_t turn) override;
    void onTurnProcessingEnds(GameField& field) override;
    void onGameEnded(GameField& field) override;
    void onShowTutorialDialog(GameField& field, std::string_view symbol,
                              std::string_view text) override;
    void onShowSkipTutorial(GameField& field, bool active) override;
    void onShowHint(GameField& field, const std::string& hintId, kestrel::DisplayObject* first,
                    kestrel::DisplayObject* second, bool skippable) override;
    void onShowBuyMovesDialog(GameField& field, Bought bought, Canceled canceled) override;
    void onUndoableStatus(GameField& field) override;
    kestrel::DisplayObject* onBoosterSelected(GameField& field,
                                              const std::string& booster) override;
    void spendBooster(const std::string& booster) override;
    double onShootPrelevelBooster(GameField& field, const PrelevelBoost& boost, double x,
                                  double y) override;
    void onPrelevelBoostersStart(GameField& field, std::function<void()> started) override;
    void onPrelevelBoostersFinish(GameField& field) override;

    // IPickupController.
    PickupInstance* pickup(const PickupInstance::Request& request) override;

    // ITaskObserver.
    void loadTasks(Match3Engine& engine, GoalTaskList& tasks) override;
    void onTaskAdded(GoalTask& task) override;
    void onTaskRemoved(GoalTask& task) override;
    void onTaskProgress(GoalTask& task, double delay) override;
    void onTaskTargetChanged(GoalTask& task) override;
    void onTaskCompletableChanged(GoalTask& task) override;

    bool holdsResultHandler() const { return resultHandler_ != nullptr; }
    bool isBeforeFirstTurn() const { return isBeforeFirstTurn_; }
    IUndoProvider* undoProvider() const { return undoProvider_.get(); }
    const Match3Level& matchLevel() const { return m3level_; }
    int64_t startTime() const { return startTime_; }

private:
    bool isPrimary(const GameField& field) const;
    GameField* primary() const;
    GameField* secondary() const;
    void evaluateAhead();
    // The developer flag "infinite-moves" on the primary engine (nothing in release builds).
    void applyInfinite();
    void refreshUndo();
    void checkReadyToFinish();
    void finishGame();
    void submitReplay();
    std::shared_ptr<GameReplay> makeReplay() const;
    int64_t now() const;

    kestrel::LuaState* lua_;
    IReplaySubmit* submit_;
    kestrel::DisplayRef<GameScreenUpdater> updater_;
    std::function<int64_t()> seconds_;
    IGameFieldWidget* primaryField_ = nullptr;
    IGameFieldWidget* secondaryField_ = nullptr;
    std::unique_ptr<IGameInfo> gameInfo_;
    kestrel::DisplayRef<PickupController> pickupController_;
    std::unique_ptr<IBoostersPanel> boosters_;
    std::unique_ptr<IGameScreenCallback> screenCallback_;
    kestrel::DisplayObject* background_ = nullptr;
    Match3Level m3level_;
    std::unique_ptr<GameMatchResultHandler> resultHandler_;
    std::unique_ptr<IUndoProvider> undoProvider_;
    MatchResultCalculator matchResult_;
    int64_t startTime_ = 0;
    std::optional<int32_t> lastAhead_;
    bool isBeforeFirstTurn_ = true;
    bool shouldShowReadyToFinish_ = true;
    bool disposed_ = false;
};

}  // namespace match3
