#pragma once
// The base of every timed engine event. An event is queued at an absolute tick through an
// EventNode, which holds the queue's one counted reference; the engine runs all events of a
// tick as one batch, layer by layer (lower layers first), in insertion order within a layer.
//
// Pooled kinds override dispose to call the base, clear their own references and go back to
// their free list. Holders that may cancel an event keep it through a PoolRef and call
// removeFromQueue.

#include <cstdint>

#include "utils/RefCount.h"

namespace match3 {

class EventNode;
class Match3Engine;

class Event : public kestrel::RefCount {
public:
    static constexpr int32_t LAYER_MOVE = 1;
    static constexpr int32_t LAYER_FALL = 10;
    static constexpr int32_t LAYER_NORMAL = 50;
    static constexpr int32_t LAYER_CHIP_TICK = 75;
    static constexpr int32_t LAYER_HIT_GROUP = 100;
    static constexpr int32_t LAYER_UNLOCK = 200;
    static constexpr int32_t LAYER_CLAM_TOGGLE = 210;
    static constexpr int32_t LAYER_JEWEL_TOGGLE = 220;
    static constexpr int32_t LAYER_PADLOCK_UNLOCK = 250;
    static constexpr int32_t LAYER_TASK_FINISH = 300;
    static constexpr int32_t LAYER_BOOSTER = 1000;

    virtual void process(Match3Engine& engine, int32_t timestamp);
    virtual int32_t getLayer() const { return LAYER_NORMAL; }
    // Whether the event keeps the turn alive; only queued moves do not.
    virtual bool isSimulationEvent() const { return true; }
    // The queue drops the event without running it (a turn ends or the engine resets with
    // events still queued). Kinds that hold something until they run (a lock, a chip's timer
    // reference, an effect) release it here, so nothing stays held past the turn. Called once,
    // after the event left the queue and before its last reference goes.
    virtual void onDropped(Match3Engine& engine);

    // Takes a queued event out of the queue (releasing the queue's reference); an event that
    // is not queued, or already running, is left alone.
    void removeFromQueue();
    // The tick of its node; only while queued.
    int32_t getTimestamp() const;
    bool isQueued() const { return node != nullptr; }

    EventNode* node = nullptr;

protected:
    // The last reference is gone. Raises "invalid dispose call" when the event still sits in a
    // queue; otherwise the node and the event forget each other. Inline: every pooled kind
    // calls it on every dispose, and an event that ran has no node.
    void dispose() override {
        if (node)
            forgetNode();
    }

private:
    void forgetNode();
};

}  // namespace match3
