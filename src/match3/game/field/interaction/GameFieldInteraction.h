#pragma once
// The player's input on a field. For now it keeps whether the field takes moves and whether
// it is the player's, and times the player's thinking (MoveTimings): each time it becomes ready
// for a move on the player's field a measurement starts, and the first move made through it
// ends it. The input modes come later.
// Issue 57 builds the rest.

#include <memory>
#include <string>

#include "log/Logger.h"
#include "match3/game/field/callback/MoveTimings.h"

namespace match3 {

class GameFieldCallback;

class GameFieldInteraction {
public:
    // Makes the think-time measurement over the callback table.
    void initialize(GameFieldCallback& callback) {
        timings_ = std::make_unique<MoveTimings>(callback);
    }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    // Becoming ready on the player's field starts a think time.
    void setReadyForMove(bool ready) {
        if (ready && !ready_ && interactive_ && timings_)
            timings_->onReadyToMove();
        ready_ = ready;
    }
    // A move the player made through the input.
    void moveMade() {
        if (timings_)
            timings_->onMoveSubmitted();
    }
    // The booster modes are not built yet: a selection is refused by name.
    void clickBooster(const std::string& booster) {
        kestrel::Log.warning("match3",
                             "GameFieldInteraction: the booster '$(booster)' is not selected: the "
                             "field has no booster modes yet",
                             kestrel::Record{{"booster", booster}});
    }
    void update(double /*dt*/) {}
    void resize(double /*width*/, double /*height*/) {}

    bool readyForMove() const { return ready_; }
    bool interactive() const { return interactive_; }
    // Null before initialize.
    MoveTimings* timings() const { return timings_.get(); }

private:
    bool ready_ = false;
    bool interactive_ = false;
    std::unique_ptr<MoveTimings> timings_;
};

}  // namespace match3
