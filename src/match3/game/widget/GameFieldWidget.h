#pragma once
// The on-screen home of one board: it owns the board's presenter (which owns the engine) and
// shows the presenter's view as its only child. Game time runs at GAME_SPEED, 1.25 times the
// frame time, wherever frame time enters the board: in updateGame, which the screen
// controller calls once a frame, and in the widget's own update of the scene pass (its
// re-layout and animations; the presenter is advanced only by updateGame).
//
// A play copies the level into the widget; the engine plays that copy, which lives as long as
// the widget, so the engine never points at a level the caller has freed. Every play starts
// on the same presenter and engine: the presenter is reset first, so no view of the previous
// play survives. An engine error while the level is initialised propagates; the presenter is
// left reset, showing no board.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adaptive/ui/Widget.h"
#include "match3/game/field/callback/GameFieldCallback.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/level/LevelInstance.h"

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class GameField;
class GameFieldResources;
class GameScreenContext;
class GameScreenOverlay;

class GameFieldWidget : public kestrel::Widget, public IGameFieldWidget {
public:
    static constexpr double GAME_SPEED = 1.25;
    static constexpr const char* PrimaryName = "primary_field";
    static constexpr const char* SecondaryName = "secondary_field";

    // The scripts' kind of a new widget: "primary" gives the player's field, every other
    // value (or none) a secondary one.
    static bool IsPrimaryKind(const std::optional<std::string>& kind) {
        return kind && *kind == "primary";
    }

    // A fresh play, in this order: the presenter reset, the play options set and logged, the
    // level copied into the widget, the engine initialised from that copy, the tutorial flag,
    // then the presenter loads the board from the engine. A destructed widget refuses it
    // ("widget_destructed").
    void playLevel(const LevelInstance& instance, bool isTutorial, const Match3EnginePreset& preset,
                   const Match3Environment& environment, const Match3PlayConfig& config);
    void playLevel(Level& level, int32_t seed, bool tutorial, const Match3EnginePreset& preset,
                   const Match3Environment& environment, const Match3PlayConfig& config) override;

    GameField& presenter() override;
    GameField* livePresenter() noexcept override {
        return destructed_ ? nullptr : gameField_.get();
    }
    // Null once destructed.
    GameField* gameField() const { return gameField_.get(); }
    bool primary() const { return primary_; }
    bool playing() const { return playing_; }
    bool destructed() const { return destructed_; }

    void setPlaying(bool playing) override { playing_ = playing; }
    // While playing the presenter runs dt × GAME_SPEED with its turn logic, otherwise zero
    // time without it (its views are laid out and drawn, nothing in the game advances).
    void updateGame(double dt) override;
    // The widget's own update at dt × GAME_SPEED.
    void doOwnUpdate(double dt) override;
    bool hasOwnUpdate() const override { return true; }

    void setMinFieldSize(int32_t rows, int32_t columns);
    void enableFastForward();
    // The presenter's view shows it behind the board.
    void attachBackground(kestrel::DisplayObject* background);
    void setBackground(kestrel::DisplayObject* background) override {
        attachBackground(background);
    }
    // The presenter keeps the overlay, then the overlay follows this widget's board. A null
    // overlay is refused ("expected GameScreenOverlay").
    void attachOverlay(GameScreenOverlay* overlay);
    // The presenter forgets the overlay if it is the one attached last (a disposed overlay
    // calls it); a destructed widget has nothing to forget.
    void detachOverlay(const GameScreenOverlay* overlay);
    void resetBackgroundPrerender();
    void submitSkipTutorial();
    void skipHint();
    // The widget's own copy of the level of the last play.
    const LevelInstance& getCurrentLevel() const { return level_; }

    // Disposes the presenter (and with it the engine) and the callback table, once; later
    // calls release nothing.
    void destruct();
    // destruct, then the display node's release.
    void dispose() override;

protected:
    // The engine takes the screen's engine constants, so the screen must have been prepared.
    GameFieldWidget(kestrel::ApplicationContext& context, GameScreenContext& screen,
                    GameFieldCallback callback, bool primary);
    ~GameFieldWidget() override;
    friend class kestrel::DisplayObject;

    void repaint(double width, double height) override;

private:
    GameField& live(const char* operation) const;
    // The play of the level already copied into level_.
    void start(GameField& field, bool isTutorial, const Match3EnginePreset& preset,
               const Match3Environment& environment);

    GameFieldResources& resources_;
    bool primary_;
    bool playing_ = false;
    bool destructed_ = false;
    std::unique_ptr<GameField> gameField_;
    // The overlay the presenter was given last; the overlay unhooks itself when disposed.
    const GameScreenOverlay* overlay_ = nullptr;
    LevelInstance level_;
};

// The scene node that hands the frame time to the screen controller: the match advances once
// a frame, at the updater's place in the scene's update order, and not while it is hidden or
// outside the scene. The controller detaches it when disposed, since the scripts may keep the
// node in their scene longer.
class GameScreenUpdater : public kestrel::DisplayObject {
public:
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void detach() { controller_ = nullptr; }

protected:
    explicit GameScreenUpdater(IGameScreenUpdate& controller) : controller_(&controller) {}
    friend class kestrel::DisplayObject;

private:
    IGameScreenUpdate* controller_;
};

}  // namespace match3
