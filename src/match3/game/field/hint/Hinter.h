#pragma once
// The move hinter of a field. It keeps what the field told it (the interactive flag, the
// engine's requested hint, the time waited for a move); the hints it will show come later.
// Issue 71 builds the rest.

#include <cstdint>

#include "random/JavaLCG.h"

namespace match3 {

class GameField;
class HintType;

class Hinter {
public:
    explicit Hinter(GameField& field) : field_(&field) {}

    // What the providers use: the field presenter and the scheduler's own generator.
    GameField& field() const { return *field_; }
    kestrel::JavaLCG& rng() { return rng_; }

    void setInteractive(bool interactive) {
        interactive_ = interactive;
        reset();
    }
    // Drops the hints found so far; the wait starts again.
    void discard() { waited_ = 0; }
    void reset() {
        waited_ = 0;
        request_ = nullptr;
        tutorialSkipped_ = false;
    }
    void skipTutorial() { tutorialSkipped_ = true; }
    // Off while a booster is selected.
    void setAllowHints(bool allow) { allowHints_ = allow; }
    bool allowHints() const { return allowHints_; }
    void update(double dt) { waited_ += dt; }
    void setHintRequest(const HintType* request) { request_ = request; }

    bool interactive() const { return interactive_; }
    double waited() const { return waited_; }
    const HintType* hintRequest() const { return request_; }
    bool tutorialSkipped() const { return tutorialSkipped_; }

private:
    GameField* field_;
    kestrel::JavaLCG rng_;
    bool interactive_ = false;
    bool tutorialSkipped_ = false;
    bool allowHints_ = true;
    double waited_ = 0;
    const HintType* request_ = nullptr;
};

}  // namespace match3
