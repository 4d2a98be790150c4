#pragma once
// The hint providers of a field's hint scheduler (the goal, gravity and move hints). The
// scheduler picks one, waits its delay, starts it and updates it until it ends; a provider
// shows nothing on its own initiative. `HintProvider` is their base: every operation does
// nothing, no hint, every delay 0, and it hands its subclasses the scheduler's generator, the
// board tunables, the engine and the field presenter.

#include "random/JavaLCG.h"

namespace match3 {

class GameConstants;
class GameField;
class Hinter;
class Match3Engine;

class IHintProvider {
public:
    virtual ~IHintProvider() = default;
    // Drops everything, including effects still playing.
    virtual void reset() = 0;
    // Inspects the board at the start of a wait and prepares the hint.
    virtual void initialize() = 0;
    virtual bool hasHint() const = 0;
    // Seconds before the start when no hint was shown since the last discard.
    virtual double getFirstDelay() const = 0;
    virtual double getNonFirstDelay() const = 0;
    // Seconds of pause after the provider ends.
    virtual double getPostDelay() const = 0;
    // `first`: the first hint since the last discard.
    virtual void start(bool first) = 0;
    // Stops showing and forgets the prepared hint.
    virtual void discard() = 0;
    // True while still showing, false once ended.
    virtual bool update(double dt) = 0;
};

class HintProvider : public IHintProvider {
public:
    explicit HintProvider(Hinter& owner) : owner_(owner) {}

    void reset() override {}
    void initialize() override {}
    bool hasHint() const override { return false; }
    double getFirstDelay() const override { return 0; }
    double getNonFirstDelay() const override { return 0; }
    double getPostDelay() const override { return 0; }
    void start(bool /*first*/) override {}
    void discard() override {}
    bool update(double /*dt*/) override { return false; }

protected:
    Hinter& owner() const { return owner_; }
    kestrel::JavaLCG& rng() const;
    const GameConstants& constants() const;
    Match3Engine& engine() const;
    GameField& gameField() const;

private:
    Hinter& owner_;
};

}  // namespace match3
