/*
 * Carries a move and its callback to their tick and hands both to the move processor; without a
 * move, nothing runs.
 */
#include "match3/engine/move/MoveEvent.h"

#include "match3/engine/Match3Engine.h"
#include "utils/FreeList.h"

namespace match3 {

MoveEvent* MoveEvent::Make(EngineMovePtr move, MoveProcessor::Callback callback) {
    MoveEvent* event = kestrel::FreeList<MoveEvent>::Shared().Take();
    event->move_ = std::move(move);
    event->callback_ = std::move(callback);
    return event;
}

void MoveEvent::process(Match3Engine& engine, int32_t timestamp) {
    if (move_)
        engine.moveProcessor().processMoveFromEvent(timestamp, *move_, callback_);
}

void MoveEvent::dispose() {
    Event::dispose();
    // Let go before pooling, so an idle event holds neither the move nor the callback's captures.
    move_.reset();
    callback_ = nullptr;
    kestrel::FreeList<MoveEvent>::Shared().Give(this);
}

}  // namespace match3
