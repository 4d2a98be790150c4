#include "match3/game/field/hint/MoveHinter.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/game/GameConstants.h"

namespace match3 {

double MoveHinter::getFirstDelay() const {
    return engine().hint().hintRequest ? 0 : constants().BaseHintDelay;
}

double MoveHinter::getPostDelay() const {
    return constants().HintChangeTime;
}

void MoveHinter::initialize() {
    shown_ = false;
}

void MoveHinter::passiveUpdate(double /*dt*/) {}

void MoveHinter::start(bool first) {
    const GameConstants& c = constants();
    showTime_ = first ? c.FirstHintShowTime : c.OtherHintShowTime;
    shown_ = false;
    skipped_ = false;
    const HintConfig& hint = engine().hint();
    delay_ = hint.hintRequest ? 0 : c.LongHintDelay - c.BaseHintDelay;
    if (!hint.rotationAllowed)
        makeInfinite();
}

bool MoveHinter::update(double dt) {
    if (skipped_)
        return false;
    if (!shown_) {
        delay_ -= dt;
        if (delay_ < 0)
            shown_ = true;
        return true;
    }
    if (!infinite_) {
        showTime_ -= dt;
        if (showTime_ < 0) {
            hide();
            return false;
        }
    }
    return true;
}

void MoveHinter::skipTutorial() {
    infinite_ = false;
    showTime_ = 0;
}

void MoveHinter::hide() {
    showTime_ = -1;
    shown_ = false;
    infinite_ = false;
}

}  // namespace match3
