#pragma once
// The engine a field presents. The field owns the engine of its game (adopt), since loading a
// saved game replaces the engine object; companions read it through the field and keep no
// copy. Tests of a companion may lend one (assignment of a pointer), which the field never
// disposes.

#include <memory>

#include "match3/engine/Match3Engine.h"

namespace match3 {

class GameFieldEngine {
public:
    GameFieldEngine() = default;
    ~GameFieldEngine() { release(); }
    GameFieldEngine(const GameFieldEngine&) = delete;
    GameFieldEngine& operator=(const GameFieldEngine&) = delete;

    // Lends an engine (or none); an owned one is disposed first.
    GameFieldEngine& operator=(Match3Engine* lent) {
        release();
        engine_ = lent;
        return *this;
    }
    // Takes the engine over; the previous owned one is disposed first.
    void adopt(std::unique_ptr<Match3Engine> engine) {
        release();
        owned_ = std::move(engine);
        engine_ = owned_.get();
    }
    // Disposes an owned engine and forgets any.
    void release() {
        if (owned_)
            owned_->dispose();
        owned_.reset();
        engine_ = nullptr;
    }

    // Runs `load` on the slot of the owned engine, which a snapshot load replaces (or leaves
    // as it was when it raises); the field then shows whatever the slot holds.
    template <class Load>
    void replaceOwned(Load&& load) {
        load(owned_);
        engine_ = owned_.get();
    }

    bool owned() const { return owned_ != nullptr; }
    // The engine; raises "no_engine" without one.
    Match3Engine& require() const;
    Match3Engine* get() const { return engine_; }
    operator Match3Engine*() const { return engine_; }
    Match3Engine* operator->() const { return engine_; }
    Match3Engine& operator*() const { return *engine_; }

private:
    std::unique_ptr<Match3Engine> owned_;
    Match3Engine* engine_ = nullptr;
};

}  // namespace match3
