#pragma once
// A player move queued for a later tick (replays of moves made during a cascade). It runs
// first among the events of its tick (layer 1) and is the only event that does not keep the
// turn alive. Pooled; holds its own copy of the move.

#include "match3/engine/event/Event.h"
#include "match3/engine/move/MoveProcessor.h"

namespace match3 {

class MoveEvent : public Event {
public:
    static MoveEvent* Make(EngineMovePtr move, MoveProcessor::Callback callback);

    int32_t getLayer() const override { return LAYER_MOVE; }
    bool isSimulationEvent() const override { return false; }
    void process(Match3Engine& engine, int32_t timestamp) override;

    EngineMove* move() const { return move_.get(); }

protected:
    void dispose() override;

private:
    EngineMovePtr move_;
    MoveProcessor::Callback callback_;
};

}  // namespace match3
