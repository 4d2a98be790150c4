/*
 * Ties one board's presenter and engine to the widget tree and to the life of the widget. Both
 * playLevel forms refill level_ and then share Prepare and start, which reset the presenter and
 * engine and load the new board. updateGame advances the game, while doOwnUpdate serves only the
 * widget's own scene pass. Operations reach the presenter through live, which throws after
 * destruct, whereas repaint, detachOverlay and destruct itself quietly do nothing then.
 */
#include "match3/game/widget/GameFieldWidget.h"

#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "shell/ApplicationContext.h"

namespace match3 {

GameFieldWidget::GameFieldWidget(kestrel::ApplicationContext& context, GameScreenContext& screen,
                                 GameFieldCallback callback, bool primary)
    : resources_(screen.getResources()), primary_(primary) {
    setName(primary ? PrimaryName : SecondaryName);
    auto engine = std::make_unique<Match3Engine>();
    // The screen holds the record for as long as the screen lives, which outlives its widgets.
    engine->setConstants(screen.getEngineConstants().get());
    gameField_ = std::make_unique<GameField>(resources_, primary, OrderTokenPool::Shared(),
                                             std::move(callback));
    // The presenter reads the board tunables of the resources it was made on.
    gameField_->setEngine(std::move(engine));
    // Started at zero size; repaint passes on the real size once the widget is laid out.
    gameField_->start(context.render_device(), 0, 0);
    appendChild(gameField_->view.get());
}

// Defined here, where GameField is a complete type, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
GameFieldWidget::~GameFieldWidget() = default;

// The operation name becomes part of the message, as in "playLevel on a destructed field widget".
GameField& GameFieldWidget::live(const char* operation) const {
    if (destructed_ || !gameField_)
        throw kestrel::KestrelError("widget_destructed",
                                    std::string(operation) + " on a destructed field widget");
    return *gameField_;
}

GameField& GameFieldWidget::presenter() {
    return live("presenter");
}

namespace {

// Must run before level_ is refilled, since the engine may still point into the copy of the
// previous play.
void Prepare(GameField& field, const Match3PlayConfig& config) {
    field.reset();
    field.setConfig(config);
    kestrel::Log.trace("match3widget", "Starting match3 game with nonblocking=$(nonblock)",
                       kestrel::Record{{"nonblock", config.allowNonBlockingMoves}});
    // The engine lets go of the previous copy before it is overwritten.
    field.engine->reset();
}

}  // namespace

void GameFieldWidget::start(GameField& field, bool isTutorial, const Match3EnginePreset& preset,
                            const Match3Environment& environment) {
    field.engine->initializeFromLevel(level_, preset, &environment);
    field.setTutorial(isTutorial);
    // Comes last because the board is read from the engine, which has to be initialised by then.
    field.loadFromEngine();
}

void GameFieldWidget::playLevel(const LevelInstance& instance, bool isTutorial,
                                const Match3EnginePreset& preset,
                                const Match3Environment& environment,
                                const Match3PlayConfig& config) {
    GameField& field = live("playLevel");
    // Tested before Prepare, so a refused call leaves the running play untouched.
    if (!instance.level)
        throw kestrel::KestrelError("no_level", "playLevel without a level");
    Prepare(field, config);
    level_.copyFrom(instance);
    start(field, isTutorial, preset, environment);
}

void GameFieldWidget::playLevel(Level& level, int32_t seed, bool tutorial,
                                const Match3EnginePreset& preset,
                                const Match3Environment& environment,
                                const Match3PlayConfig& config) {
    GameField& field = live("playLevel");
    Prepare(field, config);
    // The Level object is allocated once at most and then overwritten in place by later plays of
    // this form.
    if (!level_.level)
        level_.level = std::make_unique<Level>();
    level_.level->copyFrom(level);
    level_.seed = seed;
    start(field, tutorial, preset, environment);
}

void GameFieldWidget::updateGame(double dt) {
    GameField& field = live("updateGame");
    // A frame of 0.016 s becomes 0.02 s of game time; a paused board gets a step of 0 but is still
    // updated.
    const double step = playing_ ? dt * GAME_SPEED : 0;
    // The camera moves on its own unless the field's state machine advances it.
    if (field.state() != GameField::StateProcessing)
        field.camera.update(step);
    field.update(step, playing_);
}

void GameFieldWidget::doOwnUpdate(double dt) {
    kestrel::Widget::doOwnUpdate(dt * GAME_SPEED);
}

// Tests gameField_ instead of calling live, so a layout pass after destruct does not throw. A NaN
// size fails the comparison too and becomes 0.
void GameFieldWidget::repaint(double width, double height) {
    // A block squeezed below nothing (a screen narrower than what stands beside the board)
    // shows the board at no size rather than refusing the size.
    if (gameField_)
        gameField_->resize(width > 0 ? width : 0, height > 0 ? height : 0);
}

void GameFieldWidget::setMinFieldSize(int32_t rows, int32_t columns) {
    live("setMinFieldSize").setMinFieldSize(rows, columns);
}

void GameFieldWidget::enableFastForward() {
    live("enableFastForward").clock().enableFastForward();
}

void GameFieldWidget::attachBackground(kestrel::DisplayObject* background) {
    live("attachBackground").view->setBackgroundImage(background);
}

void GameFieldWidget::attachOverlay(GameScreenOverlay* overlay) {
    // live runs before the null test, so a destructed widget reports that error even for a null
    // overlay.
    GameField& field = live("attachOverlay");
    if (!overlay)
        throw kestrel::Error("expected GameScreenOverlay");
    field.setOverlay(overlay);
    overlay_ = overlay;
    // The link comes after the field and overlay_ hold the overlay, so both are already set when
    // the overlay receives this widget.
    overlay->linkWithField(this);
}

void GameFieldWidget::detachOverlay(const GameScreenOverlay* overlay) {
    // Returns silently because an overlay may be disposed after the widget's destruct. The
    // comparison keeps an earlier overlay's disposal from removing one attached later.
    if (destructed_ || !gameField_ || overlay != overlay_)
        return;
    gameField_->setOverlay(nullptr);
    overlay_ = nullptr;
}

void GameFieldWidget::resetBackgroundPrerender() {
    live("resetBackgroundPrerender").view->invalidateBackgroundPrerender();
}

void GameFieldWidget::submitSkipTutorial() {
    live("submitSkipTutorial").submitSkipTutorial();
}

void GameFieldWidget::skipHint() {
    live("skipHint").skipHint();
}

void GameFieldWidget::destruct() {
    if (destructed_)
        return;
    // Set before the teardown, so a call that comes back in meanwhile finds live refusing,
    // livePresenter null and a second destruct returning at once.
    destructed_ = true;
    if (!gameField_)
        return;
    // Copied out because the presenter's own member goes with it; the table is then disposed only
    // after the presenter has been destroyed.
    GameFieldCallback callback = gameField_->gameCallback;
    // The presenter lets go of its view and disposes the engine it owns.
    gameField_.reset();
    callback.dispose();
}

// The presenter goes first, while the widget's display node is not yet disposed. After an explicit
// destruct only the node's release is left to do.
void GameFieldWidget::dispose() {
    destruct();
    kestrel::Widget::dispose();
}

// Passes the frame time on unscaled, since GameFieldWidget::updateGame applies GAME_SPEED itself.
// After detach the node may stay in the scene and its update does nothing.
void GameScreenUpdater::doOwnUpdate(double dt) {
    if (controller_)
        controller_->updateGame(dt);
}

}  // namespace match3
